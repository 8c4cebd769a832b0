// The entry: what every kind of stored image shares.
#include "document/cursor_entry.h"

#include <algorithm>
#include <string>

#include "document/bitmap_layout.h"
#include "document/formats/bmp_image.h"
#include "document/errors.h"
#include "document/formats/png_image.h"

namespace tandor {

// Starts with a BMP image so that FImage is not null before a real one arrives; the methods below
// call through it without a check.
TCursorEntry::TCursorEntry(TCursorData* Owner) : FOwner(Owner), FImage(std::make_unique<TBmpImage>()) {}

int64_t TCursorEntry::ImageSize() const { return FImage->ImageSize() + static_cast<int64_t>(FTrailingBytes.size()); }

// Trailing bytes belong to the image they were read with, so they are dropped here;
// SetTrailingBytes must come after this call. BytesInRes is set after the record is copied, or the
// copy would overwrite it with the size the record states.
void TCursorEntry::SetImage(const TCursorDirEntry& Record, std::unique_ptr<IEntryImage> Image) {
  FImage = std::move(Image);
  FTrailingBytes.clear();
  FDirEntry = Record;
  FDirEntry.BytesInRes = static_cast<uint32_t>(FImage->ImageSize());
}

void TCursorEntry::SetTrailingBytes(std::vector<uint8_t> Bytes) {
  FTrailingBytes = std::move(Bytes);
  FDirEntry.BytesInRes = static_cast<uint32_t>(ImageSize());
}

// The size is taken anew with the offset, so the record describes the image and its trailing bytes
// as they are at this call.
void TCursorEntry::SetImagePlace(uint32_t Offset) {
  FDirEntry.BytesInRes = static_cast<uint32_t>(ImageSize());
  FDirEntry.ImageOffset = Offset;
}

// Outside the image the result is a default colour and not XOR. IsXor may be null when the caller
// needs only the colour.
TRgba TCursorEntry::PixelAt(int32_t X, int32_t Y, bool* IsXor) const {
  bool isXor = false;
  TRgba color;
  if (X >= 0 && Y >= 0 && X < Width() && Y < Height()) color = FImage->PixelAt(X, Y, isXor);
  if (IsXor) *IsXor = isXor;
  return color;
}

bool TCursorEntry::Paint(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode) {
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return false;
  return FImage->Paint(X, Y, ColorIndex, Mode);
}

// FId and FOwner are not swapped: each entry keeps its identity and its place in the document, so
// commands that name it by id still find it, now with the other content.
void TCursorEntry::SwapContent(TCursorEntry& Other) {
  std::swap(FDirEntry, Other.FDirEntry);
  std::swap(FImage, Other.FImage);
  std::swap(FTrailingBytes, Other.FTrailingBytes);
}

bool TCursorEntry::Store(int32_t X, int32_t Y, TPixelValue Value) {
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return false;
  return FImage->Store(X, Y, Value);
}

void TCursorEntry::SetHotSpot(uint16_t X, uint16_t Y) {
  FDirEntry.HotSpotX = X;
  FDirEntry.HotSpotY = Y;
}

namespace {

// Runs before any pixels are allocated.
void CheckSide(int32_t Width, int32_t Height) {
  if (Width < 1 || Height < 1 || Width > MaxEntrySide || Height > MaxEntrySide)
    throw Exception("An entry of " + std::to_string(Width) + " x " + std::to_string(Height) +
                    " pixels cannot be made; sides of 1 to 256 are supported");
}

}  // namespace

// The record is filled from the image before the image is moved into the entry, since Image is
// null afterwards. For ColorCount, 4 bits give 1 << 4 = 16, while 8 bits would give 256, which
// does not fit the byte, and so store 0.
std::unique_ptr<TCursorEntry> TCursorEntry::WithImage(TCursorData* Owner, std::unique_ptr<IEntryImage> Image,
                                                      uint16_t HotX, uint16_t HotY) {
  auto entry = std::make_unique<TCursorEntry>(Owner);
  TCursorDirEntry& record = entry->FDirEntry;
  record.Width = RecordByteOfSide(Image->Width());
  record.Height = RecordByteOfSide(Image->Height());
  // Palettes of fewer than 256 colours give their count; others 0.
  record.ColorCount = Image->BitCount() < 8 ? static_cast<uint8_t>(1u << Image->BitCount()) : 0;
  record.HotSpotX = HotX;
  record.HotSpotY = HotY;
  record.BytesInRes = static_cast<uint32_t>(Image->ImageSize());
  entry->FImage = std::move(Image);
  return entry;
}

std::unique_ptr<TCursorEntry> TCursorEntry::FromPicture(TCursorData* Owner, const TPicture& Picture, uint16_t HotX,
                                                        uint16_t HotY, TEncoding Encoding) {
  CheckSide(Picture.Width, Picture.Height);
  // An XOR pixel has no RGBA equivalent (XorReplacement). Fully
  // transparent pixels are stored as 0 in every channel.
  TPicture pixels(Picture.Width, Picture.Height);
  for (int32_t y = 0; y < Picture.Height; ++y)
    for (int32_t x = 0; x < Picture.Width; ++x) {
      const TRgba c = Picture.At(x, y);
      // The XOR test comes first, so an XOR pixel gets its replacement whatever its alpha. An
      // ordinary pixel of red 255 and alpha 0 loses its red. The result goes into a separate
      // picture, leaving the caller's unchanged.
      pixels.At(x, y) = Picture.IsXor(x, y) ? XorReplacement(c) : c.A == 0 ? TRgba{} : c;
    }
  if (Encoding == TEncoding::Png) return WithImage(Owner, TPngImage::FromPicture(std::move(pixels)), HotX, HotY);
  return WithImage(Owner, TBmpImage::FromPicture(pixels), HotX, HotY);
}

std::unique_ptr<TCursorEntry> TCursorEntry::Blank(TCursorData* Owner, int32_t Side, uint16_t BitCount) {
  // Needed here although FromPicture checks too: the other bit counts do not pass through it, and
  // for 32 bits the TPicture is built before FromPicture runs.
  CheckSide(Side, Side);
  if (BitCount == 32) return FromPicture(Owner, TPicture(Side, Side), 0, 0);
  return WithImage(Owner, TBmpImage::Blank(Side, BitCount), 0, 0);
}

}  // namespace tandor
