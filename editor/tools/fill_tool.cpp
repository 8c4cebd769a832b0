// The fill: the press fills the cells of the pressed cell's value joined to
// it with the current colour, at once, one step.
#include "document/operations/fill.h"
#include "document/operations/tool_stroke.h"
#include "editor/tools/tool.h"

namespace tandor {

namespace {

class TFillTool : public TTool {
public:
  void Press(TToolContext& Context, TCell Cell, TShiftState /*Shift*/) override {
    const TCursorEntry& entry = Context.Entry();
    const TPixelGrid before = GridOf(entry);
    TPixelGrid grid = before;
    FloodFill(grid, Cell, Context.CurrentColor().ValueOn(entry));
    Context.Record(StorePixels(Context.Document(), entry.Id(), grid));
    Context.ShowChanges(before);
  }
  void DrawGlyph(TCanvas& Canvas) const override {
    Canvas.Brush = TBrush{ToolGlyphColor, TBrushStyle::bsSolid};
    Canvas.Rectangle(5, 10, 17, 17);
    Canvas.Brush.Style = TBrushStyle::bsClear;
    Canvas.Rectangle(5, 5, 17, 17);
  }
};

}  // namespace

std::unique_ptr<TTool> MakeFillTool() { return std::make_unique<TFillTool>(); }

}  // namespace tandor
