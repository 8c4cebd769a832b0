// The eraser: makes the pixels the pointer passes transparent, whatever the
// current colour and mode.
#include "editor/tools/freehand_tool.h"

namespace tandor {

namespace {

class TEraserTool : public TFreehandTool {
public:
  void DrawGlyph(TCanvas& Canvas) const override {
    Canvas.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    Canvas.Rectangle(5, 8, 17, 15);
  }

protected:
  bool PaintCell(TCursorEntry& Entry, const TCurrentColor& /*Color*/, int32_t X, int32_t Y) override {
    return Entry.Store(X, Y, Entry.ValueFor(TRgba{0, 0, 0, 0}, TPaintMode::Opaque));
  }
};

}  // namespace

std::unique_ptr<TTool> MakeEraserTool() { return std::make_unique<TEraserTool>(); }

}  // namespace tandor
