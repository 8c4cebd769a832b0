// The colour a tool paints with, as each kind of entry stores it, and the
// colour picked from a pixel (the eyedropper).
#pragma once

#include <cstdint>

#include "document/cursor_entry.h"
#include "document/entry_image.h"
#include "document/picture.h"

namespace tandor {

// The stored value that paints the current colour Color (straight RGBA) in
// Mode on Entry. The rules of each kind are IEntryImage::ValueFor's:
// alpha 0 erases (the transparent pixel, through the mask) on every kind;
// palette entries take the nearest palette colour (squared RGB distance,
// the lowest index among equals) and ignore alpha above 0; 32-bit entries
// with alpha and PNG entries keep the exact RGBA; 16-, 24-bit and 0RGB
// 32-bit entries paint any alpha above 0 as the opaque colour. Masked is
// the XOR mode, transparent where the entry cannot hold XOR pixels.
inline TPixelValue ColorFor(const TCursorEntry& Entry, TRgba Color, TPaintMode Mode = TPaintMode::Opaque) {
  return Entry.ValueFor(Color, Mode);
}

// What the eyedropper takes from a pixel.
struct TPickedColor {
  // The pixel's straight RGBA; an XOR pixel gives its colour, opaque.
  TRgba Color;
  // The pixel inverts the screen: the colour is to be painted in
  // TPaintMode::Masked to give the same pixel again.
  bool Xor = false;
  // The pixel's palette index on palette entries (the transparent pixel
  // gives 0, its stored index); -1 on other entries.
  int32_t PaletteIndex = -1;
};

// The colour of pixel (X, Y) of Entry; a position outside it gives the
// transparent colour.
TPickedColor PickColor(const TCursorEntry& Entry, int32_t X, int32_t Y);

}  // namespace tandor
