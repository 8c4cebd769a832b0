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
constexpr TColor DisplayColor(TRgba Pixel, bool IsXor, TColor Under = TransparentColor) {
  if (IsXor) return InvertColor;
  if (Pixel.A == 255) return TColor{Pixel.R, Pixel.G, Pixel.B};
  const int a = Pixel.A;
  const auto blend = [a](int c, int t) { return static_cast<uint8_t>((c * a + t * (255 - a) + 127) / 255); };
  return TColor{blend(Pixel.R, Under.R), blend(Pixel.G, Under.G), blend(Pixel.B, Under.B)};
}

// What the actual-size picture's transparency shows: the classic olive
// (TransparentColor), a light or a dark plain colour, or a checkerboard of
// CheckerCell-pixel squares (light in the top-left one).
enum class TBackdrop { Olive, Light, Dark, Checkerboard };
constexpr TColor LightBackdrop{255, 255, 255};
constexpr TColor DarkBackdrop{32, 32, 32};
constexpr TColor CheckerLight{255, 255, 255};
constexpr TColor CheckerDark{204, 204, 204};
constexpr int32_t CheckerCell = 8;

// The backdrop's colour under pixel (X, Y) of the picture.
constexpr TColor BackdropColor(TBackdrop Backdrop, int32_t X, int32_t Y) {
  switch (Backdrop) {
    case TBackdrop::Light:
      return LightBackdrop;
    case TBackdrop::Dark:
      return DarkBackdrop;
    case TBackdrop::Checkerboard:
      return ((X / CheckerCell + Y / CheckerCell) % 2 == 0) ? CheckerLight : CheckerDark;
    default:
      return TransparentColor;
  }
}

// A pixel's display colour at (X, Y) of the picture over Backdrop.
constexpr TColor DisplayColorAt(TRgba Pixel, bool IsXor, TBackdrop Backdrop, int32_t X, int32_t Y) {
  return DisplayColor(Pixel, IsXor, BackdropColor(Backdrop, X, Y));
}

}  // namespace tandor
