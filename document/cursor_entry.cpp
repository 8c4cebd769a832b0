#include "cursor_entry.h"

#include <algorithm>
#include <limits>

#include "cursor_data.h"
#include "errors.h"
#include "standard_colors.h"
#include "streams.h"

namespace tandor {

TCursorEntry::TCursorEntry(TCursorData* Owner) : FOwner(Owner) {}

int64_t TCursorEntry::ImageSizeFor(uint8_t Width, uint8_t Height, uint16_t BitCount) {
  const int64_t pixels = int64_t{Width} * Height;
  return int64_t{BITMAPINFOHEADER::Size} + 4 * (int64_t{1} << BitCount) + pixels * BitCount / 8 + pixels / 8;
}

int64_t TCursorEntry::ImageSize() const {
  return int64_t{BITMAPINFOHEADER::Size} + static_cast<int64_t>(FPalette.size() + FXorBits.size() + FAndBits.size());
}

void TCursorEntry::LoadFromStream(TStream& Stream) {
  const int number = FOwner ? FOwner->Count() + 1 : 1;
  LoadFromStream(Stream, number, std::numeric_limits<int64_t>::max());
}

void TCursorEntry::LoadFromStream(TStream& Stream, int EntryNumber, int64_t MaxImageSize) {
  uint8_t record[TCursorDirEntry::Size];
  Stream.ReadBuffer(record, sizeof record);
  const TCursorDirEntry dirEntry = ReadDirEntry(record);
  const int64_t afterRecord = Stream.Position();

  // Offsets of 2^31 and above are no valid stream position.
  if (dirEntry.ImageOffset > uint32_t{std::numeric_limits<int32_t>::max()}) throw EReadError();
  Stream.SetPosition(dirEntry.ImageOffset);
  uint8_t header[BITMAPINFOHEADER::Size];
  Stream.ReadBuffer(header, sizeof header);
  const BITMAPINFOHEADER bitmapHeader = ReadBitmapInfoHeader(header);
  const uint16_t bits = bitmapHeader.biBitCount;
  if (!IsSupportedBitCount(bits)) throw EBitCountError(EntryNumber, bits);

  // The whole image must be there before anything is allocated for it.
  const int64_t imageSize = ImageSizeFor(dirEntry.Width, dirEntry.Height, bits);
  const int64_t remaining = Stream.Size() - Stream.Position();
  if (imageSize > MaxImageSize || imageSize - int64_t{BITMAPINFOHEADER::Size} > remaining) throw EReadError();

  const int32_t colors = int32_t{1} << bits;
  const size_t pixels = size_t{dirEntry.Width} * dirEntry.Height;
  std::vector<uint8_t> palette(static_cast<size_t>(colors) * 4);
  std::vector<uint8_t> xorBits(pixels * bits / 8);
  std::vector<uint8_t> andBits(pixels / 8);
  Stream.ReadBuffer(palette.data(), palette.size());
  Stream.ReadBuffer(xorBits.data(), xorBits.size());
  Stream.ReadBuffer(andBits.data(), andBits.size());
  Stream.SetPosition(afterRecord);

  FDirEntry = dirEntry;
  FBitmapHeader = bitmapHeader;
  FColors = colors;
  FPalette = std::move(palette);
  FXorBits = std::move(xorBits);
  FAndBits = std::move(andBits);
}

void TCursorEntry::WriteDirEntry(TStream& Stream, int32_t& Offset) {
  const int64_t next = int64_t{Offset} + ImageSize();
  // A file whose images run past 2^31 - 1 cannot be addressed.
  if (Offset < 0 || next > std::numeric_limits<int32_t>::max()) throw EWriteError();
  FDirEntry.ImageOffset = static_cast<uint32_t>(Offset);
  Offset = static_cast<int32_t>(next);
  uint8_t record[TCursorDirEntry::Size];
  tandor::WriteDirEntry(FDirEntry, record);
  Stream.WriteBuffer(record, sizeof record);
}

void TCursorEntry::WriteImage(TStream& Stream) const {
  uint8_t header[BITMAPINFOHEADER::Size];
  WriteBitmapInfoHeader(FBitmapHeader, header);
  Stream.WriteBuffer(header, sizeof header);
  Stream.WriteBuffer(FPalette.data(), FPalette.size());
  Stream.WriteBuffer(FXorBits.data(), FXorBits.size());
  Stream.WriteBuffer(FAndBits.data(), FAndBits.size());
}

bool TCursorEntry::Locate(int32_t X, int32_t Y, PixelPlace& Place) const {
  const uint16_t bits = FBitmapHeader.biBitCount;
  if (!IsSupportedBitCount(bits)) return false;
  const int32_t width = FDirEntry.Width;
  const int32_t height = FDirEntry.Height;
  if (X < 0 || Y < 0 || X >= width || Y >= height) return false;
  const size_t p = static_cast<size_t>(height - 1 - Y) * width + X;
  const size_t q = p * bits;
  Place.MaskByte = p / 8;
  Place.MaskShift = 7 - static_cast<int>(p % 8);
  Place.IndexByte = q / 8;
  Place.IndexShift = 8 - bits - static_cast<int>(q % 8);
  Place.IndexMask = static_cast<uint8_t>((1u << bits) - 1);
  return Place.MaskByte < FAndBits.size() && Place.IndexByte < FXorBits.size();
}

void TCursorEntry::Draw(IPixelSurface& Canvas) const {
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      PixelPlace place;
      TColor color = TransparentColor;
      if (Locate(x, y, place)) {
        const bool masked = (FAndBits[place.MaskByte] >> place.MaskShift) & 1;
        const int32_t index = (FXorBits[place.IndexByte] >> place.IndexShift) & place.IndexMask;
        if (masked)
          color = index == 0 ? TransparentColor : InvertColor;
        else
          color = PaletteColor(index);
      }
      Canvas.SetPixelColor(x, y, color);
    }
  }
}

