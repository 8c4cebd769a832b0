// The two hotspot rulers along the magnified view.
#include "editor/form1.h"

namespace tandor {
namespace {

// A white ruler with a black triangle pointing at the hotspot's column
// (Horizontal) or row, its base on the ruler's second pixel line.
void PaintRuler(TPaintBox& Ruler, int32_t Zoom, int32_t Hot, bool Horizontal) {
  const int h = Zoom / 2;
  const int c = Zoom * Hot + h;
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

void TForm1::HspotPaint(TObject* /*Sender*/) { PaintRuler(*Hspot, FZoom, FHotX, true); }

void TForm1::VSpotPaint(TObject* /*Sender*/) { PaintRuler(*VSpot, FZoom, FHotY, false); }

void TForm1::HspotMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int X,
                            int /*Y*/) {
  const int32_t column = X / FZoom;
  if (column < 0 || column >= FGridWidth) return;  // a press lies on the ruler
  MarkCell(FHotX, FHotY, false);
  FHotX = column;
  MarkCell(FHotX, FHotY, true);
  Hspot->Repaint();
  // The hotspot set on a ruler is kept in the entry, as one undo step.
  const TPoint before = FCursors->GetHotSpot(FIndex);
  FHistory.Execute(THotSpotMove::Make(CurrentEntry().Id(), before, TPoint{FHotX, before.Y}), *FCursors);
  DocumentChanged();
}

void TForm1::VSpotMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/,
                            int Y) {
  const int32_t row = Y / FZoom;
  if (row < 0 || row >= FGridHeight) return;
  MarkCell(FHotX, FHotY, false);
  FHotY = row;
  MarkCell(FHotX, FHotY, true);
  VSpot->Repaint();
  const TPoint before = FCursors->GetHotSpot(FIndex);
  FHistory.Execute(THotSpotMove::Make(CurrentEntry().Id(), before, TPoint{before.X, FHotY}), *FCursors);
  DocumentChanged();
}

}  // namespace tandor
