// The live pointer's image of an entry, made from the document.
#include <gtest/gtest.h>

#include "render/pointer_image.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor {
namespace {

using fixtures::EntrySpec;

struct Rgba {
  int R, G, B, A;
  bool operator==(const Rgba& O) const { return R == O.R && G == O.G && B == O.B && A == O.A; }
};

std::ostream& operator<<(std::ostream& Out, const Rgba& P) {
  return Out << "(" << P.R << "," << P.G << "," << P.B << "," << P.A << ")";
}

// Pixels are four bytes in the order R, G, B, A, rows top first: in a 32 wide image (1, 2) starts
// at (2 * 32 + 1) * 4 = 260. at() throws when that offset is past the data, which fails the test
// instead of reading beyond the vector.
Rgba At(const TCursorImage& Image, int X, int Y) {
  const uint8_t* p = &Image.Rgba.at((static_cast<size_t>(Y) * Image.Width + X) * 4);
  return Rgba{p[0], p[1], p[2], p[3]};
}

Rgba Opaque(int PaletteIndex) {
  const uint32_t q = fixtures::FixturePalette(PaletteIndex);
  return Rgba{fixtures::PaletteRed(q), fixtures::PaletteGreen(q), fixtures::PaletteBlue(q), 255};
}

// An RGBA image has no way to invert the screen, so an XOR pixel is expected as the opposite of
// its own colour, fully opaque.
Rgba Inverted(int PaletteIndex) {
  const Rgba c = Opaque(PaletteIndex);
  return Rgba{255 - c.R, 255 - c.G, 255 - c.B, 255};
}

// Row 0: transparent (masked, index 0), XOR (masked, index 3), opaque
// index 5, opaque index 0; every other pixel opaque index (X + Y) mod 16.
EntrySpec MixedEntry(uint16_t HotX, uint16_t HotY) {
  EntrySpec spec;
  spec.BitCount = 4;
  spec.HotSpotX = HotX;
  spec.HotSpotY = HotY;
  spec.Index = [](int X, int Y) {
    if (Y == 0 && X < 4) return X == 1 ? 3 : X == 2 ? 5 : 0;
    return (X + Y) % 16;
  };
  // Only (0, 0) and (1, 0) are masked, so index 0 occurs both masked at (0, 0) and opaque at (3,
  // 0).
  spec.Masked = [](int X, int Y) { return Y == 0 && X < 2; };
  return spec;
}

class PointerImage : public ::testing::Test {
protected:
  std::string Write(const std::vector<uint8_t>& Bytes, const std::string& Name = "TANDOR.CUR") {
    const std::string path = Temp.File(Name);
    fixtures::WriteFileBytes(path, Bytes);
    return path;
  }
  // gtest makes a new fixture object for each test, so files written under the same default name
  // never meet.
  testing::TTempDir Temp;
};

TEST_F(PointerImage, ImageHasOpaqueTransparentAndXorPixels) {
  const TCursorImage image = CursorImageFromFile(Write(fixtures::BuildCursorFile({MixedEntry(4, 7)})));
  ASSERT_EQ(image.Width, 32);
  ASSERT_EQ(image.Height, 32);
  ASSERT_EQ(image.Rgba.size(), 32u * 32u * 4u);
  // All four bytes must be 0: in premultiplied pixels a colour left beside alpha 0 would still be
  // added to the screen.
  EXPECT_EQ(At(image, 0, 0), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(At(image, 1, 0), Inverted(3));
  EXPECT_EQ(At(image, 2, 0), Opaque(5));
  EXPECT_EQ(At(image, 3, 0), Opaque(0));
  // Index 14 here; a picture stored upside down would give row 0 and index 15. Likewise (5, 30) is
  // index 3, where row 1 would give 6.
  EXPECT_EQ(At(image, 31, 31), Opaque((31 + 31) % 16));  // rows are top first
  EXPECT_EQ(At(image, 5, 30), Opaque((5 + 30) % 16));
  EXPECT_EQ(image.HotX, 4);
  EXPECT_EQ(image.HotY, 7);
}

TEST_F(PointerImage, HotspotIsClampedIntoTheImage) {
  // 65535 is the largest value of the 16-bit field; read as signed it would be -1 and end up at 0
  // instead of 31.
  const TCursorImage image = CursorImageFromFile(Write(fixtures::BuildCursorFile({MixedEntry(40, 65535)})));
  EXPECT_EQ(image.HotX, 31);
  EXPECT_EQ(image.HotY, 31);
}

// A 48 x 48 entry of 32 bits: the pointer has the entry's own size and its
// ARGB pixels, premultiplied as X pointers are, partial alpha included; a hotspot past the image is
// clamped into the entry's size.
TEST_F(PointerImage, ThirtyTwoBitEntryGivesItsOwnSizeAndAlpha) {
  EntrySpec spec;
  spec.Width = spec.Height = 48;
  spec.BitCount = 32;
  spec.HotSpotX = 47;
  spec.HotSpotY = 60;
  // Values are 0xAARRGGBB: one pixel of half alpha at (40, 2), a clear left column, opaque blue
  // elsewhere. Column 40 exists only if the image is wider than 32.
  spec.Value = [](int X, int Y) { return X == 40 && Y == 2 ? 0x80102030u : X == 0 ? 0u : 0xFF0000FFu; };
  const TCursorImage image = CursorImageFromFile(Write(fixtures::BuildCursorFile({spec})));
  ASSERT_EQ(image.Width, 48);
  ASSERT_EQ(image.Height, 48);
  // 16 * 128 / 255 is 8.03, so 0x08; 32 gives 0x10 and 48 gives 0x18.
  EXPECT_EQ(At(image, 40, 2), (Rgba{0x08, 0x10, 0x18, 0x80}));  // 16, 32, 48 at half alpha
  EXPECT_EQ(At(image, 0, 5), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(At(image, 47, 47), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(image.HotX, 47);
  EXPECT_EQ(image.HotY, 47);
}

TEST_F(PointerImage, OneBitEntryUsesItsTwoColours) {
  EntrySpec spec;
  spec.BitCount = 1;
  spec.Index = [](int X, int) { return X % 2; };
  const TCursorImage image = CursorImageFromFile(Write(fixtures::BuildCursorFile({spec})));
  EXPECT_EQ(At(image, 0, 9), Opaque(0));
  EXPECT_EQ(At(image, 1, 9), Opaque(1));
}

TEST_F(PointerImage, FilesThatAreNotCursorsAreErrors) {
  // The file's start stays whole and its last 10 bytes are gone, so the loss shows only when the
  // length is checked against the data.
  std::vector<uint8_t> truncated = fixtures::BuildCursorFile({MixedEntry(0, 0)});
  truncated.resize(truncated.size() - 10);
  EXPECT_THROW(CursorImageFromFile(Temp.File("missing.cur")), std::exception);
  EXPECT_THROW(CursorImageFromFile(Write(truncated, "short.cur")), std::exception);
  // A well-formed file with no entries has nothing to show and must throw as well.
  EXPECT_THROW(CursorImageFromFile(Write(fixtures::BuildCursorFile({}), "empty.cur")), std::exception);
  EXPECT_THROW(CursorImageFromFile(Write({1, 2, 3}, "junk.cur")), std::exception);
}

}  // namespace
}  // namespace tandor
