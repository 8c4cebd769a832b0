// Every entry kind a cursor or icon file holds: palette bitmaps of any size,
// 16-, 24- and 32-bit bitmaps and PNG streams. Each is read into one RGBA
// picture, checked against ImageMagick where it decodes the kind, carried
// through byte for byte, and painted in its own depth.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "document/cursor_data.h"
#include "document/errors.h"
#include "document/formats/png_codec.h"
#include "document/standard_colors.h"
#include "test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using fixtures::BuildCursorFile;
using fixtures::BuildPng;
using fixtures::DirectPattern;
using fixtures::EntrySpec;
using testing::LoadBytes;
using testing::SaveBytes;

// Packs red in the lowest byte and alpha in the highest, the order FromPacked unpacks. Pixel (1,
// 0) gives red 9, green 0, blue 64, alpha 7. Alpha is 0 exactly where X + Y is a multiple of 256,
// so a 256-pixel side has a whole diagonal of transparent pixels besides (0, 0).
uint32_t PngPattern(int X, int Y) {
  return static_cast<uint32_t>(X * 9 & 0xFF) | static_cast<uint32_t>(Y * 5 & 0xFF) << 8 | 0x40u << 16 |
         static_cast<uint32_t>((X + Y) * 7 & 0xFF) << 24;
}

// Red comes from the low byte here, while the values of 24- and 32-bit bitmaps hold red at bit 16,
// so ExpectedPixel unpacks those by itself.
TRgba FromPacked(uint32_t V) {
  return TRgba{static_cast<uint8_t>(V), static_cast<uint8_t>(V >> 8), static_cast<uint8_t>(V >> 16),
               static_cast<uint8_t>(V >> 24)};
}

// A Side of 0 stands for 256, as in the file's records, and puts the hotspot at 0, 0. The mask
// follows X + 2 * Y, the same sum that picks the default palette index, so masked pixels fall both
// on index 0 (transparent) and on other indexes (XOR).
EntrySpec Spec(uint8_t Side, uint16_t Bits) {
  EntrySpec spec;
  spec.Width = spec.Height = Side;
  spec.BitCount = Bits;
  spec.HotSpotX = Side / 3;
  spec.HotSpotY = Side / 4;
  spec.Masked = [](int X, int Y) { return (X + 2 * Y) % 7 == 0; };
  return spec;
}

EntrySpec PngSpec(int Side) {
  EntrySpec spec;
  // 256 does not fit the record's byte and becomes 0, while the PNG stream below keeps the real
  // side.
  spec.Width = spec.Height = static_cast<uint8_t>(Side & 0xFF);
  spec.BitCount = 32;
  spec.Png = BuildPng(Side, Side, PngPattern);
  return spec;
}

struct KindCase {
  const char* Name;
  // Called anew by File() and again by the tests, so it has to give the same spec each time, or
  // the file and the expected pixels would differ.
  std::function<EntrySpec()> Make;
  TImageKind Kind;
  bool ImageMagickDecodes;  // ImageMagick 6 reads neither 16-bit entries nor 0RGB ones
};

