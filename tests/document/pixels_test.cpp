// Palette colours and setting pixels, on 32 x 32 entries and on entries of
// other sizes (drawing them: tests/render/draw_entry_test.cpp).
#include <algorithm>
#include <gtest/gtest.h>

#include "document/cursor_data.h"
#include "document/errors.h"
#include "document/formats/bmp_image.h"
#include "test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using fixtures::EntrySpec;
using testing::LoadBytes;

// One loaded entry from a spec.
struct OneEntry {
  explicit OneEntry(const EntrySpec& Spec) { LoadBytes(Data, fixtures::BuildCursorFile({Spec})); }
  TCursorEntry& Entry() { return Data.GetEntry(0); }
  TCursorData Data;
};

TEST(PaletteColor, ReadsBlueGreenRedAndIgnoresReservedOutsideGivesBlack) {
  EntrySpec spec;
  spec.PaletteBGRA = [](int i) { return i == 5 ? 0xEE112233u : 0u; };
  OneEntry one(spec);
  EXPECT_EQ(one.Entry().PaletteColor(5), (TColor{0x11, 0x22, 0x33}));
  for (int32_t outside : {-1, 16, 1 << 30}) EXPECT_EQ(one.Entry().PaletteColor(outside), (TColor{0, 0, 0})) << outside;
  TCursorEntry empty(nullptr);
  EXPECT_EQ(empty.PaletteColor(0), (TColor{0, 0, 0}));
}

// The positions named for 4-bit entries: pixel (0, 0) is the high half of
// byte 496 and bit 7 of mask byte 124; pixel (31, 31) the low half of byte
// 15 and bit 0 of mask byte 3. Neighbours sharing the bytes keep theirs.
TEST(SetPixel, FourBitCornersTouchOnlyTheirOwnBits) {
  EntrySpec spec;
  spec.Index = [](int, int) { return 0xA; };
  spec.Masked = [](int, int) { return true; };
  OneEntry one(spec);
  TCursorEntry& e = one.Entry();
  ASSERT_EQ(TBmpImage::Of(e.Image()).XorBits()[496], 0xAA);

  e.SetPixel(0, 0, 7, TPaintMode::Opaque);
  EXPECT_EQ(TBmpImage::Of(e.Image()).XorBits()[496], 0x7A);
  EXPECT_EQ(TBmpImage::Of(e.Image()).AndBits()[124], 0x7F);

  e.SetPixel(31, 31, 9, TPaintMode::Masked);
  EXPECT_EQ(TBmpImage::Of(e.Image()).XorBits()[15], 0xA9);
  EXPECT_EQ(TBmpImage::Of(e.Image()).AndBits()[3], 0xFF);
  e.SetPixel(31, 31, 9, TPaintMode::Opaque);
  EXPECT_EQ(TBmpImage::Of(e.Image()).AndBits()[3], 0xFE);
  // Masked again sets the mask bit again.
  e.SetPixel(31, 31, 9, TPaintMode::Masked);
  EXPECT_EQ(TBmpImage::Of(e.Image()).AndBits()[3], 0xFF);

  int changed = 0;
  const std::vector<uint8_t> before = TBmpImage::Of(e.Image()).XorBits();
  e.SetPixel(5, 9, 3, TPaintMode::Opaque);
  for (size_t i = 0; i < before.size(); ++i) changed += before[i] != TBmpImage::Of(e.Image()).XorBits()[i];
  EXPECT_EQ(changed, 1);
}

// At 1 bit per pixel, SetPixel(X, Y, 1, TPaintMode::Opaque) sets bit 7 - (X mod 8) of byte
// ((31 - Y) x 32 + X) div 8 of the colour bits and clears it in the mask.
TEST(SetPixel, OneBitPositions) {
  EntrySpec spec;
  spec.BitCount = 1;
  spec.Index = [](int, int) { return 0; };
  spec.Masked = [](int, int) { return true; };
  OneEntry one(spec);
  TCursorEntry& e = one.Entry();
  for (auto [x, y] : {std::pair{0, 0}, {7, 0}, {8, 3}, {31, 31}, {13, 22}}) {
    e.SetPixel(x, y, 1, TPaintMode::Opaque);
    const size_t byte = static_cast<size_t>((31 - y) * 32 + x) / 8;
    const uint8_t bit = static_cast<uint8_t>(1u << (7 - x % 8));
    EXPECT_TRUE(TBmpImage::Of(e.Image()).XorBits()[byte] & bit) << x << "," << y;
    EXPECT_FALSE(TBmpImage::Of(e.Image()).AndBits()[byte] & bit) << x << "," << y;
  }
}

