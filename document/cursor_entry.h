// One image of a cursor or icon file: its directory record, carried as
// read, its stored image (IEntryImage: a bitmap or a PNG stream) and the
// bytes past the image that the record's BytesInRes covered.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/entry_image.h"
#include "document/picture.h"
#include "base/pixel_surface.h"
#include "document/formats/records.h"

namespace tandor {

class TCursorData;
class TStream;

// Names an entry within its document for the document's whole life, where
// its index changes as entries are inserted, removed or moved. 0 names no
// entry. Ids are 64 bits so that a document never runs out of them.
using TEntryId = uint64_t;

class TCursorEntry {
public:
  // How FromPicture stores a picture.
  enum class TEncoding { Bmp32, Png };

  // An entry with no pixels (an empty bitmap) until SetImage.
  explicit TCursorEntry(TCursorData* Owner);  // Create
  // A copy would keep the entry's id, so that two entries shared one; a
  // moved-from entry would have no image. Entries live behind unique_ptr.
  TCursorEntry(const TCursorEntry&) = delete;
  TCursorEntry& operator=(const TCursorEntry&) = delete;

  // Takes Image as the entry's, with Record as read: its width and height
  // bytes are carried as they are, and its BytesInRes becomes the image's
  // own size; trailing bytes are dropped.
  void SetImage(const TCursorDirEntry& Record, std::unique_ptr<IEntryImage> Image);
  // Takes Bytes as the bytes written after the image (BytesInRes covers
  // them).
  void SetTrailingBytes(std::vector<uint8_t> Bytes);
  // Records that the image is written at Offset: ImageOffset becomes Offset
  // and BytesInRes the image size.
  void SetImagePlace(uint32_t Offset);

  TImageKind Kind() const { return FImage->Kind(); }
  // The image's own size (bitmap header or PNG header), 1 to 256.
  int32_t Width() const { return FImage->Width(); }
  int32_t Height() const { return FImage->Height(); }
  // Bits per pixel of the stored image; 32 for PNG streams.
  uint16_t BitCount() const { return FImage->BitCount(); }
  // False for entries whose kind cannot store XOR pixels (32-bit entries
  // with alpha, PNG streams).
  bool CanHoldXor() const { return FImage->CanHoldXor(); }

  // The entry as one RGBA picture with its XOR pixels.
  TPicture Picture() const { return FImage->Picture(); }
  // One pixel of Picture(); a position outside the image gives a fully
  // transparent pixel.
  TRgba PixelAt(int32_t X, int32_t Y, bool* IsXor = nullptr) const;

  // Palette colour Index; entries without a palette have the 16 standard
  // colours. An index outside the palette gives black.
  TColor PaletteColor(int32_t Index) const { return FImage->PaletteColor(Index); }
  // Number of colours that can be picked: the palette's size, or 16.
  int32_t Colors() const { return FImage->Colors(); }

  // Paints pixel (X, Y): TPaintMode::Opaque paints colour ColorIndex
  // (PaletteColor) opaque; TPaintMode::Masked paints transparent for colour
  // 0 and an XOR pixel of that colour otherwise, or transparent on entries
  // that cannot hold XOR pixels. Positions and colours the entry does not
  // have are ignored. Returns true when a stored pixel changed.
  bool Paint(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode);
  // Paint without the answer.
  void SetPixel(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode) { Paint(X, Y, ColorIndex, Mode); }
  // The stored value that paints Color (straight RGBA) in Mode: the colour
  // rules of the entry's kind (IEntryImage::ValueFor).
  TPixelValue ValueFor(TRgba Color, TPaintMode Mode) const { return FImage->ValueFor(Color, Mode); }
  // Every pixel's stored value, rows top first.
  std::vector<TPixelValue> Values() const { return FImage->Values(); }
  // Stores Value at pixel (X, Y); positions outside the entry are ignored.
  // True when a stored pixel changed.
  bool Store(int32_t X, int32_t Y, TPixelValue Value);
  // Stores every pixel's value (Width x Height, rows top first; EListError
  // otherwise). True when a stored pixel changed.
  bool StoreAll(const std::vector<TPixelValue>& Values) { return FImage->StoreAll(Values); }
  // Sets palette colour Index of a palette entry; other entries and
  // indexes outside the palette are left as they are. True when it changed.
  bool SetPaletteColor(int32_t Index, TColor Color) { return FImage->SetPaletteColor(Index, Color); }

  // Stores a new hotspot in the directory record.
  void SetHotSpot(uint16_t X, uint16_t Y);

  // Every byte that painting can change, as one block (for undo); restoring
  // a block taken from this entry brings its pixels back.
  std::vector<uint8_t> PixelState() const { return FImage->PixelState(); }
  void SetPixelState(const std::vector<uint8_t>& State) { FImage->SetPixelState(State); }

  // A 32-bit entry with alpha (or a PNG stream) holding Picture, 1 to 256
  // pixels a side; the mask is set where alpha is 0. XOR pixels become the
  // inverse of their colour, opaque.
  static std::unique_ptr<TCursorEntry> FromPicture(TCursorData* Owner, const TPicture& Picture, uint16_t HotX,
                                                   uint16_t HotY, TEncoding Encoding = TEncoding::Bmp32);
  // A blank entry of Side x Side pixels (1 to 256), all transparent, hotspot
  // 0, 0: BitCount 1 (black and white), 4 or 8 (the standard colours first),
  // or 32 with alpha.
  static std::unique_ptr<TCursorEntry> Blank(TCursorData* Owner, int32_t Side, uint16_t BitCount);
  // An entry holding Image (not null) with hotspot HotX, HotY.
  static std::unique_ptr<TCursorEntry> FromImage(TCursorData* Owner, std::unique_ptr<IEntryImage> Image, uint16_t HotX,
                                                 uint16_t HotY) {
    return WithImage(Owner, std::move(Image), HotX, HotY);
  }

  // Exchanges record, image and trailing bytes with Other; ids and owners
  // stay. An entry's image is replaced (and put back on undo) this way.
  void SwapContent(TCursorEntry& Other);

  // Size in bytes of the image as it is written, trailing bytes included.
  int64_t ImageSize() const;

  TCursorData* Owner() const { return FOwner; }
  // Given by the document when it takes the entry in (0 until then).
  TEntryId Id() const { return FId; }
  const TCursorDirEntry& DirEntry() const { return FDirEntry; }
  const IEntryImage& Image() const { return *FImage; }
  const std::vector<uint8_t>& TrailingBytes() const { return FTrailingBytes; }

private:
  friend class TCursorData;  // gives the id and takes the entry in

  static std::unique_ptr<TCursorEntry> WithImage(TCursorData* Owner, std::unique_ptr<IEntryImage> Image, uint16_t HotX,
                                                 uint16_t HotY);

  TCursorData* FOwner;
  TEntryId FId = 0;
  TCursorDirEntry FDirEntry;
  std::unique_ptr<IEntryImage> FImage;  // never null

  // The bytes past the image that the record's BytesInRes covered when
  // read (some cursors keep a second mask there), carried as they are.
  std::vector<uint8_t> FTrailingBytes;
};

}  // namespace tandor