TColor TCursorEntry::PaletteColor(int32_t Index) const {
  if (Index < 0 || static_cast<size_t>(Index) >= FPalette.size() / 4) return TColor{0, 0, 0};
  const uint8_t* quad = FPalette.data() + static_cast<size_t>(Index) * 4;
  return TColor{quad[2], quad[1], quad[0]};
}

void TCursorEntry::SetPixel(int32_t X, int32_t Y, int32_t ColorIndex, int32_t Masked) {
  PixelPlace place;
  if (!Locate(X, Y, place) || ColorIndex < 0 || ColorIndex > place.IndexMask) return;
  const uint8_t maskBit = static_cast<uint8_t>(1u << place.MaskShift);
  if (Masked != 0)
    FAndBits[place.MaskByte] |= maskBit;
  else
    FAndBits[place.MaskByte] &= static_cast<uint8_t>(~maskBit);
  uint8_t& indexByte = FXorBits[place.IndexByte];
  indexByte = static_cast<uint8_t>((indexByte & ~(place.IndexMask << place.IndexShift)) | (ColorIndex << place.IndexShift));
}

void TCursorEntry::SetHotSpot(uint16_t X, uint16_t Y) {
  FDirEntry.HotSpotX = X;
  FDirEntry.HotSpotY = Y;
}

}  // namespace tandor

