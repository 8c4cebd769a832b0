// The eyedropper: the pixel pressed becomes the current colour, a palette
// entry's pixel its palette colour, an XOR or transparent pixel with the
// mode that paints it.
#include "document/operations/colors.h"
#include "editor/tools/tool.h"

namespace tandor {

namespace {

class TEyedropperTool : public TTool {
public:
  void Press(TToolContext& Context, TCell Cell, TShiftState /*Shift*/) override {
    const TCursorEntry& entry = Context.Entry();
    if (!GridOf(entry).Contains(Cell.X, Cell.Y)) return;
    const TPickedColor picked = PickColor(entry, Cell.X, Cell.Y);
    if (picked.PaletteIndex >= 0) {
      Context.SetPaintMode(picked.Xor || picked.Color.A == 0 ? TPaintMode::Masked : TPaintMode::Opaque);
      Context.PickPaletteIndex(picked.PaletteIndex);
    } else {
      Context.SetPaintMode(picked.Xor ? TPaintMode::Masked : TPaintMode::Opaque);
      Context.SetColor(picked.Color);
    }
  }
  void DrawGlyph(TCanvas& Canvas) const override {
    Canvas.MoveTo(5, 16);
    Canvas.LineTo(13, 8);
    Canvas.Brush = TBrush{ToolGlyphColor, TBrushStyle::bsSolid};
    Canvas.Ellipse(12, 4, 18, 10);
  }
};

}  // namespace

std::unique_ptr<TTool> MakeEyedropperTool() { return std::make_unique<TEyedropperTool>(); }

}  // namespace tandor
