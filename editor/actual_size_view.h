// The current entry at actual size, on its backdrop, beside the magnified
// view.
#pragma once

#include <cstdint>

#include "editor/editor_document.h"
#include "platform/controls.h"
#include "render/display_colors.h"

namespace tandor {

// The actual-size picture's view of the document (TEditorDocument): a
// painted pixel is drawn alone; the window, which sizes the magnified view
// from the same grid, has the whole entry drawn (Show, Draw), since the
// magnified view is stretched from this picture.
class TActualSizeView final : private IDocumentObserver {
public:
  // Backdrop: the window's choice of backdrop (the View menu), read at
  // each drawing.
  TActualSizeView(TImage& Picture, TEditorDocument& Document, const TBackdrop& Backdrop);
  ~TActualSizeView();
  TActualSizeView(const TActualSizeView&) = delete;
  TActualSizeView& operator=(const TActualSizeView&) = delete;

  // The picture takes the grid's size (GridWidth x GridHeight, at least the
  // entry's) and the entry is drawn on it.
  void Show(int32_t GridWidth, int32_t GridHeight);
  // The entry drawn anew at the picture's size, the picture repainted.
  void Draw();
  // The display colour of the entry's pixel (X, Y) on the backdrop, as the
  // pictures show it.
  TColor PixelColor(int32_t X, int32_t Y) const;
  // Pixel (X, Y) as the entry now holds it.
  void ShowPixel(int32_t X, int32_t Y);

private:
  void PixelChanged(int32_t X, int32_t Y) override { ShowPixel(X, Y); }
  // The entry on the bitmap, all of it.
  void DrawEntryPicture();

  TImage& FPicture;
  TEditorDocument& FDocument;
  const TBackdrop& FBackdrop;
};

}  // namespace tandor
