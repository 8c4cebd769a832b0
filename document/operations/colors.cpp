/*
 * Reads one pixel for the eyedropper, returning TPickedColor's defaults for a position outside the
 * entry before any pixel is read.
 */
#include "document/operations/colors.h"

namespace tandor {

TPickedColor PickColor(const TCursorEntry& Entry, int32_t X, int32_t Y) {
  TPickedColor picked;
  if (X < 0 || Y < 0 || X >= Entry.Width() || Y >= Entry.Height()) return picked;
  picked.Color = Entry.PixelAt(X, Y, &picked.Xor);
  if (Entry.Kind() == TImageKind::Indexed)
    picked.PaletteIndex = static_cast<int32_t>(Entry.Image().ValueAt(X, Y).Color);
  return picked;
}

}  // namespace tandor