// The names become the suffixes of the test names, so they must be unique and made of letters,
// digits and underscores.
const KindCase kKinds[] = {
    {"Indexed1Side48", [] { return Spec(48, 1); }, TImageKind::Indexed, true},
    {"Indexed4Side16", [] { return Spec(16, 4); }, TImageKind::Indexed, true},
    {"Indexed8Side24", [] { return Spec(24, 8); }, TImageKind::Indexed, true},
    {"Indexed4Side256", [] { return Spec(0, 4); }, TImageKind::Indexed, true},
    {"Direct16Rgb555", [] { return Spec(20, 16); }, TImageKind::Direct, false},
    {"Direct16BitFields565",
     [] {
       EntrySpec s = Spec(20, 16);
       s.Compression = 3;
       // The 5-6-5 masks. The value 1021 at (1, 0) is red 0, green 31, blue 29; green 31 of 63
       // becomes 125, where a 5-5-5 reading would give 255, so a reader that ignores the masks is
       // caught.
       s.BitFields = {0xF800, 0x07E0, 0x001F};
       s.Value = [](int X, int Y) { return static_cast<uint32_t>((X * 1021 + Y * 37) & 0xFFFF); };
       return s;
     },
     TImageKind::Direct, false},
    {"Direct24Side33", [] { return Spec(33, 24); }, TImageKind::Direct, true},
    {"Direct32Alpha", [] { return Spec(48, 32); }, TImageKind::Direct, true},
    {"Direct32ZeroAlpha",
     [] {
       EntrySpec s = Spec(32, 32);
       // With every alpha byte 0, AnyAlpha returns false and ExpectedPixel lets the mask decide,
       // XOR pixels included.
       s.Value = [](int X, int Y) { return DirectPattern(X, Y, 32, true); };
       return s;
     },
     TImageKind::Direct, false},
    {"Direct32BitFields",
     [] {
       EntrySpec s = Spec(40, 32);
       s.Compression = 3;
       // These masks repeat the order of an uncompressed 32-bit bitmap, so ExpectedPixel decodes
       // both by the same shifts.
       s.BitFields = {0x00FF0000, 0x0000FF00, 0x000000FF};
       return s;
     },
     TImageKind::Direct, false},
    {"Direct32Side256", [] { return Spec(0, 32); }, TImageKind::Direct, true},
    {"PngSide64", [] { return PngSpec(64); }, TImageKind::Png, true},
    {"PngSide256", [] { return PngSpec(256); }, TImageKind::Png, true},
    {"PngSide1", [] { return PngSpec(1); }, TImageKind::Png, true},
};

class EntryKinds : public ::testing::TestWithParam<KindCase> {
protected:
  // The case under test is the second entry, behind a default one, so its image offset depends on
  // another image. The tests therefore read GetEntry(1).
  std::vector<uint8_t> File() const { return BuildCursorFile({EntrySpec{}, GetParam().Make()}); }
};

// Whether some alpha byte of a 32-bit spec is not 0.
bool AnyAlpha(const EntrySpec& S) {
  // Returns at the first alpha that is not 0. ExpectedPixel calls this for each pixel of a 32-bit
  // bitmap, so only an entry without alpha pays for the full scan each time, 1024 values at side
  // 32.
  const int side = S.Width == 0 ? 256 : S.Width;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if ((S.Value ? S.Value(x, y) : DirectPattern(x, y, 32)) >> 24) return true;
  return false;
}

