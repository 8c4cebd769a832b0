// PNG streams of icon and cursor entries (libpng's simplified API).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture.h"

namespace tandor {

// The 8 bytes every PNG stream starts with (PNG standard, ISO/IEC 15948, section 5.2).
constexpr uint8_t PngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
bool StartsWithPngSignature(const uint8_t* Bytes, size_t Size);

// Decodes a whole stream to straight 8-bit RGBA. A stream that is not a
// valid PNG, is cut short, or whose sides are not 1 to MaxSide raises
// EImageError for entry EntryNumber; the size is checked before any pixel
// memory is allocated.
TPicture DecodePng(const uint8_t* Bytes, size_t Size, int32_t MaxSide, int EntryNumber);
// Encodes a picture as 8-bit RGBA PNG (XOR flags are not stored).
std::vector<uint8_t> EncodePng(const TPicture& Picture);

}  // namespace tandor
