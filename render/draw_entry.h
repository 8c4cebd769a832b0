// An entry as the editor shows it: every pixel in its display colour.
#pragma once

#include <cstdint>

#include "base/pixel_surface.h"
#include "document/cursor_data.h"
#include "document/cursor_entry.h"
#include "render/display_colors.h"

namespace tandor {

// Sets the pixels of Canvas to the entry's display colours (DisplayColor),
// over at least 32 x 32 pixels: places the entry does not have show as
// transparent. Transparency shows Backdrop (render/display_colors.h).
void DrawEntry(const TCursorEntry& Entry, IPixelSurface& Canvas, TBackdrop Backdrop = TBackdrop::Olive);

// The same for entry Index of Data (EListError outside 0..Count-1).
void DrawEntry(const TCursorData& Data, int32_t Index, IPixelSurface& Canvas, TBackdrop Backdrop = TBackdrop::Olive);

}  // namespace tandor
