// One image of a cursor or icon file: its directory record and its image,
// either a bitmap (bitmap header, optional bit-field masks, palette, colour
// bitmap and mask bitmap, kept as stored) or a PNG stream.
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

// Names an entry within its document for the document's whole life, where
// its index changes as entries are inserted, removed or moved. 0 names no
// entry. Ids are 64 bits so that a document never runs out of them.
using TEntryId = uint64_t;

// How a colour is painted: opaque, or through the mask (transparent for
// colour 0, an XOR pixel of the colour otherwise).
enum class TPaintMode { Opaque, Masked };

class TCursorEntry {
public:
  // How the image is stored: a palette bitmap (1 to 8 bits per pixel), a
  // direct-colour bitmap (16, 24 or 32 bits) or a PNG stream.
  enum class TKind { Indexed, Direct, Png };
  // How FromPicture stores a picture.
  enum class TEncoding { Bmp32, Png };

  explicit TCursorEntry(TCursorData* Owner);  // Create

  // Reads the image that Record names for entry number EntryNumber
  // (counted from 1, for messages); the stream's position is left anywhere.
  // An image larger than MaxImageSize bytes is refused with EReadError.
  // Unsupported bit counts raise EBitCountError, an image that does not lie
  // whole inside the stream EReadError, and an image that is not valid
  // EImageError, before anything is allocated for its pixels. On failure
  // the entry is left as it was. The image is what its bitmap header or PNG
  // stream says: the record's width and height bytes are carried as read,
  // and its BytesInRes becomes the image's own size (a bitmap's parts; a
  // PNG stream through its IEND chunk), whatever the record said.
  void LoadImage(TStream& Stream, const TCursorDirEntry& Record, int EntryNumber, int64_t MaxImageSize);
  // After LoadImage with Record: takes the bytes from the image's end to
  // where Record's BytesInRes ends as the entry's own, written back after
  // its image, when they lie inside the stream and the whole stays within
  // MaxImageSize; false, with nothing changed, otherwise. Whether they
  // belong to no other image is the caller's to know.
  bool LoadTrailingBytes(TStream& Stream, const TCursorDirEntry& Record, int64_t MaxImageSize);
  // Sets ImageOffset to Offset and BytesInRes to the image size, advances
  // Offset by that size, writes the 16-byte record.
  void WriteDirEntry(TStream& Stream, int32_t& Offset);
  // The image: the bitmap parts as stored, or the PNG stream (encoded anew
  // only after its pixels changed); then the trailing bytes.
  void WriteImage(TStream& Stream) const;

  TKind Kind() const { return FKind; }
  // The image's own size (bitmap header or PNG header), 1 to 256.
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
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
  // Sets the pixels of Canvas to the entry's display colours (DisplayColor),
  // over at least 32 x 32 pixels: places the entry does not have show as
  // transparent.
  void Draw(IPixelSurface& Canvas) const;

  // Palette colour Index; entries without a palette have the 16 standard
  // colours. An index outside the palette gives black.
  TColor PaletteColor(int32_t Index) const;
  // Number of colours that can be picked: the palette's size, or 16.
  int32_t Colors() const { return FColors; }

  // Paints pixel (X, Y): TPaintMode::Opaque paints colour ColorIndex
  // (PaletteColor) opaque; TPaintMode::Masked paints transparent for colour 0 and an
  // XOR pixel of that colour otherwise, or transparent on entries that
  // cannot hold XOR pixels. Positions and colours the entry does not have
  // are ignored. Returns true when a stored pixel changed.
  bool Paint(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode);
  // Paint without the answer.
  void SetPixel(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode) { Paint(X, Y, ColorIndex, Mode); }
  // Stores a new hotspot in the directory record.
  void SetHotSpot(uint16_t X, uint16_t Y);

  // Every byte that painting can change, as one block (for undo); restoring
  // a block taken from this entry brings its pixels back.
  std::vector<uint8_t> PixelState() const;
  void SetPixelState(const std::vector<uint8_t>& State);

