// PNG images: the stream found by its chunks, decoded once, encoded anew
// only after painting.
#include "document/formats/png_image.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "document/formats/records.h"
#include "document/errors.h"
#include "document/formats/png_codec.h"
#include "document/standard_colors.h"
#include "base/streams.h"

namespace tandor {

namespace {
constexpr size_t SamplesPerPixel = 4;  // R, G, B, A
}  // namespace

std::unique_ptr<TPngImage> TPngImage::Read(TStream& Stream, int64_t Offset, int EntryNumber, int64_t MaxImageSize) {
  // The stream ends with its IEND chunk, as a PNG reader stops there; the
  // record's byte count is only a hint of where.
  const auto head = [&Stream, Offset](int64_t At, uint8_t(&Head)[PngChunkHeadSize]) {
    Stream.SetPosition(Offset + At);
    Stream.ReadBuffer(Head, sizeof Head);
  };
  // A record's 32-bit byte count must be able to name the stream.
  const int64_t maxLength = std::min(MaxImageSize, int64_t{std::numeric_limits<uint32_t>::max()});
  const int64_t size = PngStreamLength(head, Stream.Size() - Offset, maxLength, EntryNumber);
  Stream.SetPosition(Offset);
  std::vector<uint8_t> png = Stream.ReadBytes(static_cast<size_t>(size));
  TDecodedPng decoded = DecodePngKeepingDepth(png.data(), png.size(), MaxEntrySide, EntryNumber);
  auto image = std::make_unique<TPngImage>();
  image->FStreamAsRead = png;
  image->FPng = std::move(png);
  image->FPngStale = false;
  image->FPngPixels = std::move(decoded.Picture);
  image->FSamplesAsRead = std::move(decoded.Samples16);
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
  if (!FSamplesAsRead.empty()) {
    // A stream of 16-bit samples stays one: a pixel that still shows what
    // was read keeps its samples exactly, a painted one is widened. When
    // none was painted, the stream as read is written again.
    std::vector<uint16_t> samples(FSamplesAsRead.size());
    bool painted = false;
    for (size_t i = 0; i < FPngPixels.Pixels.size(); ++i) {
      const uint16_t* read = &FSamplesAsRead[i * SamplesPerPixel];
      uint16_t* out = &samples[i * SamplesPerPixel];
      const TRgba pixel = FPngPixels.Pixels[i];
      if (pixel == TRgba{NarrowSample(read[0]), NarrowSample(read[1]), NarrowSample(read[2]), NarrowSample(read[3])}) {
        std::copy(read, read + SamplesPerPixel, out);
        continue;
      }
      painted = true;
      out[0] = WidenSample(pixel.R);
      out[1] = WidenSample(pixel.G);
      out[2] = WidenSample(pixel.B);
      out[3] = WidenSample(pixel.A);
    }
    FPng = painted ? EncodePng16(FPngPixels.Width, FPngPixels.Height, samples) : FStreamAsRead;
    return;
  }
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