// What the fixture put in each pixel, by the rules of the kind: palette
// colour or direct value, the mask deciding where there is no alpha.
TRgba ExpectedPixel(const EntrySpec& S, int X, int Y, bool& IsXor) {
  // Set before the early returns below, so PNG pixels and pixels with alpha report no XOR.
  IsXor = false;
  if (!S.Png.empty()) return FromPacked(PngPattern(X, Y));
  const bool masked = S.Masked && S.Masked(X, Y);
  TRgba c;
  bool blank;
  if (S.BitCount <= 8) {
    // The index wraps at the palette's size: at 4 bits, (15, 1) gives 17 & 15 = 1.
    const int index = (S.Index ? S.Index(X, Y) : X + 2 * Y) & ((1 << S.BitCount) - 1);
    const uint32_t q = fixtures::FixturePalette(index);
    c = TRgba{fixtures::PaletteRed(q), fixtures::PaletteGreen(q), fixtures::PaletteBlue(q), 255};
    // For palette entries it is index 0, not the colour looked up, that makes a masked pixel
    // transparent.
    blank = index == 0;
  } else {
    const uint32_t v = S.Value ? S.Value(X, Y) : DirectPattern(X, Y, S.BitCount);
    if (S.BitCount == 16) {
      const bool six = S.Compression == 3;  // 5-6-5
      const uint32_t r = six ? v >> 11 & 31 : v >> 10 & 31, g = six ? v >> 5 & 63 : v >> 5 & 31, b = v & 31;
      const uint32_t gTop = six ? 63 : 31;
      // Scales each field to 0..255, rounded to nearest by adding half the divisor: red 16 of 31
      // gives (4080 + 15) / 31 = 132. A field that is not 0 stays above 0, so the blank check
      // below holds for the scaled colour too.
      c = TRgba{static_cast<uint8_t>((r * 255 + 15) / 31), static_cast<uint8_t>((g * 255 + gTop / 2) / gTop),
                static_cast<uint8_t>((b * 255 + 15) / 31), 255};
    } else {
      c = TRgba{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
      if (S.BitCount == 32 && AnyAlpha(S)) {
        // 32-bit with alpha: alpha decides, the mask is not applied.
        c.A = static_cast<uint8_t>(v >> 24);
        return c;
      }
    }
    blank = (c.R | c.G | c.B) == 0;
  }
  // The mask rule: unmasked is opaque, masked and blank is transparent with all four bytes 0,
  // masked with a colour is XOR and keeps that colour. In the 4-bit entries (1, 0), (0, 0) and (7,
  // 0) show the three in turn.
  if (!masked) return c;
  if (blank) return TRgba{};
  IsXor = true;
  return c;
}

TEST_P(EntryKinds, PictureHoldsTheStoredPixels) {
  const EntrySpec spec = GetParam().Make();
  TCursorData data;
  LoadBytes(data, File());
  const TCursorEntry& e = data.GetEntry(1);
  EXPECT_EQ(e.Kind(), GetParam().Kind);
  const TPicture picture = e.Picture();
  // Taken from the spec, not from the picture, so a wrongly sized picture fails here before any
  // pixel is read.
  const int side = spec.Width == 0 ? 256 : spec.Width;
  ASSERT_EQ(picture.Width, side);
  ASSERT_EQ(picture.Height, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      bool isXor = false;
      const TRgba expected = ExpectedPixel(spec, x, y, isXor);
      ASSERT_EQ(picture.At(x, y), expected) << x << "," << y;
      ASSERT_EQ(picture.IsXor(x, y), isXor) << x << "," << y;
    }
}

TEST_P(EntryKinds, UnchangedEntriesAreWrittenBackByteForByte) {
  const std::vector<uint8_t> file = File();
  TCursorData data;
  LoadBytes(data, file);
  // Compares the whole file: header, records, palettes and masks of both entries, not just the
  // pixels.
  EXPECT_EQ(SaveBytes(data), file);
}

// ImageMagick's reading of the saved file agrees with the picture wherever
// the picture is not an XOR pixel (which ImageMagick shows transparent);
// fully transparent pixels agree in alpha only.
TEST_P(EntryKinds, ImageMagickSeesTheSamePixels) {
  if (!GetParam().ImageMagickDecodes) GTEST_SKIP() << "ImageMagick does not decode this kind";
  testing::TTempDir dir;
  const std::string path = dir.File("kind.cur");
  fixtures::WriteFileBytes(path, File());
  TCursorData data;
  data.LoadFromFile(path);
  const TPicture picture = data.GetEntry(1).Picture();
  // ImageMagick counts images from 0, so [1] is the entry under test. The output is bare RGBA,
  // four bytes a pixel without a header.
  const std::string command = "convert '" + path + "[1]' -depth 8 rgba:- 2>/dev/null";
  // The pointer runs pclose also when an ASSERT below leaves the test early.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::vector<uint8_t> rgba(picture.Pixels.size() * 4);
  // If convert is absent or fails, too few bytes arrive and the test fails here instead of
  // comparing zeros.
  ASSERT_EQ(fread(rgba.data(), 1, rgba.size(), pipe.get()), rgba.size());
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      if (picture.IsXor(x, y)) continue;
      const uint8_t* m = &rgba[picture.IndexOf(x, y) * 4];
      const TRgba ours = picture.At(x, y);
      ASSERT_EQ(ours.A, m[3]) << x << "," << y;
      if (ours.A == 0) continue;
      ASSERT_EQ(ours, (TRgba{m[0], m[1], m[2], m[3]})) << x << "," << y;
    }
}

