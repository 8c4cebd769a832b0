// The colours the editor shows a picture in: the display colours of masked
// pixels, and the colour of any pixel of a picture.
#pragma once

#include "base/pixel_surface.h"
#include "document/picture.h"

namespace tandor {

// Display colours of masked pixels: index 0 is transparent, any other XOR.
constexpr TColor TransparentColor{128, 128, 0};
constexpr TColor InvertColor{128, 128, 128};

// The colour a pixel is shown in by the editor: XOR pixels in InvertColor,
// fully transparent ones in TransparentColor, partly transparent ones
// blended over TransparentColor.
constexpr TColor DisplayColor(TRgba Pixel, bool IsXor) {
  if (IsXor) return InvertColor;
  if (Pixel.A == 255) return TColor{Pixel.R, Pixel.G, Pixel.B};
  const int a = Pixel.A;
  const auto blend = [a](int c, int t) { return static_cast<uint8_t>((c * a + t * (255 - a) + 127) / 255); };
  return TColor{blend(Pixel.R, TransparentColor.R), blend(Pixel.G, TransparentColor.G),
                blend(Pixel.B, TransparentColor.B)};
}

}  // namespace tandor
