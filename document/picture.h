// One picture of any entry: straight (not premultiplied) RGBA, rows top
// first, plus the set of XOR pixels, which RGBA cannot hold. Every view of an
// entry (the editor's pictures, the live pointer, every export) is made from
// this one picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/pixel_surface.h"

namespace tandor {

struct TRgba {
  uint8_t R = 0;
  uint8_t G = 0;
  uint8_t B = 0;
  uint8_t A = 0;
  friend constexpr bool operator==(TRgba a, TRgba b) { return a.R == b.R && a.G == b.G && a.B == b.B && a.A == b.A; }
  friend constexpr bool operator!=(TRgba a, TRgba b) { return !(a == b); }
};

struct TPicture {
  int32_t Width = 0;
  int32_t Height = 0;
  // Width x Height pixels, rows top first. An XOR pixel holds its colour
  // (the value the screen is combined with) and alpha 255.
  std::vector<TRgba> Pixels;
  // 1 where the pixel inverts the screen by exclusive-or with its colour.
  std::vector<uint8_t> Xor;

  TPicture() = default;
  TPicture(int32_t W, int32_t H)
      : Width(W),
        Height(H),
        Pixels(static_cast<size_t>(W) * static_cast<size_t>(H)),
        Xor(static_cast<size_t>(W) * static_cast<size_t>(H), 0) {}
  size_t IndexOf(int32_t X, int32_t Y) const { return static_cast<size_t>(Y) * static_cast<size_t>(Width) + X; }
  TRgba& At(int32_t X, int32_t Y) { return Pixels[IndexOf(X, Y)]; }
  const TRgba& At(int32_t X, int32_t Y) const { return Pixels[IndexOf(X, Y)]; }
  bool IsXor(int32_t X, int32_t Y) const { return Xor[IndexOf(X, Y)] != 0; }
};

// An X pointer or an RGBA file cannot invert the screen: an XOR pixel is
// kept as its colour inverted, opaque, which stands out on a light
// background. The live pointer and every export follow this one rule.
constexpr TRgba XorReplacement(TRgba Pixel) {
  return TRgba{static_cast<uint8_t>(255 - Pixel.R), static_cast<uint8_t>(255 - Pixel.G),
               static_cast<uint8_t>(255 - Pixel.B), 255};
}

// Picture with every XOR pixel replaced by XorReplacement; the result has no
// XOR flags (Xor is empty). Taken by value, so that a picture made for it
// (entry.Picture()) is resolved in place instead of copied.
inline TPicture ResolveXor(TPicture Picture) {
  for (size_t i = 0; i < Picture.Pixels.size() && i < Picture.Xor.size(); ++i)
    if (Picture.Xor[i] != 0) Picture.Pixels[i] = XorReplacement(Picture.Pixels[i]);
  std::vector<uint8_t>().swap(Picture.Xor);
  return Picture;
}

// Xcursor pixels are 0xAARRGGBB with premultiplied alpha (Xcursor(3)):
// c' = round(c a / 255), and back c = a ? min(255, round(c' 255 / a)) : 0.
uint32_t PremultipliedArgb(TRgba Pixel);
TRgba StraightRgba(uint32_t Argb);

// A channel premultiplied by alpha, as X pointers (Render ARGB cursors) and
// Xcursor files hold it (Xcursor(3)): round(c a / 255).
constexpr uint8_t Premultiply(uint8_t Channel, uint8_t Alpha) {
  return static_cast<uint8_t>((Channel * Alpha + 127) / 255);
}

}  // namespace tandor
