// The actual-size picture (actual_size_view.h).
#include "editor/actual_size_view.h"

#include "editor/animation_window.h"
#include "render/draw_entry.h"

namespace tandor {

// Draws the current entry pixel for pixel into the actual-size bitmap, subscribed to the document
// for as long as the view lives. A changed pixel arrives as PixelChanged and is set alone by
// ShowPixel, while Show and Draw redraw the whole entry through DrawEntryPicture. Both ways read
// the backdrop through the reference held.
TActualSizeView::TActualSizeView(TImage& Picture, TEditorDocument& Document, const TBackdrop& Backdrop)
    : FPicture(Picture), FDocument(Document), FBackdrop(Backdrop) {
  FDocument.Subscribe(*this);
}

TActualSizeView::~TActualSizeView() { FDocument.Unsubscribe(*this); }

void TActualSizeView::Show(int32_t GridWidth, int32_t GridHeight) {
  FPicture.SetBounds(FPicture.Left(), FPicture.Top(), GridWidth, GridHeight);
  FPicture.Bitmap.SetSize(GridWidth, GridHeight);
  DrawEntryPicture();
}

void TActualSizeView::Draw() {
  DrawEntryPicture();
  FPicture.Invalidate();
}

void TActualSizeView::DrawEntryPicture() {
  const TCursorEntry& shown = FDocument.CurrentEntry();
  TCanvas& picture = FPicture.Bitmap.Canvas();
  const int gridWidth = FPicture.Bitmap.Width(), gridHeight = FPicture.Bitmap.Height();
  DrawEntry(*FDocument.Cursors(), FDocument.Index(), picture, FBackdrop);
  // Beyond a smaller entry: plainly outside, not its transparent pixels.
  picture.Brush = TBrush{PictureOutsideColor, TBrushStyle::bsSolid};
  // For a 16 x 16 entry on a 32 x 32 grid, this fills x from 16 to 32 at full height and the next
  // y from 16 to 32; both are empty when the entry fills the grid.
  picture.FillRect(TRect{shown.Width(), 0, gridWidth, gridHeight});
  picture.FillRect(TRect{0, shown.Height(), gridWidth, gridHeight});
}

TColor TActualSizeView::PixelColor(int32_t X, int32_t Y) const {
  bool isXor = false;
  const TRgba pixel = FDocument.CurrentEntry().PixelAt(X, Y, &isXor);
  return DisplayColorAt(pixel, isXor, FBackdrop, X, Y);
}

void TActualSizeView::ShowPixel(int32_t X, int32_t Y) { FPicture.Bitmap.Canvas().SetPixel(X, Y, PixelColor(X, Y)); }

}  // namespace tandor
