// The one current colour of the editor's tools: the classic palette's pick
// (an index of the entry's palette), a straight RGBA colour chosen in the
// colour dialog or picked from a pixel, which of the two paints, and the
// painting mode of the classic window (opaque, or transparent / XOR).
#pragma once

#include <cstdint>

#include "document/cursor_entry.h"

namespace tandor {

struct TCurrentColor {
  // The palette colour the classic palette shows picked; it stays picked
  // while a straight colour paints.
  int32_t PaletteIndex = 0;
  TRgba Straight{0, 0, 0, 255};
  // The palette colour paints (by its index on palette entries), not
  // Straight.
  bool FromPalette = true;
  TPaintMode Mode = TPaintMode::Opaque;

  // The colour as straight RGBA; the palette colour of Entry (opaque) when
  // FromPalette and there is an entry.
  TRgba Rgba(const TCursorEntry* Entry) const;
  // The value it paints on Entry: a palette colour is its index on palette
  // entries, as the classic palette stores it.
  TPixelValue ValueOn(const TCursorEntry& Entry) const;
};

}  // namespace tandor