// A painted pixel is stored in the entry's own kind and depth, and reads
// back as painted; no other pixel changes.
TEST_P(EntryKinds, PaintedPixelIsKeptInTheEntrysOwnKind) {
  TCursorData data;
  LoadBytes(data, File());
  TCursorEntry& e = data.GetEntry(1);
  const TPicture before = e.Picture();
  // The end of the first row, where an error in row length or padding would show: at side 33 and
  // 24 bits a row has 99 bytes of pixels and one of padding.
  const int x = e.Width() - 1, y = 0;
  // Index 1 is the highest a 1-bit palette has, so one choice serves all the indexed kinds.
  const int color = e.Kind() == TImageKind::Indexed ? 1 : 12;  // blue among the standard colours
  const TColor painted = e.PaletteColor(color);
  e.Paint(x, y, color, TPaintMode::Opaque);

  TCursorData again;
  // Saving and loading again checks the stored bytes, not just what the painted entry holds in
  // memory.
  LoadBytes(again, SaveBytes(data));
  const TCursorEntry& r = again.GetEntry(1);
  EXPECT_EQ(r.Kind(), GetParam().Kind);
  EXPECT_EQ(r.BitCount(), e.BitCount());
  const TPicture after = r.Picture();
  for (int py = 0; py < after.Height; ++py)
    for (int px = 0; px < after.Width; ++px) {
      if (px == x && py == y) {
        EXPECT_EQ(after.At(px, py), (TRgba{painted.R, painted.G, painted.B, 255}));
        EXPECT_FALSE(after.IsXor(px, py));
      } else {
        ASSERT_EQ(after.At(px, py), before.At(px, py)) << px << "," << py;
      }
    }
}

INSTANTIATE_TEST_SUITE_P(All, EntryKinds, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<KindCase>& Info) { return std::string(Info.param.Name); });

// A file of eleven sizes at 32 bits and a 256-pixel PNG stream, as modern
// cursors come, loads and is written back byte for byte; each size keeps
// its own hotspot.
TEST(MultiSize, ElevenSizesAndAPngAreCarriedThrough) {
  std::vector<EntrySpec> entries;
  for (int side : {24, 28, 32, 40, 48, 56, 64, 72, 80, 88, 96}) {
    EntrySpec s = Spec(static_cast<uint8_t>(side), 32);
    // Replaces the side / 3 from Spec, so the 96-pixel entry at index 10 must report 48, not 32.
    s.HotSpotX = static_cast<uint16_t>(side / 2);
    entries.push_back(s);
  }
  entries.push_back(PngSpec(256));
  const std::vector<uint8_t> file = BuildCursorFile(entries);
  TCursorData data;
  LoadBytes(data, file);
  ASSERT_EQ(data.Count(), 12);
  EXPECT_EQ(data.GetEntry(10).Width(), 96);
  EXPECT_EQ(data.GetHotSpot(10).X, 48);
  EXPECT_EQ(data.GetEntry(11).Width(), 256);
  EXPECT_EQ(data.GetEntry(11).Kind(), TImageKind::Png);
  EXPECT_EQ(SaveBytes(data), file);
  // A painted PNG entry is a PNG stream again, its record's byte count
  // covering it.
  data.GetEntry(11).Paint(0, 0, 9, TPaintMode::Opaque);
  const std::vector<uint8_t> saved = SaveBytes(data);
  TCursorData again;
  LoadBytes(again, saved);
  EXPECT_EQ(again.GetEntry(11).Kind(), TImageKind::Png);
  EXPECT_EQ(again.GetEntry(11).PixelAt(0, 0), (TRgba{255, 0, 0, 255}));
  // The neighbour has alpha 7, so its exact colour shows that encoding the stream again does not
  // lose colour under low alpha.
  EXPECT_EQ(again.GetEntry(11).PixelAt(1, 0), FromPacked(PngPattern(1, 0)));
}