  // A 32-bit entry with alpha (or a PNG stream) holding Picture, 1 to 256
  // pixels a side; the mask is set where alpha is 0. XOR pixels become the
  // inverse of their colour, opaque.
  static std::unique_ptr<TCursorEntry> FromPicture(TCursorData* Owner, const TPicture& Picture, uint16_t HotX,
                                                   uint16_t HotY, TEncoding Encoding = TEncoding::Bmp32);
  // A blank entry of Side x Side pixels (1 to 256), all transparent, hotspot
  // 0, 0: BitCount 1 (black and white), 4 or 8 (the standard colours first),
  // or 32 with alpha.
  static std::unique_ptr<TCursorEntry> Blank(TCursorData* Owner, int32_t Side, uint16_t BitCount);

  // Size in bytes of the image as it is written, trailing bytes included.
  int64_t ImageSize() const;
  static bool IsSupportedBitCount(uint16_t BitCount) {
    return BitCount == 1 || BitCount == 2 || BitCount == 4 || BitCount == 8 || BitCount == 16 || BitCount == 24 ||
           BitCount == 32;
  }

  TCursorData* Owner() const { return FOwner; }
  // Given by the document when it takes the entry in (0 until then).
  TEntryId Id() const { return FId; }
  const TCursorDirEntry& DirEntry() const { return FDirEntry; }
  const BITMAPINFOHEADER& BitmapHeader() const { return FBitmapHeader; }
  const std::vector<uint8_t>& Palette() const { return FPalette; }
  const std::vector<uint8_t>& XorBits() const { return FXorBits; }
  const std::vector<uint8_t>& AndBits() const { return FAndBits; }
  const std::vector<uint8_t>& TrailingBytes() const { return FTrailingBytes; }

private:
  friend class TCursorData;  // gives the id and takes the entry in

  // How the colour of a direct-colour pixel is packed: mask and shift of
  // each channel.
  struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
  };
  void SetChannels();
  void LoadBitmap(const BITMAPINFOHEADER& Header, const TCursorDirEntry& Record, int EntryNumber,
                  int64_t MaxImageSize, TStream& Stream, int64_t ImageOffset);
  const uint8_t* ColorRow(int32_t Y) const;
  const uint8_t* MaskRow(int32_t Y) const;
  uint8_t* ColorRow(int32_t Y);
  uint8_t* MaskRow(int32_t Y);
  TRgba Classify(uint32_t Value, bool Masked, bool& IsXor) const;
  uint32_t ReadColorValue(int32_t X, int32_t Y) const;
  void WriteColorValue(int32_t X, int32_t Y, uint32_t Value);
  bool MaskBit(int32_t X, int32_t Y) const;
  void SetMaskBit(int32_t X, int32_t Y, bool Masked);
  TRgba Unpack(uint32_t Value) const;
  uint32_t Pack(TRgba Color) const;
  bool PaintBitmap(int32_t X, int32_t Y, TRgba Color, uint32_t IndexValue, bool Masked);
  void CountAlpha();
  void EncodeIfStale() const;

  TCursorData* FOwner;
  TEntryId FId = 0;
  TCursorDirEntry FDirEntry;
  TKind FKind = TKind::Indexed;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FColors = 0;

  // Bitmap entries: the parts as stored.
  BITMAPINFOHEADER FBitmapHeader;
  std::vector<uint8_t> FHeaderTail;  // header bytes past 40, and bit-field masks
  std::vector<uint8_t> FPalette;
  std::vector<uint8_t> FXorBits;     // colour rows, bottom row first, each padded to 4 bytes
  std::vector<uint8_t> FAndBits;     // mask rows, the same way
  TChannel FRed, FGreen, FBlue, FAlpha;
  // 32-bit entries: whether alpha decides transparency (some alpha byte was
  // not 0 when read, or the entry was made with alpha), and how many pixels
  // have alpha other than 0.
  bool FAlphaMode = false;
  int64_t FAlphaCount = 0;

  // PNG entries: the stream as stored, and the pixels.
  mutable std::vector<uint8_t> FPng;
  mutable bool FPngStale = false;
  TPicture FPngPixels;

  // The bytes past the image that the record's BytesInRes covered when
  // read (some cursors keep a second mask there), carried as they are.
  std::vector<uint8_t> FTrailingBytes;
};

}  // namespace tandor
