// The converter's four static image buffers, shared by both conversions.
// Rows are in stored order (bottom row first); the pixel in column X and
// row Y lies in stored row 31 - Y.
#pragma once

#include "records.h"

#include <array>
#include <cstdint>

namespace bmpico {

using TBitmapHeader = std::array<std::uint8_t, BitmapHeaderSize>;  // 118
using TIconHeader = std::array<std::uint8_t, IconHeaderSize>;      // 22
using TPixelBits = std::array<std::uint8_t, PixelBitsSize>;        // 512
using TMaskBits = std::array<std::uint8_t, MaskBitsSize>;          // 128

// Bitmap file header, BITMAPINFOHEADER and palette: the first 118 bytes of
// a bitmap file.
extern TBitmapHeader BitmapHeader;
// Icon file header and its one directory record: the first 22 bytes of an
// icon file.
extern TIconHeader IconHeader;
// Colour indices, 16 bytes a row, the left pixel of a pair in the high half.
extern TPixelBits PixelBits;
// Mask, 4 bytes a row, the leftmost pixel of a byte in bit 7; 1 is masked.
extern TMaskBits MaskBits;

// Where the BITMAPINFOHEADER and the palette lie in BitmapHeader.
constexpr std::size_t InfoHeaderOffset = BitmapFileField::Size;
constexpr std::size_t PaletteOffset = InfoHeaderOffset + InfoHeaderField::Size;

}  // namespace bmpico
