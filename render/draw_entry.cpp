#include "render/draw_entry.h"

#include <algorithm>

#include "render/display_colors.h"

namespace tandor {

void DrawEntry(const TCursorEntry& Entry, IPixelSurface& Canvas, TBackdrop Backdrop) {
  constexpr int32_t LegacySide = 32;
  // The entry's picture is taken once: one pass over its stored image rather
  // than a call into it for every pixel.
  const TPicture picture = Entry.Picture();
  const int32_t width = std::max(picture.Width, LegacySide);
  const int32_t height = std::max(picture.Height, LegacySide);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const bool inside = x < picture.Width && y < picture.Height;
      const TRgba pixel = inside ? picture.At(x, y) : TRgba{};
      Canvas.SetPixelColor(x, y, DisplayColorAt(pixel, inside && picture.IsXor(x, y), Backdrop, x, y));
    }
}

void DrawEntry(const TCursorData& Data, int32_t Index, IPixelSurface& Canvas, TBackdrop Backdrop) {
  DrawEntry(Data.GetEntry(Index), Canvas, Backdrop);
}

}  // namespace tandor
