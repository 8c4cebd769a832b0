// libFuzzer target for the reader of every PNG from outside (Import PNG, the
// clipboard, xcursorgen frames, PNG entries): whatever the stream, the heap
// it takes stays within a bound set by the sides its header declares and
// its own size, and what it decodes to encodes and decodes back unchanged,
// at 8 bits and, for 16-bit samples, at 16.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "document/errors.h"
#include "document/formats/png_codec.h"
#include "document/formats/records.h"
#include "tests/fixtures/allocation_meter.h"

using namespace tandor;
using tandor::fixtures::TAllocationMeter;

namespace {

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "import PNG fuzzer: %s\n", What);
  std::abort();
}

// Per declared pixel: the 8-bit picture (4 bytes) and its XOR flags (1),
// the 16-bit samples (8) and their rows as read.
constexpr size_t BytesPerDeclaredPixel = 4 + 1 + 8;
// libpng's and zlib's state (inflate's 32 KiB window among them) and rows.
constexpr size_t ReaderOverhead = size_t{512} << 10;

size_t DeclaredPixels(const uint8_t* Data, size_t Size) {
  TPngSides sides;
  // Sides above the limit are refused before any pixel is allocated.
  if (!PngDeclaredSides(Data, Size, sides) || sides.Width > MaxEntrySide || sides.Height > MaxEntrySide) return 0;
  return size_t{sides.Width} * sides.Height;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TDecodedPng decoded;
  bool read = false;
  const size_t peak = TAllocationMeter::PeakOf([&] {
    try {
      decoded = DecodePngKeepingDepth(Data, Size, MaxEntrySide, 1);
      read = true;
    } catch (const EImageError&) {
    }
  });
  const size_t bound = Size + DeclaredPixels(Data, Size) * BytesPerDeclaredPixel + ReaderOverhead;
  if (peak > bound) std::fprintf(stderr, "peak %zu bytes, bound %zu\n", peak, bound);
  Check(peak <= bound, "reading took more memory than the stream's size and sides allow");
  if (!read) return 0;
  const TPicture& picture = decoded.Picture;
  Check(picture.Width >= 1 && picture.Height >= 1 && picture.Width <= MaxEntrySide && picture.Height <= MaxEntrySide,
        "a picture outside the side limits");
  Check(decoded.Samples16.empty() || decoded.Samples16.size() == picture.Pixels.size() * 4,
        "samples and sides disagree");

  const TPicture eight = DecodePng(Data, Size, MaxEntrySide, 1);
  Check(eight.Pixels == picture.Pixels, "8-bit reading and 16-bit reading narrowed disagree");
  const std::vector<uint8_t> png = EncodePng(picture);
  const TPicture back = DecodePng(png.data(), png.size(), MaxEntrySide, 1);
  Check(back.Width == picture.Width && back.Height == picture.Height && back.Pixels == picture.Pixels,
        "our own 8-bit PNG reads back changed");
  if (decoded.Samples16.empty()) return 0;
  const std::vector<uint8_t> deep = EncodePng16(picture.Width, picture.Height, decoded.Samples16);
  const TDecodedPng deepBack = DecodePngKeepingDepth(deep.data(), deep.size(), MaxEntrySide, 1);
  Check(deepBack.Samples16 == decoded.Samples16 && deepBack.Picture.Pixels == picture.Pixels,
        "our own 16-bit PNG reads back changed");
  return 0;
}
