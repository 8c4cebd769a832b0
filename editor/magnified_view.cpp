// The magnified picture (magnified_view.h).
#include "editor/magnified_view.h"

#include <algorithm>

#include "render/magnification.h"

namespace tandor {

TMagnifiedView::TMagnifiedView(TImage& View, TImage& ActualSize, TCheckBox& ShowGrid, const int32_t& Zoom,
                               TActualSizeView& ActualSizeView, TEditorDocument& Document)
    : FView(View),
      FActualSize(ActualSize),
      FShowGrid(ShowGrid),
      FZoom(Zoom),
      FActualSizeView(ActualSizeView),
      FDocument(Document) {
  FDocument.Subscribe(*this);
}

TMagnifiedView::~TMagnifiedView() { FDocument.Unsubscribe(*this); }

bool TMagnifiedView::GridShown() const {
  return magnified::GridShown(FShowGrid.Checked(), GridWidth(), GridHeight(), FZoom);
}

TCell TMagnifiedView::CellAt(int X, int Y) const {
  return TCell{magnified::CellAt(X, FView.ScrollX(), FZoom), magnified::CellAt(Y, FView.ScrollY(), FZoom)};
}

// On the 32 x 32 grid a ruler press frames the hotspot cell also with the
// grid hidden; on a larger entry the frames come and go with the grid.
bool TMagnifiedView::FramesHotspot() const {
  return GridShown() || (GridWidth() == magnified::MinGridSide && GridHeight() == magnified::MinGridSide);
}

void TMagnifiedView::HotSpotChanged(TPoint Before) {
  if (!FramesHotspot()) return;
  MarkCell(Before.X, Before.Y, false);
  MarkCell(FDocument.HotX(), FDocument.HotY(), true);
}

void TMagnifiedView::Draw() {
  TBitmap& view = FView.Bitmap;
  TCanvas& canvas = view.Canvas();
  canvas.StretchDraw(TRect{0, 0, view.Width(), view.Height()}, FActualSize.Bitmap);
  if (!GridShown()) return;
  // The lines cover the entry's cells only: a smaller entry's edge shows.
  const TCursorEntry& entry = FDocument.CurrentEntry();
  const int width = entry.Width() * FZoom + 1, height = entry.Height() * FZoom + 1;
  canvas.Pen.Color = clBlack;
  for (int i = 0; i <= std::max(entry.Width(), entry.Height()); ++i) {
    if (i <= entry.Width()) {
      canvas.MoveTo(i * FZoom, 0);
      canvas.LineTo(i * FZoom, height);
    }
    if (i <= entry.Height()) {
      canvas.MoveTo(0, i * FZoom);
      canvas.LineTo(width, i * FZoom);
    }
  }
  MarkCell(FDocument.HotX(), FDocument.HotY(), true);
}

void TMagnifiedView::MarkCell(int32_t X, int32_t Y, bool Highlight) {
  TCanvas& canvas = FView.Bitmap.Canvas();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = FActualSize.Bitmap.Canvas().GetPixel(X, Y);
  canvas.Pen.Color = Highlight ? clWhite : clBlack;
  // A cell beyond the image (a stored hotspot outside the grid) falls
  // outside the bitmap and leaves no trace.
  canvas.Rectangle(X * FZoom, Y * FZoom, X * FZoom + FZoom + 1, Y * FZoom + FZoom + 1);
}

void TMagnifiedView::ShowCell(int32_t X, int32_t Y) {
  // The whole cell; with the grid shown, all but its first column and row,
  // where the grid line and the hotspot frame lie.
  // The actual-size picture shows the pixel already (its view is told
  // first): its colour is taken from there rather than worked out again.
  TCanvas& canvas = FView.Bitmap.Canvas();
  canvas.Brush = TBrush{FActualSize.Bitmap.Canvas().GetPixel(X, Y), TBrushStyle::bsSolid};
  const int line = GridShown() ? 1 : 0;
  canvas.FillRect(TRect{FZoom * X + line, FZoom * Y + line, FZoom * X + FZoom, FZoom * Y + FZoom});
}

}  // namespace tandor
