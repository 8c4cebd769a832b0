#include "editor/tools/freehand_tool.h"

#include "document/operations/stroke_line.h"

namespace tandor {

void TFreehandTool::Press(TToolContext& Context, TCell Cell, TShiftState /*Shift*/) {
  Finish(Context);
  TCursorEntry& entry = Context.Entry();
  FStroke = std::make_unique<TToolStroke>(Context.Document(), entry.Id(), TGridAtPress::NotKept);
  FLastCell = Cell;
  // Only the entry's own cells are painted, not those outside a smaller one.
  ForEachLineCell(Cell, Cell, entry.Width(), entry.Height(),
                  [&](int32_t X, int32_t Y) { Paint(Context, entry, X, Y); });
}

void TFreehandTool::Drag(TToolContext& Context, TCell Cell, TShiftState /*Shift*/) {
  if (!FStroke || Cell == FLastCell) return;
  // The last position's cell is painted already.
  const TCell from = FLastCell;
  FLastCell = Cell;
  TCursorEntry& entry = Context.Entry();
  ForEachLineCell(from, Cell, entry.Width(), entry.Height(), [&](int32_t X, int32_t Y) {
    if (X != from.X || Y != from.Y) Paint(Context, entry, X, Y);
  });
}

void TFreehandTool::Release(TToolContext& Context, TCell /*Cell*/, TShiftState /*Shift*/) { Finish(Context); }

void TFreehandTool::Finish(TToolContext& Context) { FinishStroke(Context, FStroke); }

void TFreehandTool::Paint(TToolContext& Context, TCursorEntry& Entry, int32_t X, int32_t Y) {
  // Only a pixel that really changed makes the document differ from its file.
  Context.PixelPainted(X, Y, PaintCell(Entry, Context.CurrentColor(), X, Y));
}

}  // namespace tandor