// Masked painting where XOR pixels cannot be stored paints transparent; on
// 0RGB entries (every alpha byte 0) the mask decides and XOR pixels stay
// possible.
TEST(Painting, MaskedColourOnEntriesWithoutXorIsTransparent) {
  EntrySpec zero = Spec(32, 32);
  zero.Value = [](int X, int Y) { return DirectPattern(X, Y, 32, true); };
  TCursorData data;
  LoadBytes(data, BuildCursorFile({Spec(32, 32), PngSpec(32), zero}));
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    TCursorEntry& e = data.GetEntry(i);
    EXPECT_FALSE(e.CanHoldXor());
    EXPECT_TRUE(e.Paint(3, 3, 5, TPaintMode::Masked));
    // Starts as true so that PixelAt has to clear it.
    bool isXor = true;
    EXPECT_EQ(e.PixelAt(3, 3, &isXor), TRgba{});
    EXPECT_FALSE(isXor);
    EXPECT_FALSE(e.Paint(3, 3, 5, TPaintMode::Masked)) << "painting the same again changes nothing";
  }
  TCursorEntry& zeroAlpha = data.GetEntry(2);
  EXPECT_TRUE(zeroAlpha.CanHoldXor());
  zeroAlpha.Paint(3, 3, 5, TPaintMode::Masked);
  zeroAlpha.Paint(4, 3, 5, TPaintMode::Opaque);
  TCursorData again;
  LoadBytes(again, SaveBytes(data));
  bool isXor = false;
  EXPECT_EQ(again.GetEntry(2).PixelAt(3, 3, &isXor), (TRgba{128, 0, 128, 255}));
  EXPECT_TRUE(isXor);
  EXPECT_EQ(again.GetEntry(2).PixelAt(4, 3, &isXor), (TRgba{128, 0, 128, 255}));
  EXPECT_FALSE(isXor);
  // Had the opaque paint stored an alpha of 255, alpha would now decide for the whole entry and
  // the XOR pixel at (3, 3) would be lost.
  EXPECT_TRUE(again.GetEntry(2).CanHoldXor());
}

// Painting away the last pixel with alpha keeps every pixel transparent,
// also for a reader that then takes the mask.
TEST(Painting, LastAlphaPaintedAwayStaysTransparent) {
  TPicture one(4, 4);
  one.At(1, 2) = TRgba{10, 20, 30, 200};
  TCursorData data;
  data.SetImageType(TImageType::Cursor);
  data.AddEntry(TCursorEntry::FromPicture(&data, one, 1, 2));
  // This leaves every alpha byte 0, which reads back as a 0RGB entry whose mask decides. Each
  // pixel must therefore be masked and black, or it would return as opaque or XOR.
  EXPECT_TRUE(data.GetEntry(0).Paint(1, 2, 0, TPaintMode::Masked));
  TCursorData again;
  LoadBytes(again, SaveBytes(data));
  const TPicture after = again.GetEntry(0).Picture();
  for (const TRgba& p : after.Pixels) EXPECT_EQ(p.A, 0);
  for (uint8_t x : after.Xor) EXPECT_EQ(x, 0);
}

TEST(PixelState, RestoringBringsThePixelsBack) {
  TCursorData data;
  LoadBytes(data, BuildCursorFile({Spec(16, 4), Spec(48, 32), PngSpec(20)}));
  for (int i = 0; i < data.Count(); ++i) {
    SCOPED_TRACE(i);
    TCursorEntry& e = data.GetEntry(i);
    const std::vector<uint8_t> state = e.PixelState();
    const TPicture before = e.Picture();
    // Ten pixels on the diagonal fit the smallest side, 16. Alternating the modes changes both
    // colours and transparency, so restoring has to bring back both.
    for (int x = 0; x < 10; ++x) e.Paint(x, x, 3, x % 2 ? TPaintMode::Masked : TPaintMode::Opaque);
    EXPECT_NE(e.PixelState(), state);
    e.SetPixelState(state);
    EXPECT_EQ(e.Picture().Pixels, before.Pixels);
    EXPECT_EQ(e.Picture().Xor, before.Xor);
  }
}

