// Xcursor files (Xcursor(3)): read here chunk by chunk, as the table of
// contents names them, so that a damaged file gets a clear refusal and
// reading costs only the images named; written by libXcursor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/streams.h"

namespace tandor::xcur {

// One image chunk: pixels are 0xAARRGGBB, premultiplied, rows top first.
struct TXcursorImage {
  uint32_t Nominal = 0;  // the nominal size libXcursor matches requests against
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t HotX = 0;
  uint32_t HotY = 0;
  uint32_t DelayMs = 0;  // until the next image of the same nominal size
  std::vector<uint32_t> Pixels;
};

// Largest width and height libXcursor accepts (XcursorImageCreate).
constexpr uint32_t XcursorMaxSide = 0x7fff;

// "Xcur" at 0.
bool LooksLikeXcursor(const uint8_t* Bytes, size_t Size);

// Every image chunk in table-of-contents order, reading only the header,
// the table and the chunks it names. Images wider or taller than
// PixelsUpToSide come without their pixels (not read). EInputRefused names
// what is wrong: no magic, a table of contents past the end or too long, an
// image chunk past the end, dimensions of 0 or above 32767, a hotspot
// outside the image, images sharing bytes, or no image at all.
std::vector<TXcursorImage> ReadXcursor(TStream& In, uint32_t PixelsUpToSide = XcursorMaxSide);
std::vector<TXcursorImage> ReadXcursor(const std::vector<uint8_t>& Bytes);

// The file libXcursor writes for Images (header, table of contents, image
// chunks in the order given). Each image's pixels are released as soon as
// the library holds a copy, so that a large cursor is not held three times.
// EInputRefused when the library refuses.
std::vector<uint8_t> WriteXcursor(std::vector<TXcursorImage> Images);

}  // namespace tandor::xcur
