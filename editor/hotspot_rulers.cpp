// The two hotspot rulers along the magnified view.
#include "editor/form1.h"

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

// On the 32 x 32 grid a ruler press frames the hotspot cell also with the
// grid hidden; on a larger entry the frames come and go with the grid.
bool TForm1::FramesHotspot() const { return GridShown() || (FGridWidth == MinGridSide && FGridHeight == MinGridSide); }

void TForm1::HotXRulerPaint(TObject* /*Sender*/) {
  PaintRuler(*HotXRuler, FZoom, FDocument.HotX(), MagnifiedView->ScrollX(), true);
}

void TForm1::HotYRulerPaint(TObject* /*Sender*/) {
  PaintRuler(*HotYRuler, FZoom, FDocument.HotY(), MagnifiedView->ScrollY(), false);
}

void TForm1::HotXRulerMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int X, int /*Y*/) {
  const int32_t column = CellAt(X, 0).X;
  if (column < 0 || column >= CurrentEntry().Width()) return;  // a press on the entry's part
  FDocument.MoveHotSpot(TPoint{column, FDocument.HotY()});
}

void TForm1::HotYRulerMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/, int Y) {
  const int32_t row = CellAt(0, Y).Y;
  if (row < 0 || row >= CurrentEntry().Height()) return;
  FDocument.MoveHotSpot(TPoint{FDocument.HotX(), row});
}

void TForm1::HotSpotChanged(TPoint Before) {
  if (FramesHotspot()) {
    MarkCell(Before.X, Before.Y, false);
    MarkCell(FDocument.HotX(), FDocument.HotY(), true);
  }
  // Only the ruler of the coordinate set is drawn anew.
  if (Before.X != FDocument.HotX()) HotXRuler->Repaint();
  if (Before.Y != FDocument.HotY()) HotYRuler->Repaint();
}

}  // namespace tandor