// Pictures made into entries come back whole: straight alpha, the mask
// set where alpha is 0, XOR pixels as their inverse colour.
TEST(FromPicture, RoundTripsThroughAFile) {
  for (TCursorEntry::TEncoding encoding : {TCursorEntry::TEncoding::Bmp32, TCursorEntry::TEncoding::Png}) {
    // The sides cover a single pixel, a plain size, an odd width whose mask rows need padding (97
    // bits), and 256, which the record writes as 0.
    for (int side : {1, 24, 97, 256}) {
      SCOPED_TRACE(::testing::Message() << side << (encoding == TCursorEntry::TEncoding::Png ? " png" : " bmp"));
      TPicture picture(side, side);
      for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) picture.At(x, y) = FromPacked(PngPattern(x, y));
      picture.At(0, 0) = TRgba{10, 20, 30, 255};
      picture.Xor[0] = 1;
      TCursorData data;
      data.SetImageType(TImageType::Cursor);
      data.AddEntry(TCursorEntry::FromPicture(&data, picture, static_cast<uint16_t>(side - 1), 0, encoding));
      TCursorData again;
      LoadBytes(again, SaveBytes(data));
      const TCursorEntry& e = again.GetEntry(0);
      EXPECT_EQ(e.Width(), side);
      EXPECT_EQ(again.GetHotSpot(0).X, side - 1);
      EXPECT_EQ(e.BitCount(), 32);
      EXPECT_EQ(e.Kind(), encoding == TCursorEntry::TEncoding::Png ? TImageKind::Png : TImageKind::Direct);
      const TPicture back = e.Picture();
      // The XOR pixel 10, 20, 30 returns as 255 minus each channel, opaque, since neither encoding
      // here can hold XOR.
      EXPECT_EQ(back.At(0, 0), (TRgba{245, 235, 225, 255}));
      for (int y = 0; y < side; ++y)
        for (int x = (y == 0 ? 1 : 0); x < side; ++x) {
          const TRgba p = picture.At(x, y);
          // Colour under alpha 0 is not kept. Past (0, 0) this happens only at side 256, where x +
          // y = 256.
          ASSERT_EQ(back.At(x, y), p.A == 0 ? TRgba{} : p) << x << "," << y;
        }
    }
  }
}

TEST(Blank, EveryShapeIsTransparentAndSavesAsItsKind) {
  for (uint16_t bits : {1, 4, 8, 32}) {
    for (int side : {1, 32, 256}) {
      SCOPED_TRACE(::testing::Message() << side << "x" << bits);
      TCursorData data;
      data.SetImageType(TImageType::Cursor);
      data.AddEntry(TCursorEntry::Blank(&data, side, bits));
      TCursorData again;
      LoadBytes(again, SaveBytes(data));
      const TCursorEntry& e = again.GetEntry(0);
      EXPECT_EQ(e.Width(), side);
      EXPECT_EQ(e.BitCount(), bits);
      // 32-bit entries have no palette of their own size and report 16 colours to paint with; the
      // others report 2, 16 or 256.
      EXPECT_EQ(e.Colors(), bits == 32 ? 16 : 1 << bits);
      for (const TRgba& p : e.Picture().Pixels) ASSERT_EQ(p, TRgba{});
      if (bits == 4) {
        for (int i = 0; i < 16; ++i) EXPECT_EQ(e.PaletteColor(i), StandardColors[i]);
      }
    }
  }
  TCursorData data;
  // Sides just outside 1 to 256 are refused, and so is 24 bits, a depth that can be loaded but not
  // made blank.
  EXPECT_THROW(TCursorEntry::Blank(&data, 0, 4), Exception);
  EXPECT_THROW(TCursorEntry::Blank(&data, 257, 4), Exception);
  EXPECT_THROW(TCursorEntry::Blank(&data, 32, 24), Exception);
}

}  // namespace
}  // namespace tandor
