// The selection tool: a press and drag outside the selection selects the
// cells between; inside it, the selection's pixels are lifted and move with
// the pointer (one step at the release), or the floating pasted picture
// moves.
#include "document/operations/tool_stroke.h"
#include "editor/tools/tool.h"

namespace tandor {

namespace {

bool Contains(TArea Area, TCell Cell) {
  return Cell.X >= Area.X && Cell.Y >= Area.Y && Cell.X < Area.X + Area.Width && Cell.Y < Area.Y + Area.Height;
}

class TSelectTool : public TTool {
public:
  void Press(TToolContext& Context, TCell Cell, TShiftState /*Shift*/) override {
    FPressCell = Cell;
    FPressed = true;
    if (Context.Floating() && Contains(Context.Selection(), Cell)) {
      FMoving = true;
      FMoveAt = Cell;
      return;
    }
    Finish(Context);
    Context.PutDownFloat();
    FPressed = true;
    const TArea selection = Context.Selection();
    TCursorEntry& entry = Context.Entry();
    if (!selection.Empty() && Contains(selection, Cell)) {
      // The selection is lifted: its pixels move as the pointer drags.
      FStroke = std::make_unique<TToolStroke>(Context.Document(), entry.Id(), TGridAtPress::NotKept);
      FMoving = true;
      FMoveAt = Cell;
      FMoveArea = selection;
      return;
    }
    Context.SetSelection(AreaBetween(Cell, Cell, entry.Width(), entry.Height()));
  }

  void Drag(TToolContext& Context, TCell Cell, TShiftState /*Shift*/) override {
    if (!FPressed) return;
    TCursorEntry& entry = Context.Entry();
    if (!FMoving) {
      Context.SetSelection(AreaBetween(FPressCell, Cell, entry.Width(), entry.Height()));
      return;
    }
    if (Context.Floating()) {
      Context.MoveFloat(Cell.X - FMoveAt.X, Cell.Y - FMoveAt.Y);
      FMoveAt = Cell;
      return;
    }
    if (!FStroke) return;
    const TCell to{FMoveArea.X + Cell.X - FPressCell.X, FMoveArea.Y + Cell.Y - FPressCell.Y};
    const TPixelGrid before = GridOf(entry);
    FStroke->Cancel();
    FStroke->Show(WithAreaMoved(entry, FMoveArea, to));
    Context.SetSelection(ClipArea(TArea{to.X, to.Y, FMoveArea.Width, FMoveArea.Height}, entry.Width(), entry.Height()));
    Context.ShowChanges(before);
  }

  // The floating picture stays up at the release until it is put down.
  void Finish(TToolContext& Context) override {
    FPressed = false;
    FMoving = false;
    FinishStroke(Context, FStroke);
  }

  bool Pressing() const override { return FPressed; }

  void DrawGlyph(TCanvas& Canvas) const override {
    for (int i = 4; i < 18; i += 3) {
      Canvas.SetPixel(i, 5, ToolGlyphColor);
      Canvas.SetPixel(i, 16, ToolGlyphColor);
      Canvas.SetPixel(4, i, ToolGlyphColor);
      Canvas.SetPixel(17, i, ToolGlyphColor);
    }
  }

private:
  bool FPressed = false;
  TCell FPressCell;
  // Dragging the selection: the cell of the last move, the area lifted at
  // the press and its stroke; without a stroke the floating picture moves.
  bool FMoving = false;
  TCell FMoveAt;
  TArea FMoveArea;
  std::unique_ptr<TToolStroke> FStroke;
};

}  // namespace

std::unique_ptr<TTool> MakeSelectTool() { return std::make_unique<TSelectTool>(); }

}  // namespace tandor
