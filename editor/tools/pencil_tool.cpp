// The pencil: paints the current colour where the pointer passes. A palette
// colour paints by its index and the painting mode, as the classic palette
// always did (the transparent and XOR modes set the mask bit).
#include "editor/tools/freehand_tool.h"

namespace tandor {

namespace {

class TPencilTool : public TFreehandTool {
public:
  void DrawGlyph(TCanvas& Canvas) const override {
    Canvas.MoveTo(5, 16);
    Canvas.LineTo(16, 5);
    Canvas.MoveTo(6, 16);
    Canvas.LineTo(17, 5);
  }

protected:
  bool PaintCell(TCursorEntry& Entry, const TCurrentColor& Color, int32_t X, int32_t Y) override {
    if (Color.FromPalette) return Entry.Paint(X, Y, Color.PaletteIndex, Color.Mode);
    return Entry.Store(X, Y, Color.ValueOn(Entry));
  }
};

}  // namespace

std::unique_ptr<TTool> MakePencilTool() { return std::make_unique<TPencilTool>(); }

}  // namespace tandor
