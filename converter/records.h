// The records of the two file kinds the converter reads and writes: a
// 630-byte 32x32 16-colour bitmap and a 766-byte icon holding one such image.
// All numbers are little-endian; the records have no gaps.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace bmpico {

// BITMAPFILEHEADER, 14 bytes, at the start of a bitmap file.
namespace BitmapFileField {
constexpr std::size_t Signature = 0;     // "BM"
constexpr std::size_t FileSize = 2;      // 4 bytes
constexpr std::size_t Reserved1 = 6;     // 2 bytes
constexpr std::size_t Reserved2 = 8;     // 2 bytes
constexpr std::size_t PixelOffset = 10;  // 4 bytes
constexpr std::size_t Size = 14;
}  // namespace BitmapFileField

// BITMAPINFOHEADER, 40 bytes; offsets within the record.
namespace InfoHeaderField {
constexpr std::size_t biSize = 0;
constexpr std::size_t biWidth = 4;
constexpr std::size_t biHeight = 8;
constexpr std::size_t biPlanes = 12;
constexpr std::size_t biBitCount = 14;
constexpr std::size_t biCompression = 16;
constexpr std::size_t Size = 40;
}  // namespace InfoHeaderField

// The icon file header, 6 bytes.
struct TCursorFileHeader {
  std::uint16_t Reserved = 0;
  std::uint16_t ImageType = 0;
  std::uint16_t EntryCount = 0;
};

// One icon directory record, 16 bytes.
struct TCursorDirEntry {
  std::uint8_t Width = 0;
  std::uint8_t Height = 0;
  std::uint8_t ColorCount = 0;
  std::uint8_t Reserved = 0;
  std::uint16_t HotSpotX = 0;
  std::uint16_t HotSpotY = 0;
  std::uint32_t BytesInRes = 0;
  std::uint32_t ImageOffset = 0;
};

constexpr std::size_t CursorFileHeaderSize = 6;
constexpr std::size_t CursorDirEntrySize = 16;

// Sizes of the image parts of a 32x32 entry at 4 bits per pixel.
constexpr std::size_t ImageSide = 32;
constexpr std::size_t PaletteSize = 16 * 4;
constexpr std::size_t PixelBitsSize = ImageSide * ImageSide * 4 / 8;
constexpr std::size_t MaskBitsSize = ImageSide * ImageSide / 8;
constexpr std::size_t IconImageSize = InfoHeaderField::Size + PaletteSize + PixelBitsSize + MaskBitsSize;

constexpr std::size_t IconHeaderSize = CursorFileHeaderSize + CursorDirEntrySize;
constexpr std::size_t BitmapHeaderSize = BitmapFileField::Size + InfoHeaderField::Size + PaletteSize;

// The two file sizes that select a conversion.
constexpr std::int64_t BitmapFileSize = BitmapHeaderSize + PixelBitsSize;
constexpr std::int64_t IconFileSize = IconHeaderSize + IconImageSize;
static_assert(BitmapFileSize == 630 && IconFileSize == 766, "file sizes of the two kinds");

// The icon header records as bytes 0..21 of an icon file, and back.
void StoreIconHeader(std::array<std::uint8_t, IconHeaderSize>& Buffer, const TCursorFileHeader& Header,
                     const TCursorDirEntry& Entry);
TCursorFileHeader LoadCursorFileHeader(const std::array<std::uint8_t, IconHeaderSize>& Buffer);

}  // namespace bmpico
