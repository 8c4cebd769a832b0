/*
 * Resolves the current colour against an entry: ValueOn keeps a palette pick as its index on
 * indexed entries and otherwise converts what Rgba yields for the mode.
 */
#include "editor/tools/current_color.h"

namespace tandor {

TRgba TCurrentColor::Rgba(const TCursorEntry* Entry) const {
  if (!FromPalette || Entry == nullptr) return Straight;
  const TColor c = Entry->PaletteColor(PaletteIndex);
  return TRgba{c.R, c.G, c.B, 255};
}

TPixelValue TCurrentColor::ValueOn(const TCursorEntry& Entry) const {
  if (FromPalette && Entry.Kind() == TImageKind::Indexed)
    return TPixelValue{static_cast<uint32_t>(PaletteIndex), Mode == TPaintMode::Masked};
  return Entry.ValueFor(Rgba(&Entry), Mode);
}

}  // namespace tandor
