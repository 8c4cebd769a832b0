// The two hotspot rulers along the magnified view (hotspot_rulers.h).
#include "editor/hotspot_rulers.h"

#include "render/magnification.h"

namespace tandor {
namespace {

// A white ruler with a black triangle pointing at the hotspot's column
// (Horizontal) or row, its base on the ruler's second pixel line; the ruler
// starts at pixel Scroll of the magnified picture, as the view does.
void PaintRuler(TPaintBox& Ruler, int32_t Zoom, int32_t Hot, int Scroll, bool Horizontal) {
  const int h = Zoom / 2;
  const int c = Zoom * Hot + h - Scroll;
  TCanvas& canvas = Ruler.Canvas();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = clWhite;
  canvas.FillRect(TRect{0, 0, Ruler.Width(), Ruler.Height()});
  canvas.Brush.Color = clBlack;
  canvas.Pen.Color = clBlack;
  if (Horizontal) {
    canvas.Polygon({TPoint{c - h, 1}, TPoint{c + h, 1}, TPoint{c, h + 1}});
  } else {
    canvas.Polygon({TPoint{1, c - h}, TPoint{1, c + h}, TPoint{h + 1, c}});
  }
}

}  // namespace

THotSpotRulers::THotSpotRulers(TPaintBox& XRuler, TPaintBox& YRuler, const TImage& View, const int32_t& Zoom,
                               TEditorDocument& Document)
    : FXRuler(XRuler), FYRuler(YRuler), FView(View), FZoom(Zoom), FDocument(Document) {
  FXRuler.OnPaint = [this](TObject*) { PaintRuler(FXRuler, FZoom, FDocument.HotX(), FView.ScrollX(), true); };
  FYRuler.OnPaint = [this](TObject*) { PaintRuler(FYRuler, FZoom, FDocument.HotY(), FView.ScrollY(), false); };
  FXRuler.OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int) { PressColumn(X); };
  FYRuler.OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int Y) { PressRow(Y); };
  FDocument.Subscribe(*this);
}

THotSpotRulers::~THotSpotRulers() { FDocument.Unsubscribe(*this); }

void THotSpotRulers::PressColumn(int X) {
  const int32_t column = magnified::CellAt(X, FView.ScrollX(), FZoom);
  if (column < 0 || column >= FDocument.CurrentEntry().Width()) return;  // a press on the entry's part
  FDocument.MoveHotSpot(TPoint{column, FDocument.HotY()});
}

void THotSpotRulers::PressRow(int Y) {
  const int32_t row = magnified::CellAt(Y, FView.ScrollY(), FZoom);
  if (row < 0 || row >= FDocument.CurrentEntry().Height()) return;
  FDocument.MoveHotSpot(TPoint{FDocument.HotX(), row});
}

void THotSpotRulers::HotSpotChanged(TPoint Before) {
  // Only the ruler of the coordinate set is drawn anew.
  if (Before.X != FDocument.HotX()) FXRuler.Repaint();
  if (Before.Y != FDocument.HotY()) FYRuler.Repaint();
}

}  // namespace tandor