// Interim implementations on the indexed layout; the full set of entry kinds
// replaces them.
namespace tandor {

TCursorEntry::TKind TCursorEntry::Kind() const { return TKind::Indexed; }
int32_t TCursorEntry::Width() const { return FDirEntry.Width; }
int32_t TCursorEntry::Height() const { return FDirEntry.Height; }
uint16_t TCursorEntry::BitCount() const { return FBitmapHeader.biBitCount; }
bool TCursorEntry::CanHoldXor() const { return true; }

TRgba TCursorEntry::PixelAt(int32_t X, int32_t Y, bool* IsXor) const {
  if (IsXor) *IsXor = false;
  PixelPlace place;
  if (!Locate(X, Y, place)) return TRgba{};
  const bool masked = (FAndBits[place.MaskByte] >> place.MaskShift) & 1;
  const int32_t index = (FXorBits[place.IndexByte] >> place.IndexShift) & place.IndexMask;
  if (masked && index == 0) return TRgba{};
  const TColor c = PaletteColor(index);
  if (masked && IsXor) *IsXor = true;
  return TRgba{c.R, c.G, c.B, 255};
}

TPicture TCursorEntry::Picture() const {
  TPicture picture(Width(), Height());
  for (int32_t y = 0; y < picture.Height; ++y)
    for (int32_t x = 0; x < picture.Width; ++x) {
      bool isXor = false;
      picture.At(x, y) = PixelAt(x, y, &isXor);
      picture.Xor[picture.IndexOf(x, y)] = isXor;
    }
  return picture;
}

bool TCursorEntry::Paint(int32_t X, int32_t Y, int32_t ColorIndex, int32_t Mode) {
  const std::vector<uint8_t> before = PixelState();
  SetPixel(X, Y, Mode == MaskedMode ? ColorIndex : ColorIndex, Mode);
  return PixelState() != before;
}

std::vector<uint8_t> TCursorEntry::PixelState() const {
  std::vector<uint8_t> state(FXorBits);
  state.insert(state.end(), FAndBits.begin(), FAndBits.end());
  return state;
}

void TCursorEntry::SetPixelState(const std::vector<uint8_t>& State) {
  if (State.size() != FXorBits.size() + FAndBits.size()) throw EListError();
  std::copy(State.begin(), State.begin() + static_cast<std::ptrdiff_t>(FXorBits.size()), FXorBits.begin());
  std::copy(State.begin() + static_cast<std::ptrdiff_t>(FXorBits.size()), State.end(), FAndBits.begin());
}

std::unique_ptr<TCursorEntry> TCursorEntry::FromPicture(TCursorData*, const TPicture&, uint16_t, uint16_t, TEncoding) {
  throw Exception("32-bit entries are not available yet");
}

std::unique_ptr<TCursorEntry> TCursorEntry::Blank(TCursorData* Owner, int32_t Side, uint16_t BitCount) {
  if (Side != 32 || !IsSupportedBitCount(BitCount)) throw Exception("only 32 x 32 indexed blanks yet");
  auto entry = std::make_unique<TCursorEntry>(Owner);
  entry->FDirEntry.Width = 32;
  entry->FDirEntry.Height = 32;
  entry->FColors = 1 << BitCount;
  entry->FDirEntry.ColorCount = static_cast<uint8_t>(BitCount >= 8 ? 0 : entry->FColors);
  entry->FBitmapHeader.biSize = 40;
  entry->FBitmapHeader.biWidth = 32;
  entry->FBitmapHeader.biHeight = 64;
  entry->FBitmapHeader.biPlanes = 1;
  entry->FBitmapHeader.biBitCount = BitCount;
  entry->FPalette.assign(static_cast<size_t>(entry->FColors) * 4, 0);
  for (int i = 0; i < entry->FColors && i < 16; ++i) {
    entry->FPalette[i * 4 + 0] = StandardColors[i].B;
    entry->FPalette[i * 4 + 1] = StandardColors[i].G;
    entry->FPalette[i * 4 + 2] = StandardColors[i].R;
  }
  entry->FXorBits.assign(32 * 32 * BitCount / 8, 0);
  entry->FAndBits.assign(32 * 32 / 8, 0xFF);
  entry->FDirEntry.BytesInRes = static_cast<uint32_t>(entry->ImageSize());
  return entry;
}

}  // namespace tandor
