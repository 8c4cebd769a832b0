// PNG images: the stream found by its chunks, decoded once, encoded anew
// only after painting.
#include "png_image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "records.h"
#include "errors.h"
#include "png_codec.h"
#include "standard_colors.h"
#include "base/streams.h"

namespace tandor {

namespace {

// A PNG stream is its signature and chunks, each a 4-byte big-endian data
// length (at most 2^31 - 1), a 4-byte type, the data and a 4-byte CRC; the
// IEND chunk ends it (PNG standard, ISO/IEC 15948, sections 5.2 to 5.6).
constexpr int64_t PngChunkHeadSize = 8;
constexpr int64_t PngChunkCrcSize = 4;
constexpr uint32_t PngMaxChunkLength = 0x7FFFFFFFu;
constexpr uint8_t PngEndType[4] = {'I', 'E', 'N', 'D'};

// The length of the PNG stream at Offset, signature to IEND, found by
// walking its chunks; the image's own bytes, whatever its record says. A
// stream longer than MaxImageSize raises EReadError, one with no IEND before
// the end of the stream EImageError.
int64_t PngStreamLength(TStream& Stream, int64_t Offset, int EntryNumber, int64_t MaxImageSize) {
  const int64_t available = Stream.Size() - Offset;
  int64_t length = sizeof PngSignature;
  for (;;) {
    if (available - length < PngChunkHeadSize + PngChunkCrcSize)
      throw EImageError(EntryNumber, "its PNG stream runs past the end of the file");
    uint8_t head[PngChunkHeadSize];
    Stream.SetPosition(Offset + length);
    Stream.ReadBuffer(head, sizeof head);
    const uint32_t dataLength = uint32_t{head[0]} << 24 | uint32_t{head[1]} << 16 | uint32_t{head[2]} << 8 | head[3];
    if (dataLength > PngMaxChunkLength)
      throw EImageError(EntryNumber, "its PNG stream is damaged (a chunk of " + std::to_string(dataLength) + " bytes)");
    // At most 2^31 + 11 is added to a length below the stream's size: no
    // overflow in 64 bits.
    length += PngChunkHeadSize + dataLength + PngChunkCrcSize;
    if (length > available) throw EImageError(EntryNumber, "its PNG stream runs past the end of the file");
    // A record's 32-bit byte count must be able to name the stream.
    if (length > MaxImageSize || length > int64_t{std::numeric_limits<uint32_t>::max()}) throw EReadError();
    if (std::memcmp(head + 4, PngEndType, sizeof PngEndType) == 0) return length;
  }
}

}  // namespace

std::unique_ptr<TPngImage> TPngImage::Read(TStream& Stream, int64_t Offset, int EntryNumber, int64_t MaxImageSize) {
  // The stream ends with its IEND chunk, as a PNG reader stops there; the
  // record's byte count is only a hint of where.
  const int64_t size = PngStreamLength(Stream, Offset, EntryNumber, MaxImageSize);
  Stream.SetPosition(Offset);
  std::vector<uint8_t> png = Stream.ReadBytes(static_cast<size_t>(size));
  TPicture pixels = DecodePng(png.data(), png.size(), MaxEntrySide, EntryNumber);
  auto image = std::make_unique<TPngImage>();
  image->FStreamAsRead = png;
  image->FPng = std::move(png);
  image->FPngStale = false;
  image->FPngPixels = std::move(pixels);
  return image;
}

std::unique_ptr<TPngImage> TPngImage::FromPicture(TPicture Picture) {
  auto image = std::make_unique<TPngImage>();
  image->FPngPixels = std::move(Picture);
  image->FPngStale = true;
  image->EncodeIfStale();
  return image;
}

int32_t TPngImage::Colors() const { return StandardColorCount; }

TColor TPngImage::PaletteColor(int32_t Index) const { return StandardColor(Index); }

TRgba TPngImage::PixelAt(int32_t X, int32_t Y, bool& IsXor) const {
  IsXor = false;
  return FPngPixels.At(X, Y);
}

TPicture TPngImage::Picture() const {
  TPicture picture(FPngPixels.Width, FPngPixels.Height);
  picture.Pixels = FPngPixels.Pixels;
  return picture;
}

namespace {

constexpr uint32_t PackRgba(TRgba C) {
  return uint32_t{C.R} | uint32_t{C.G} << 8 | uint32_t{C.B} << 16 | uint32_t{C.A} << 24;
}
constexpr TRgba UnpackRgba(uint32_t V) {
  return TRgba{static_cast<uint8_t>(V), static_cast<uint8_t>(V >> 8), static_cast<uint8_t>(V >> 16),
               static_cast<uint8_t>(V >> 24)};
}

}  // namespace

bool TPngImage::Paint(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode) {
  if (ColorIndex < 0 || ColorIndex >= StandardColorCount) return false;
  const TColor c = StandardColors[ColorIndex];
  return Store(X, Y, ValueFor(TRgba{c.R, c.G, c.B, 255}, Mode));
}

TPixelValue TPngImage::ValueFor(TRgba Color, TPaintMode Mode) const {
  // XOR pixels cannot be stored: a masked colour paints transparent, and a
  // transparent pixel is 0 in every channel, as FromPicture stores it.
  if (Mode == TPaintMode::Masked || Color.A == 0) return TPixelValue{};
  return TPixelValue{PackRgba(Color), false};
}

TPixelValue TPngImage::ValueAt(int32_t X, int32_t Y) const { return TPixelValue{PackRgba(FPngPixels.At(X, Y)), false}; }

std::vector<TPixelValue> TPngImage::Values() const {
  std::vector<TPixelValue> values(FPngPixels.Pixels.size());
  for (size_t i = 0; i < values.size(); ++i) values[i] = TPixelValue{PackRgba(FPngPixels.Pixels[i]), false};
  return values;
}

bool TPngImage::Store(int32_t X, int32_t Y, TPixelValue Value) {
  const TRgba color = UnpackRgba(Value.Color);
  TRgba& pixel = FPngPixels.At(X, Y);
  if (pixel == color) return false;
  pixel = color;
  FPngStale = true;
  return true;
}

bool TPngImage::StoreAll(const std::vector<TPixelValue>& Values) {
  if (Values.size() != FPngPixels.Pixels.size()) throw EListError();
  bool changed = false;
  for (size_t i = 0; i < Values.size(); ++i) {
    const TRgba color = UnpackRgba(Values[i].Color);
    if (FPngPixels.Pixels[i] == color) continue;
    FPngPixels.Pixels[i] = color;
    changed = true;
  }
  FPngStale = FPngStale || changed;
  return changed;
}

std::vector<uint8_t> TPngImage::PixelState() const {
  const auto* bytes = reinterpret_cast<const uint8_t*>(FPngPixels.Pixels.data());
  return std::vector<uint8_t>(bytes, bytes + FPngPixels.Pixels.size() * sizeof(TRgba));
}

void TPngImage::SetPixelState(const std::vector<uint8_t>& State) {
  if (State.size() != FPngPixels.Pixels.size() * sizeof(TRgba)) throw EListError();
  std::copy(State.begin(), State.end(), reinterpret_cast<uint8_t*>(FPngPixels.Pixels.data()));
  FPngStale = true;
}

void TPngImage::EncodeIfStale() const {
  if (!FPngStale) return;
  FPngStale = false;
  // Pixels painted and then undone are the stream's own again: the stream
  // as read is written again byte for byte rather than encoded anew. It was
  // decoded once already, so it decodes again.
  if (!FStreamAsRead.empty()) {
    const TPicture read = DecodePng(FStreamAsRead.data(), FStreamAsRead.size(), MaxEntrySide, 0);
    if (read.Width == FPngPixels.Width && read.Height == FPngPixels.Height && read.Pixels == FPngPixels.Pixels) {
      FPng = FStreamAsRead;
      return;
    }
  }
  FPng = EncodePng(FPngPixels);
}

int64_t TPngImage::ImageSize() const {
  EncodeIfStale();
  return static_cast<int64_t>(FPng.size());
}

void TPngImage::Write(TStream& Stream) const {
  EncodeIfStale();
  Stream.WriteBuffer(FPng.data(), FPng.size());
}

}  // namespace tandor
