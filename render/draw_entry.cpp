#include "render/draw_entry.h"

#include <algorithm>

#include "render/display_colors.h"

namespace tandor {

void DrawEntry(const TCursorEntry& Entry, IPixelSurface& Canvas) {
  constexpr int32_t LegacySide = 32;
  const int32_t width = std::max(Entry.Width(), LegacySide);
  const int32_t height = std::max(Entry.Height(), LegacySide);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      bool isXor = false;
      const TRgba pixel = Entry.PixelAt(x, y, &isXor);
      Canvas.SetPixelColor(x, y, DisplayColor(pixel, isXor));
    }
}

void DrawEntry(const TCursorData& Data, int32_t Index, IPixelSurface& Canvas) {
  DrawEntry(Data.GetEntry(Index), Canvas);
}

}  // namespace tandor
