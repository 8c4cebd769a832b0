// Bitmap and icon files built byte by byte for the tests, and the bytes a
// correct conversion of them must give, computed pixel by pixel.
#pragma once

#include "temp_dir.h"

#include <cstddef>
#include <cstdint>

namespace bmpico {

void PutU16(TBytes& Bytes, std::size_t Offset, std::uint16_t Value);
void PutU32(TBytes& Bytes, std::size_t Offset, std::uint32_t Value);
std::uint32_t GetU32(const TBytes& Bytes, std::size_t Offset);

// A 630-byte 32x32 bitmap of 4 bits per pixel: a well-formed header, a
// palette of distinct colours with non-zero reserved bytes, all pixels 0.
struct TBitmapFile {
  static constexpr std::size_t InfoAt = 14;
  static constexpr std::size_t PaletteAt = 54;
  static constexpr std::size_t PixelsAt = 118;

  TBytes Bytes;

  TBitmapFile();
  void SetPixel(int X, int Y, std::uint8_t Index);
  std::uint8_t Pixel(int X, int Y) const;
  // Fills every pixel with Index(X, Y).
  template <typename F>
  TBitmapFile& Paint(F Index) {
    for (int Y = 0; Y < 32; ++Y)
      for (int X = 0; X < 32; ++X) SetPixel(X, Y, static_cast<std::uint8_t>(Index(X, Y)));
    return *this;
  }
};

// A 766-byte icon with one 32x32 image of 4 bits per pixel: header, record
// with ImageOffset 22, BITMAPINFOHEADER of height 64, a palette, all pixels 0
// and opaque.
struct TIconFile {
  static constexpr std::size_t InfoAt = 22;
  static constexpr std::size_t PaletteAt = 62;
  static constexpr std::size_t PixelsAt = 126;
  static constexpr std::size_t MaskAt = 638;

  TBytes Bytes;

  TIconFile();
  void SetPixel(int X, int Y, std::uint8_t Index);
  std::uint8_t Pixel(int X, int Y) const;
  void SetMasked(int X, int Y, bool Masked);
  bool Masked(int X, int Y) const;
};

// The icon that converting Bitmap must give.
TBytes ExpectedIconOf(const TBitmapFile& Bitmap);
// The bitmap that converting Icon must give.
TBytes ExpectedBitmapOf(const TIconFile& Icon);

// Hex bytes such as "42 4D 76" as bytes.
TBytes HexBytes(const char* Hex);

}  // namespace bmpico
