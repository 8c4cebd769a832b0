// The live pointer of an entry: the image the window system shows while the
// editor previews the entry as the mouse pointer.
#pragma once

#include <cstdint>
#include <string>

#include "base/cursor_image.h"
#include "document/cursor_data.h"

namespace tandor {

// The pointer image of entry Index of Data, at the entry's own size, from
// the entry's picture: its RGBA pixels as they are, XOR pixels shown by
// XorReplacement; the hotspot clamped into the image. EListError outside
// 0..Count-1.
TCursorImage PointerImageOf(const TCursorData& Data, int32_t Index);

// The pointer image of entry 0 of a cursor file. Raises the document's
// errors.
TCursorImage CursorImageFromFile(const std::string& FileName);

}  // namespace tandor
