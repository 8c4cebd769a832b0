// Colours, points, and the one thing drawing an entry needs of a surface:
// setting a pixel.
#pragma once

#include <cstdint>

namespace tandor {

// A colour by its red, green and blue parts, 0 to 255 each.
struct TColor {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;

  constexpr TColor() = default;
  constexpr TColor(uint8_t r, uint8_t g, uint8_t b) : R(r), G(g), B(b) {}
  friend constexpr bool operator==(TColor a, TColor b) { return a.R == b.R && a.G == b.G && a.B == b.B; }
  friend constexpr bool operator!=(TColor a, TColor b) { return !(a == b); }
};

// A point of two 32-bit signed coordinates.
struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

class IPixelSurface {
public:
  virtual ~IPixelSurface() = default;
  // Sets pixel (X, Y) to Color; positions outside the surface are ignored.
  virtual void SetPixelColor(int X, int Y, TColor Color) = 0;
};

}  // namespace tandor
