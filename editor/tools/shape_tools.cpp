// The shape tools: a line from the press to the pointer, and the rectangle
// and the ellipse in the box between them (with Shift, filled), drawn
// anew on the pixels of the press at every move (document/operations/
// shapes.h) and one step at the release.
#include <functional>

#include "document/operations/shapes.h"
#include "document/operations/tool_stroke.h"
#include "editor/tools/tool.h"

namespace tandor {

namespace {

class TShapeTool : public TTool {
public:
  TShapeTool(TShapeKind Outline, TShapeKind Filled, std::function<void(TCanvas&)> Glyph)
      : FOutline(Outline), FFilled(Filled), FGlyph(std::move(Glyph)) {}

  void Press(TToolContext& Context, TCell Cell, TShiftState Shift) override {
    FStroke = std::make_unique<TToolStroke>(Context.Document(), Context.Entry().Id());
    FPressCell = Cell;
    ShowShape(Context, Cell, Shift);
  }
  void Drag(TToolContext& Context, TCell Cell, TShiftState Shift) override {
    if (FStroke) ShowShape(Context, Cell, Shift);
  }
  void Finish(TToolContext& Context) override { FinishStroke(Context, FStroke); }
  bool Pressing() const override { return FStroke != nullptr; }
  void DrawGlyph(TCanvas& Canvas) const override { FGlyph(Canvas); }

private:
  void ShowShape(TToolContext& Context, TCell Cell, TShiftState Shift) {
    TPixelGrid grid = FStroke->AtPress();
    const TShapeKind shape = (Shift & ssShift) != 0 ? FFilled : FOutline;
    PaintShape(grid, shape, FPressCell, Cell, Context.CurrentColor().ValueOn(Context.Entry()));
    const TPixelGrid before = GridOf(FStroke->Entry());
    FStroke->Show(grid);
    Context.ShowChanges(before);
  }

  TShapeKind FOutline;
  TShapeKind FFilled;
  std::function<void(TCanvas&)> FGlyph;
  std::unique_ptr<TToolStroke> FStroke;
  TCell FPressCell;
};

}  // namespace

// A line has no inside: with Shift it is the line still.
std::unique_ptr<TTool> MakeLineTool() {
  return std::make_unique<TShapeTool>(TShapeKind::Line, TShapeKind::Line, [](TCanvas& Canvas) {
    Canvas.MoveTo(5, 16);
    Canvas.LineTo(17, 4);
  });
}

std::unique_ptr<TTool> MakeRectangleTool() {
  return std::make_unique<TShapeTool>(TShapeKind::Rectangle, TShapeKind::FilledRectangle,
                                      [](TCanvas& Canvas) { Canvas.Rectangle(5, 6, 17, 16); });
}

std::unique_ptr<TTool> MakeEllipseTool() {
  return std::make_unique<TShapeTool>(TShapeKind::Ellipse, TShapeKind::FilledEllipse,
                                      [](TCanvas& Canvas) { Canvas.Ellipse(4, 6, 18, 16); });
}

}  // namespace tandor
