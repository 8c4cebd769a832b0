// Drawing entries in their display colours, on 32 x 32 entries and on
// entries of other sizes.
#include <algorithm>
#include <gtest/gtest.h>

#include "document/cursor_data.h"
#include "document/errors.h"
#include "render/display_colors.h"
#include "render/draw_entry.h"
#include "tests/document/test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using fixtures::EntrySpec;
using testing::LoadBytes;
using testing::RecordingSurface;

TColor FixtureColor(int Index) {
  const uint32_t q = fixtures::FixturePalette(Index);
  return TColor{fixtures::PaletteRed(q), fixtures::PaletteGreen(q), fixtures::PaletteBlue(q)};
}

// One loaded entry from a spec.
struct OneEntry {
  explicit OneEntry(const EntrySpec& Spec) { LoadBytes(Data, fixtures::BuildCursorFile({Spec})); }
  TCursorEntry& Entry() { return Data.GetEntry(0); }
  TCursorData Data;
};

class DrawEachBitCount : public ::testing::TestWithParam<uint16_t> {};

// Every pixel of the grid shows: its palette colour when opaque,
// TransparentColor for a masked index 0 and InvertColor for another masked
// index; exactly the 32 x 32 positions are set, top row first.
TEST_P(DrawEachBitCount, EveryPixelShowsItsDisplayColour) {
  const uint16_t bits = GetParam();
  const int colors = 1 << bits;
  EntrySpec spec;
  spec.BitCount = bits;
  spec.Index = [colors](int x, int y) { return (x * 3 + y * 5) % colors; };
  spec.Masked = [](int x, int y) { return (x + y) % 4 == 0; };
  OneEntry one(spec);

  RecordingSurface surface;
  DrawEntry(one.Data, 0, surface);
  ASSERT_EQ(surface.Calls, 32 * 32);
  ASSERT_EQ(surface.Pixels.size(), 32u * 32u);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int index = (x * 3 + y * 5) % colors;
      const TColor expected = (x + y) % 4 == 0 ? (index == 0 ? TransparentColor : InvertColor) : FixtureColor(index);
      ASSERT_EQ(surface.At(x, y), expected) << "pixel " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BitCounts, DrawEachBitCount, ::testing::Values(1, 2, 4, 8),
                         [](const auto& Info) { return "Bits" + std::to_string(Info.param); });

// Painting then drawing agrees for every bit count, masked or not.
TEST(SetPixel, DrawShowsWhatWasSet) {
  for (uint16_t bits : {1, 2, 4, 8}) {
    EntrySpec spec;
    spec.BitCount = bits;
    OneEntry one(spec);
    const int top = (1 << bits) - 1;
    one.Entry().SetPixel(3, 4, top, TPaintMode::Opaque);
    one.Entry().SetPixel(4, 4, top, TPaintMode::Masked);
    one.Entry().SetPixel(5, 4, 0, TPaintMode::Masked);
    RecordingSurface surface;
    DrawEntry(one.Entry(), surface);
    EXPECT_EQ(surface.At(3, 4), FixtureColor(top)) << bits;
    EXPECT_EQ(surface.At(4, 4), InvertColor) << bits;
    EXPECT_EQ(surface.At(5, 4), TransparentColor) << bits;
  }
}

// Entries that are not 32 x 32: pixel (X, Y) exists when X < Width and
// Y < Height; Draw covers at least the 32 x 32 grid, the places the entry
// does not have showing as TransparentColor, and SetPixel ignores them.
TEST(OtherSizes, DrawAndSetPixelStayInsideTheEntry) {
  struct Case {
    uint8_t W, H;
    uint16_t Bits;
  };
  for (const Case c :
       {Case{16, 8, 4}, Case{3, 3, 1}, Case{0, 0, 8}, Case{255, 255, 8}, Case{40, 2, 2}, Case{1, 64, 1}}) {
    SCOPED_TRACE(::testing::Message() << int(c.W) << "x" << int(c.H) << "x" << c.Bits);
    const int colors = 1 << c.Bits;
    const int w = c.W == 0 ? 256 : c.W, h = c.H == 0 ? 256 : c.H;
    const int drawnW = std::max(w, 32), drawnH = std::max(h, 32);
    EntrySpec spec;
    spec.Width = c.W;
    spec.Height = c.H;
    spec.BitCount = c.Bits;
    spec.Index = [colors](int x, int y) { return (x + y) % colors; };
    OneEntry one(spec);
    TCursorEntry& e = one.Entry();
    ASSERT_EQ(e.Width(), w);
    ASSERT_EQ(e.Height(), h);

    for (int y = -1; y <= drawnH; ++y)
      for (int x = -1; x <= drawnW; ++x) e.SetPixel(x, y, 1, (x + y) % 2 ? TPaintMode::Masked : TPaintMode::Opaque);
    RecordingSurface surface;
    DrawEntry(e, surface);
    ASSERT_EQ(surface.Pixels.size(), static_cast<size_t>(drawnW) * drawnH);
    for (int y = 0; y < drawnH; ++y) {
      for (int x = 0; x < drawnW; ++x) {
        const bool has = x < w && y < h;
        const TColor expected = !has ? TransparentColor : (x + y) % 2 ? InvertColor : FixtureColor(1);
        ASSERT_EQ(surface.At(x, y), expected) << x << "," << y;
      }
    }
  }
}

// An entry that was never loaded has no pixels.
TEST(EmptyEntry, DrawsTransparentAndIgnoresSetPixel) {
  TCursorEntry e(nullptr);
  e.SetPixel(0, 0, 0, TPaintMode::Opaque);
  RecordingSurface surface;
  DrawEntry(e, surface);
  ASSERT_EQ(surface.Pixels.size(), 32u * 32u);
  for (const auto& [at, color] : surface.Pixels) EXPECT_EQ(color, TransparentColor);
}

TEST(EntryIndex, OutsideTheListIsAListError) {
  TCursorData data;
  LoadBytes(data, fixtures::BuildCursorFile(2, {4}));
  RecordingSurface surface;
  for (int32_t bad : {-1, 2, 1 << 30}) EXPECT_THROW(DrawEntry(data, bad, surface), EListError);
  EXPECT_EQ(surface.Calls, 0);
}

}  // namespace
}  // namespace tandor