// Out-of-range positions and indices change nothing.
TEST(SetPixel, IgnoresPositionsAndIndicesOutsideTheEntry) {
  OneEntry one(EntrySpec{});
  TCursorEntry& e = one.Entry();
  const std::vector<uint8_t> xorBefore = TBmpImage::Of(e.Image()).XorBits(),
                             andBefore = TBmpImage::Of(e.Image()).AndBits();
  struct Call {
    int32_t X, Y, Index;
  };
  for (const Call c : {Call{-1, 0, 1}, Call{0, -1, 1}, Call{32, 0, 1}, Call{0, 32, 1}, Call{1 << 30, 5, 1},
                       Call{0, 0, 16}, Call{0, 0, -1}, Call{3, 3, 1 << 20}})
    e.SetPixel(c.X, c.Y, c.Index, TPaintMode::Masked);
  EXPECT_EQ(TBmpImage::Of(e.Image()).XorBits(), xorBefore);
  EXPECT_EQ(TBmpImage::Of(e.Image()).AndBits(), andBefore);
}

// Rows of both bitmaps are padded to 4 bytes and stored bottom row first:
// in a 16 x 16 entry at 4 bits a colour row has 8 bytes and a mask row 4
// (2 of them padding); in a 48 x 48 entry at 1 bit both rows have 8 bytes.
TEST(OtherSizes, RowsArePaddedToFourBytes) {
  struct Case {
    uint8_t Side;
    uint16_t Bits;
    int X, Y;
    size_t ColorByte;
    uint8_t ColorValue;
    size_t MaskByte;
    uint8_t MaskValue;
  };
  for (const Case c :
       {Case{16, 4, 2, 1, 14 * 8 + 1, 0xC0, 14 * 4, 0x20}, Case{48, 1, 41, 0, 47 * 8 + 5, 0x40, 47 * 8 + 5, 0x40}}) {
    SCOPED_TRACE(::testing::Message() << int(c.Side) << "x" << c.Bits);
    EntrySpec spec;
    spec.Width = spec.Height = c.Side;
    spec.BitCount = c.Bits;
    spec.Index = [](int, int) { return 0; };
    OneEntry one(spec);
    one.Entry().SetPixel(c.X, c.Y, c.Bits == 4 ? 0xC : 1, TPaintMode::Masked);
    EXPECT_EQ(TBmpImage::Of(one.Entry().Image()).XorBits()[c.ColorByte], c.ColorValue);
    EXPECT_EQ(TBmpImage::Of(one.Entry().Image()).AndBits()[c.MaskByte], c.MaskValue);
    EXPECT_EQ(std::count(TBmpImage::Of(one.Entry().Image()).AndBits().begin(),
                         TBmpImage::Of(one.Entry().Image()).AndBits().end(), 0),
              static_cast<long>(TBmpImage::Of(one.Entry().Image()).AndBits().size()) - 1);
  }
}

TEST(EntryIndex, OutsideTheListIsAListError) {
  TCursorData data;
  LoadBytes(data, fixtures::BuildCursorFile(2, {4}));
  for (int32_t bad : {-1, 2, 1 << 30}) {
    EXPECT_THROW(data.GetEntry(bad), EListError);
    EXPECT_THROW(data.GetHotSpot(bad), EListError);
  }
  EXPECT_EQ(&data.GetEntry(1), &data.GetEntry(1));  // the entry itself, not a copy
  EXPECT_EQ(data.GetEntry(1).Owner(), &data);
}

}  // namespace
}  // namespace tandor
