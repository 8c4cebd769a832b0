// The records of the icon and cursor container, with their sizes on disk.
// They are read and written field by field, little-endian, never by copying
// host structs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tandor {

class ByteReader;
class TStream;

// Largest side of an entry: a record byte of 0 stands for 256.
constexpr int32_t MaxEntrySide = 256;

// The file header's image type: an icon file or a cursor file.
enum class TImageType : uint16_t { Icon = 1, Cursor = 2 };

struct TCursorFileHeader {
  static constexpr size_t Size = 6;
  uint16_t Reserved = 0;
  uint16_t ImageType = 0;
  uint16_t EntryCount = 0;
};

struct TCursorDirEntry {
  static constexpr size_t Size = 16;
  uint8_t Width = 0;
  uint8_t Height = 0;
  uint8_t ColorCount = 0;
  uint8_t Reserved = 0;
  uint16_t HotSpotX = 0;
  uint16_t HotSpotY = 0;
  uint32_t BytesInRes = 0;
  uint32_t ImageOffset = 0;
};

struct BITMAPINFOHEADER {
  static constexpr size_t Size = 40;
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};

// Read a record from exactly Size bytes / write it as exactly Size bytes.
TCursorFileHeader ReadFileHeader(const uint8_t* Bytes);
TCursorDirEntry ReadDirEntry(const uint8_t* Bytes);
BITMAPINFOHEADER ReadBitmapInfoHeader(const uint8_t* Bytes);
void WriteFileHeader(const TCursorFileHeader& Header, uint8_t* Bytes);
void WriteDirEntry(const TCursorDirEntry& Entry, uint8_t* Bytes);
void WriteBitmapInfoHeader(const BITMAPINFOHEADER& Header, uint8_t* Bytes);

}  // namespace tandor
