// One image of a cursor or icon file: its directory record, bitmap header,
// palette, colour-index bitmap and mask bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "picture.h"
#include "pixel_surface.h"
#include "records.h"

namespace tandor {

class TCursorData;
class TStream;

class TCursorEntry {
public:
  explicit TCursorEntry(TCursorData* Owner);  // Create

  // Reads the record at the stream's position and the image it names;
  // leaves the stream just after the record.
  void LoadFromStream(TStream& Stream);
  // The same, for entry number EntryNumber (counted from 1, for messages);
  // an image larger than MaxImageSize bytes is refused with EReadError.
  // Bit counts other than 1, 2, 4 and 8 raise EBitCountError, and an image
  // that does not lie whole inside the stream EReadError, before anything
  // is allocated for it. On failure the entry is left as it was.
  void LoadFromStream(TStream& Stream, int EntryNumber, int64_t MaxImageSize);
  // Sets ImageOffset to Offset, advances Offset by the image size, writes
  // the 16-byte record.
  void WriteDirEntry(TStream& Stream, int32_t& Offset);
  // Bitmap header, palette, colour-index bitmap, mask bitmap.
  void WriteImage(TStream& Stream) const;

  // Sets the 32 x 32 pixels of Canvas to the entry's display colours.
  void Draw(IPixelSurface& Canvas) const;
  // Colour of palette entry Index; an index outside the palette gives black.
  TColor PaletteColor(int32_t Index) const;
  // Stores the mask bit and colour index of pixel (X, Y); positions and
  // indices the entry does not have are ignored.
  void SetPixel(int32_t X, int32_t Y, int32_t ColorIndex, int32_t Masked);
  // Stores a new hotspot in the directory record.
  void SetHotSpot(uint16_t X, uint16_t Y);

  // Size in bytes of the image as it is written: bitmap header, palette and
  // both bitmaps (for a loaded entry, the size the size rules give).
  int64_t ImageSize() const;
  // Image size by the size rules for a record's Width and Height and a bit
  // count (palette of 2^BitCount entries).
  static int64_t ImageSizeFor(uint8_t Width, uint8_t Height, uint16_t BitCount);
  static bool IsSupportedBitCount(uint16_t BitCount) {
    return BitCount == 1 || BitCount == 2 || BitCount == 4 || BitCount == 8;
  }

  // --- Every entry kind ---
  // How the image is stored: a palette bitmap (1 to 8 bits per pixel), a
  // direct-colour bitmap (16, 24 or 32 bits) or a PNG stream.
  enum class TKind { Indexed, Direct, Png };
  // How FromPicture stores a picture.
  enum class TEncoding { Bmp32, Png };
  // Painting modes of Paint.
  static constexpr int32_t OpaqueMode = 0;
  static constexpr int32_t MaskedMode = 1;

  TKind Kind() const;
  // The image's own size (bitmap header or PNG header), 1 to 256.
  int32_t Width() const;
  int32_t Height() const;
  // Bits per pixel of the stored image; 32 for PNG streams.
  uint16_t BitCount() const;
  // False for entries whose kind cannot store XOR pixels (32-bit entries
  // with alpha, PNG streams).
  bool CanHoldXor() const;
  // The entry as one RGBA picture with its XOR pixels.
  TPicture Picture() const;
  // One pixel of Picture(); a position outside the image gives a fully
  // transparent pixel.
  TRgba PixelAt(int32_t X, int32_t Y, bool* IsXor = nullptr) const;
  // Paints pixel (X, Y) as the editor does: OpaqueMode paints colour
  // ColorIndex (a palette index, or one of the 16 standard colours for
  // entries without palette) opaque; MaskedMode paints transparent for
  // colour 0 and an XOR pixel of that colour otherwise, or transparent on
  // entries that cannot hold XOR pixels. Returns true when a stored pixel
  // changed.
  bool Paint(int32_t X, int32_t Y, int32_t ColorIndex, int32_t Mode);
  // Every byte that painting can change, as one block (for undo); restoring
  // a block taken from this entry brings its pixels back.
  std::vector<uint8_t> PixelState() const;
  void SetPixelState(const std::vector<uint8_t>& State);

  // A 32-bit entry with alpha (or a PNG stream) holding Picture; the mask
  // is set where alpha is 0. XOR pixels become the inverse of their colour.
  static std::unique_ptr<TCursorEntry> FromPicture(TCursorData* Owner, const TPicture& Picture, uint16_t HotX,
                                                   uint16_t HotY, TEncoding Encoding = TEncoding::Bmp32);
  // A blank entry of Side x Side pixels, all transparent, hotspot 0, 0:
  // BitCount 1, 4 or 8 with the standard colours first in the palette, or
  // 32 with alpha.
  static std::unique_ptr<TCursorEntry> Blank(TCursorData* Owner, int32_t Side, uint16_t BitCount);

  TCursorData* Owner() const { return FOwner; }
  const TCursorDirEntry& DirEntry() const { return FDirEntry; }
  const BITMAPINFOHEADER& BitmapHeader() const { return FBitmapHeader; }
  int32_t Colors() const { return FColors; }  // FColors: 2^biBitCount
  const std::vector<uint8_t>& Palette() const { return FPalette; }
  const std::vector<uint8_t>& XorBits() const { return FXorBits; }
  const std::vector<uint8_t>& AndBits() const { return FAndBits; }

private:
  // Where pixel (X, Y) lives in the two bitmaps; false when the entry does
  // not have that pixel (outside Width x Height or past the arrays).
  struct PixelPlace {
    size_t MaskByte;
    int MaskShift;
    size_t IndexByte;
    int IndexShift;
    uint8_t IndexMask;
  };
  bool Locate(int32_t X, int32_t Y, PixelPlace& Place) const;

  TCursorData* FOwner;
  TCursorDirEntry FDirEntry;
  BITMAPINFOHEADER FBitmapHeader;
  std::vector<uint8_t> FPalette;
  int32_t FColors = 0;
  std::vector<uint8_t> FXorBits;
  std::vector<uint8_t> FAndBits;
};

}  // namespace tandor
