/*
 * Builds 32x32, 4-bit bitmap and icon files in memory and computes the expected result of
 * converting one into the other. Both constructors lay down headers and palette through the same
 * little-endian writers, so the two formats differ in their leading bytes, the stored height and
 * the icon's mask. Pixel and mask accessors share the offset helpers, which turn top-down
 * coordinates into bottom-up rows; the expected conversions go through these accessors pixel by
 * pixel.
 */
#include "image_fixtures.h"

#include <cstdlib>
#include <cstring>

namespace bmpico {

namespace {

// Row 31 is stored first, at 16 bytes a row and two pixels a byte: (5, 30) gives 16 + 2 = 18.
std::size_t PixelByte(int X, int Y) { return static_cast<std::size_t>((31 - Y) * 16 + X / 2); }
std::size_t MaskByte(int X, int Y) { return static_cast<std::size_t>((31 - Y) * 4 + X / 8); }
// The leftmost pixel is the highest bit: X = 10 falls in byte 1 of its row, bit 0x20.
std::uint8_t MaskBit(int X) { return static_cast<std::uint8_t>(0x80 >> (X % 8)); }

std::uint8_t NibbleOf(std::uint8_t Byte, int X) { return X % 2 == 0 ? Byte >> 4 : Byte & 0x0F; }

// Even X owns the high nibble; the neighbour's nibble is kept.
void SetNibble(std::uint8_t& Byte, int X, std::uint8_t Index) {
  Byte = X % 2 == 0 ? static_cast<std::uint8_t>((Byte & 0x0F) | (Index << 4))
                    : static_cast<std::uint8_t>((Byte & 0xF0) | (Index & 0x0F));
}

// Height is a parameter because an icon stores 64, its colour and mask rows together, while the
// image size stays 512 = 32 rows of 16 bytes.
void PutInfoHeader(TBytes& Bytes, std::size_t At, std::int32_t Height) {
  PutU32(Bytes, At + 0, 40);
  PutU32(Bytes, At + 4, 32);
  PutU32(Bytes, At + 8, static_cast<std::uint32_t>(Height));
  PutU16(Bytes, At + 12, 1);
  PutU16(Bytes, At + 14, 4);
  PutU32(Bytes, At + 16, 0);
  PutU32(Bytes, At + 20, 512);
  PutU32(Bytes, At + 24, 2835);
  PutU32(Bytes, At + 28, 2835);
  PutU32(Bytes, At + 32, 16);
  PutU32(Bytes, At + 36, 0);
}

void PutPalette(TBytes& Bytes, std::size_t At) {
  for (std::size_t I = 0; I < 16; ++I) {
    Bytes[At + 4 * I + 0] = static_cast<std::uint8_t>(I * 16);        // blue
    Bytes[At + 4 * I + 1] = static_cast<std::uint8_t>(255 - I * 16);  // green
    Bytes[At + 4 * I + 2] = static_cast<std::uint8_t>(I * 7);         // red
    Bytes[At + 4 * I + 3] = static_cast<std::uint8_t>(I + 1);         // reserved
  }
}

}  // namespace

// Low byte first; at() throws when the offset runs past the end.
void PutU16(TBytes& Bytes, std::size_t Offset, std::uint16_t Value) {
  Bytes.at(Offset) = static_cast<std::uint8_t>(Value);
  Bytes.at(Offset + 1) = static_cast<std::uint8_t>(Value >> 8);
}

void PutU32(TBytes& Bytes, std::size_t Offset, std::uint32_t Value) {
  for (std::size_t I = 0; I < 4; ++I) Bytes.at(Offset + I) = static_cast<std::uint8_t>(Value >> (8 * I));
}

std::uint32_t GetU32(const TBytes& Bytes, std::size_t Offset) {
  std::uint32_t Value = 0;
  for (std::size_t I = 0; I < 4; ++I) Value |= static_cast<std::uint32_t>(Bytes.at(Offset + I)) << (8 * I);
  return Value;
}

// 630 = 14 file header + 40 info header + 64 palette + 512 pixels, so pixels start at 118.
TBitmapFile::TBitmapFile() : Bytes(630, 0) {
  Bytes[0] = 'B';
  Bytes[1] = 'M';
  PutU32(Bytes, 2, 630);
  PutU32(Bytes, 10, 118);
  PutInfoHeader(Bytes, InfoAt, 32);
  PutPalette(Bytes, PaletteAt);
}

void TBitmapFile::SetPixel(int X, int Y, std::uint8_t Index) {
  SetNibble(Bytes.at(PixelsAt + PixelByte(X, Y)), X, Index);
}

std::uint8_t TBitmapFile::Pixel(int X, int Y) const { return NibbleOf(Bytes.at(PixelsAt + PixelByte(X, Y)), X); }

TIconFile::TIconFile() : Bytes(766, 0) {
  // The assignment shrinks Bytes to these 22, so the resize must follow before anything is written
  // further on. E8 02 is 744 = 40 + 64 + 512 + 128 of mask.
  Bytes = HexBytes("00 00 01 00 01 00 20 20 10 00 00 00 00 00 E8 02 00 00 16 00 00 00");
  Bytes.resize(766, 0);
  PutInfoHeader(Bytes, InfoAt, 64);
  PutPalette(Bytes, PaletteAt);
}

void TIconFile::SetPixel(int X, int Y, std::uint8_t Index) {
  SetNibble(Bytes.at(PixelsAt + PixelByte(X, Y)), X, Index);
}

std::uint8_t TIconFile::Pixel(int X, int Y) const { return NibbleOf(Bytes.at(PixelsAt + PixelByte(X, Y)), X); }

void TIconFile::SetMasked(int X, int Y, bool Masked) {
  std::uint8_t& Byte = Bytes.at(MaskAt + MaskByte(X, Y));
  Byte = Masked ? static_cast<std::uint8_t>(Byte | MaskBit(X)) : static_cast<std::uint8_t>(Byte & ~MaskBit(X));
}

bool TIconFile::Masked(int X, int Y) const { return (Bytes.at(MaskAt + MaskByte(X, Y)) & MaskBit(X)) != 0; }

TBytes ExpectedIconOf(const TBitmapFile& Bitmap) {
  TIconFile Icon;
  // The BITMAPINFOHEADER and palette travel unchanged but for the height.
  std::memcpy(&Icon.Bytes[TIconFile::InfoAt], &Bitmap.Bytes[TBitmapFile::InfoAt], 40 + 64);
  // Must follow the copy, which brought the bitmap's height of 32.
  PutU32(Icon.Bytes, TIconFile::InfoAt + 8, 64);
  // The second pixel of the bottom row picks the transparent colour: if it is 5, each pixel of
  // index 5 becomes index 0 with its mask bit set.
  const std::uint8_t Reference = Bitmap.Pixel(1, 31);
  for (int Y = 0; Y < 32; ++Y) {
    for (int X = 0; X < 32; ++X) {
      const bool Transparent = Bitmap.Pixel(X, Y) == Reference;
      Icon.SetPixel(X, Y, Transparent ? 0 : Bitmap.Pixel(X, Y));
      Icon.SetMasked(X, Y, Transparent);
    }
  }
  return Icon.Bytes;
}

TBytes ExpectedBitmapOf(const TIconFile& Icon) {
  TBitmapFile Bitmap;
  std::memcpy(&Bitmap.Bytes[TBitmapFile::InfoAt], &Icon.Bytes[TIconFile::InfoAt], 40 + 64);
  PutU32(Bitmap.Bytes, TBitmapFile::InfoAt + 8, 32);
  for (int Y = 0; Y < 32; ++Y) {
    // Masked pixels come out as index 3, whatever index the icon holds there.
    for (int X = 0; X < 32; ++X) Bitmap.SetPixel(X, Y, Icon.Masked(X, Y) ? 3 : Icon.Pixel(X, Y));
  }
  return Bitmap.Bytes;
}

TBytes HexBytes(const char* Hex) {
  TBytes Bytes;
  char* End = nullptr;
  for (const char* Cursor = Hex; *Cursor != '\0'; Cursor = End) {
    const unsigned long Value = std::strtoul(Cursor, &End, 16);
    // Without digits strtoul leaves End at Cursor, as after a trailing space; going on would loop
    // forever.
    if (End == Cursor) break;
    Bytes.push_back(static_cast<std::uint8_t>(Value));
  }
  return Bytes;
}

}  // namespace bmpico
