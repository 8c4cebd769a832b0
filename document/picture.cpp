/*
 * Converts single pixels between straight RGBA and premultiplied 0xAARRGGBB words.
 */
#include "document/picture.h"

#include <algorithm>

namespace tandor {

namespace {

constexpr uint32_t MaxChannel = 255;

uint8_t Unpremultiply(uint8_t Channel, uint8_t Alpha) {
  // Alpha 0 leaves no colour to recover and would divide by zero below.
  if (Alpha == 0) return 0;
  // Half of Alpha is added to round to nearest. The cap is for a Channel above Alpha: 200 at alpha
  // 100 gives 510, stored as 255.
  return static_cast<uint8_t>(std::min<uint32_t>(MaxChannel, (Channel * MaxChannel + Alpha / 2u) / Alpha));
}

}  // namespace

uint32_t PremultipliedArgb(TRgba Pixel) {
  return uint32_t{Pixel.A} << 24 | uint32_t{Premultiply(Pixel.R, Pixel.A)} << 16 |
         uint32_t{Premultiply(Pixel.G, Pixel.A)} << 8 | Premultiply(Pixel.B, Pixel.A);
}

TRgba StraightRgba(uint32_t Argb) {
  const auto alpha = static_cast<uint8_t>(Argb >> 24);
  TRgba p;
  p.A = alpha;
  p.R = Unpremultiply(static_cast<uint8_t>(Argb >> 16), alpha);
  p.G = Unpremultiply(static_cast<uint8_t>(Argb >> 8), alpha);
  p.B = Unpremultiply(static_cast<uint8_t>(Argb), alpha);
  return p;
}

}  // namespace tandor
