// The one reader of every PNG stream (entries, the clipboard, Import PNG,
// xcursorgen frames): every colour type and depth read as stored, 16-bit
// samples kept or rounded to 8 bits, and a stream that claims more than it
// holds refused before libpng allocates for it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "document/errors.h"
#include "document/operations/selection.h"
#include "document/formats/png_codec.h"
#include "document/formats/records.h"
#include "tests/fixtures/allocation_meter.h"
#include "tests/fixtures/png_fixtures.h"

namespace tandor {
namespace {

using fixtures::TPngColor;
using fixtures::TPngSpec;

// A sample of Bits bits at (X, Y) for channel C that differs between
// neighbours and channels and reaches both ends of the range.
uint32_t Spread(int X, int Y, int C, int Bits) {
  // The shift is done on an unsigned 32-bit value, so Bits must stay below 32; 16 bits give 65535.
  const uint32_t max = (uint32_t{1} << Bits) - 1;
  // Unsigned products may wrap without harm, since the modulus is a power of two and keeps just
  // the low bits. The three factors are odd, so even at one bit a step in X, Y or C flips the
  // sample.
  return (static_cast<uint32_t>(X) * 40503u + static_cast<uint32_t>(Y) * 9973u + static_cast<uint32_t>(C) * 21121u) %
         (max + 1);
}

// The default picture is 13 by 11, so swapped sides would show. An odd width also leaves the last
// byte of a row partly unused at low depths: 13 one-bit samples take two bytes with three bits
// spare.
TPngSpec Kind(TPngColor Color, int Bits, int Side = 13) {
  TPngSpec spec;
  spec.Width = Side;
  spec.Height = Side - 2;
  spec.Color = Color;
  spec.BitDepth = Bits;
  spec.Sample = [Bits](int X, int Y, int C) { return Spread(X, Y, C, Bits); };
  if (Color == TPngColor::Palette) {
    for (int i = 0; i < (1 << Bits) * 3; ++i) spec.Palette.push_back(static_cast<uint8_t>(i * 37 + 5));
    // At most six entries get an alpha, from 0 to 250 in steps of 50. PNG lets this list be
    // shorter than the palette and treats the remaining entries as opaque, which the larger
    // palettes exercise.
    for (int i = 0; i < (1 << Bits) && i < 6; ++i) spec.Transparency.push_back(static_cast<uint8_t>(i * 50));
  }
  return spec;
}

struct TKindCase {
  const char* Name;
  std::function<TPngSpec()> Make;
};

const TKindCase kKinds[] = {
    {"Gray1", [] { return Kind(TPngColor::Gray, 1); }},
    {"Gray2", [] { return Kind(TPngColor::Gray, 2); }},
    {"Gray4", [] { return Kind(TPngColor::Gray, 4); }},
    {"Gray8", [] { return Kind(TPngColor::Gray, 8); }},
    {"Gray16", [] { return Kind(TPngColor::Gray, 16); }},
    {"Gray16WithTransparency",
     [] {
       TPngSpec s = Kind(TPngColor::Gray, 16);
       // The transparent grey is one 16-bit value, high byte first, so it equals the 0x1234 that
       // the sampler returns on every third diagonal. The picture thus has both matching and other
       // pixels.
       s.Transparency = {0x12, 0x34};
       s.Sample = [](int X, int Y, int) { return (X + Y) % 3 == 0 ? 0x1234u : static_cast<uint32_t>(X * 4099 + Y); };
       return s;
     }},
    {"GrayAlpha8", [] { return Kind(TPngColor::GrayAlpha, 8); }},
    {"GrayAlpha16", [] { return Kind(TPngColor::GrayAlpha, 16); }},
    {"Rgb8", [] { return Kind(TPngColor::Rgb, 8); }},
    {"Rgb16", [] { return Kind(TPngColor::Rgb, 16); }},
    {"Rgba8", [] { return Kind(TPngColor::Rgba, 8); }},
    {"Rgba16", [] { return Kind(TPngColor::Rgba, 16); }},
    {"Palette1", [] { return Kind(TPngColor::Palette, 1); }},
    {"Palette4", [] { return Kind(TPngColor::Palette, 4); }},
    {"Palette8", [] { return Kind(TPngColor::Palette, 8); }},
    {"Rgba16Interlaced",
     [] {
       TPngSpec s = Kind(TPngColor::Rgba, 16);
       s.Interlaced = true;
       return s;
     }},
    // Colour chunks are not applied: the samples are what a pointer shows.
    {"Rgb8WithLinearGamma",
     [] {
       TPngSpec s = Kind(TPngColor::Rgb, 8);
       // The chunk holds gamma times 100000, here 0x000186A0. A reader that applied it would
       // change the samples and fail the comparison with the stored ones.
       s.BeforeImage.push_back(fixtures::PngChunk("gAMA", {0x00, 0x01, 0x86, 0xA0}));  // gamma 1.0
       return s;
     }},
    {"Gray16EveryValue",
     [] {
       TPngSpec s = Kind(TPngColor::Gray, 16);
       // 256 x 256 pixels hold each 16-bit value exactly once, so the rounding is tested over its
       // whole range.
       s.Width = s.Height = 256;
       s.Sample = [](int X, int Y, int) { return static_cast<uint32_t>(Y * 256 + X); };
       return s;
     }},
};

class PngKinds : public ::testing::TestWithParam<TKindCase> {};

TEST_P(PngKinds, ReadAsStoredEightBitsRounded) {
  const std::vector<uint8_t> png = fixtures::BuildPngOf(GetParam().Make());
  // The fixture's own reader supplies the reference, so an error in the codec under test cannot
  // hide in the expected values.
  const fixtures::TPngSamples stored = fixtures::ReadPngSamples(png);
  const TDecodedPng kept = DecodePngKeepingDepth(png.data(), png.size(), MaxEntrySide, 1);
  const TPicture picture = DecodePng(png.data(), png.size(), MaxEntrySide, 1);
  ASSERT_EQ(picture.Width, stored.Width);
  ASSERT_EQ(picture.Height, stored.Height);
  EXPECT_EQ(kept.Picture.Pixels, picture.Pixels);
  // Mismatches are counted and reported once; with a check per sample, a broken reader could print
  // up to 262,144 failures for the largest picture.
  size_t wrong = 0;
  for (size_t i = 0; i < picture.Pixels.size(); ++i) {
    const TRgba p = picture.Pixels[i];
    const uint8_t got[4] = {p.R, p.G, p.B, p.A};
    for (size_t c = 0; c < 4; ++c) {
      const uint16_t sample = stored.Rgba[i * 4 + c];
      // 65535 / 255 is 257, so this rounds to the nearest 8-bit value. Taking the high byte would
      // differ: 0x00FF has high byte 0, but 255 / 257 rounds to 1.
      wrong += got[c] != static_cast<uint8_t>(std::lround(sample / 257.0));
    }
  }
  EXPECT_EQ(wrong, 0u) << "of " << picture.Pixels.size() * 4 << " samples";
  // Samples16 is filled only for 16-bit input, so its being empty tells a caller that Picture
  // already holds everything.
  if (stored.BitDepth == 16)
    EXPECT_EQ(kept.Samples16, stored.Rgba);
  else
    EXPECT_TRUE(kept.Samples16.empty());
}

INSTANTIATE_TEST_SUITE_P(Png, PngKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<TKindCase>& Info) { return std::string(Info.param.Name); });

// libpng allocates a chunk's claimed length before it finds the bytes
// missing; the stream is walked first.
constexpr uint32_t HugeClaim = 0x74000025;  // 1.9 GB
constexpr size_t ClaimingStreamSize = 144;
// 1 MiB leaves room for ordinary work but is far below the claimed length, so a single allocation
// made on trust shows up in the peak.
constexpr size_t SmallPeakBytes = size_t{1} << 20;

struct TOutsideReader {
  const char* Name;
  std::function<void(const std::vector<uint8_t>&)> Read;
};

// The decoded results are thrown away, since the test expects each of these routes to throw before
// it has a picture.
const TOutsideReader kOutsideReaders[] = {
    {"ImportPng", [](const std::vector<uint8_t>& Png) { DecodePng(Png.data(), Png.size(), MaxEntrySide, 4); }},
    {"Clipboard", [](const std::vector<uint8_t>& Png) { PictureFromClipboardPng(Png.data(), Png.size()); }},
    {"Entry", [](const std::vector<uint8_t>& Png) { DecodePngKeepingDepth(Png.data(), Png.size(), MaxEntrySide, 4); }},
};

class OutsidePng : public ::testing::TestWithParam<TOutsideReader> {};

TEST_P(OutsidePng, ClaimingAHugeChunkIsRefusedWithLittleMemory) {
  if (!fixtures::TAllocationMeter::CanCount()) GTEST_SKIP() << "allocations are counted in sanitizer builds";
  const std::vector<uint8_t> png = fixtures::PngClaimingMissingText(HugeClaim, ClaimingStreamSize);
  ASSERT_EQ(png.size(), ClaimingStreamSize);
  // Stays empty if the read succeeds, and the search for the message then fails, so an accepted
  // stream cannot pass unnoticed.
  std::string refusal;
  const size_t peak = fixtures::TAllocationMeter::PeakOf([&] {
    // Caught inside the measured call, so that PeakOf can finish and return its figure.
    try {
      GetParam().Read(png);
    } catch (const Exception& e) {
      refusal = e.what();
    }
  });
  EXPECT_NE(refusal.find("runs past the end"), std::string::npos) << refusal;
  EXPECT_LT(peak, SmallPeakBytes);
}

INSTANTIATE_TEST_SUITE_P(Png, OutsidePng, ::testing::ValuesIn(kOutsideReaders),
                         [](const ::testing::TestParamInfo<TOutsideReader>& Info) {
                           return std::string(Info.param.Name);
                         });

// Text and colour chunks are skipped unread: a stream of a few megabytes
// of them takes the heap its pixels take.
TEST(PngCodec, AncillaryChunksCostNoMemory) {
  if (!fixtures::TAllocationMeter::CanCount()) GTEST_SKIP() << "allocations are counted in sanitizer builds";
  constexpr size_t TextBytes = size_t{4} << 20;
  // In tEXt a zero byte ends the keyword; resize then fills the rest up to 4 MiB with text.
  std::vector<uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
  text.resize(TextBytes, 'x');
  // zTXt: keyword, compression method 0, then zlib data inflating to
  // TextBytes (PNG standard, 11.3.4.4).
  std::vector<uint8_t> packed = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  // Repeated bytes pack very small, so here the cost would come from inflating, not from the size
  // of the chunk.
  const std::vector<uint8_t> zlibbed = fixtures::ZlibCompressed(std::vector<uint8_t>(TextBytes, 'y'));
  packed.insert(packed.end(), zlibbed.begin(), zlibbed.end());
  TPngSpec spec = Kind(TPngColor::Rgba, 8);
  // Either chunk, if kept or unpacked, would take four times the allowed peak, while the picture
  // itself has only 143 pixels.
  spec.BeforeImage = {fixtures::PngChunk("tEXt", text), fixtures::PngChunk("zTXt", packed)};
  const std::vector<uint8_t> png = fixtures::BuildPngOf(spec);
  TPicture picture;
  const size_t peak =
      fixtures::TAllocationMeter::PeakOf([&] { picture = DecodePng(png.data(), png.size(), MaxEntrySide, 1); });
  EXPECT_EQ(picture.Width, spec.Width);
  EXPECT_LT(peak, SmallPeakBytes);
}

TEST(PngCodec, SixteenBitSamplesEncodeAndReadBack) {
  TPngSpec spec = Kind(TPngColor::Rgba, 16);
  const std::vector<uint8_t> png = fixtures::BuildPngOf(spec);
  const TDecodedPng decoded = DecodePngKeepingDepth(png.data(), png.size(), MaxEntrySide, 1);
  const std::vector<uint8_t> again = EncodePng16(decoded.Picture.Width, decoded.Picture.Height, decoded.Samples16);
  // Read back with the fixture's reader, not the codec's own, so that matching mistakes in encoder
  // and decoder cannot cancel out.
  const fixtures::TPngSamples read = fixtures::ReadPngSamples(again);
  EXPECT_EQ(read.BitDepth, 16);
  EXPECT_EQ(read.Rgba, decoded.Samples16);
}

}  // namespace
}  // namespace tandor
