#include "document/operations/entry_convert.h"

#include <gtest/gtest.h>

#include "document/command_history.h"
#include "document/standard_colors.h"
#include "tests/document/test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using testing::LoadBytes;
using testing::SaveBytes;

// 8 x 8: a transparent row, a half-transparent row (alpha 127, then 128),
// a row with an XOR pixel, and colours below.
TPicture Sample(int Colors) {
  TPicture p(8, 8);
  for (int32_t x = 0; x < 8; ++x) {
    p.At(x, 1) = TRgba{200, 10, 10, static_cast<uint8_t>(x < 4 ? 127 : 128)};
    for (int32_t y = 3; y < 8; ++y) {
      const int c = (x + 8 * y) % Colors;
      p.At(x, y) = TRgba{static_cast<uint8_t>(c * 5), static_cast<uint8_t>(255 - c), static_cast<uint8_t>(c), 255};
    }
  }
  p.At(2, 2) = TRgba{255, 255, 255, 255};
  p.Xor[p.IndexOf(2, 2)] = 1;
  return p;
}

TEST(EntryConvert, PaletteForEachDepth) {
  EXPECT_EQ(PaletteFor(Sample(4), 1).size(), 2u);
  const std::vector<TColor> standard = PaletteFor(Sample(4), 4);
  ASSERT_EQ(standard.size(), 16u);
  EXPECT_EQ(standard[9], StandardColor(9));
  // Few colours: black, then exactly the picture's own (XOR colour too).
  const std::vector<TColor> own = PaletteFor(Sample(20), 8);
  EXPECT_EQ(own.size(), 1u + 20 + 1 + 1);  // 20 colours, the half-transparent red, white
  EXPECT_EQ(own[0], (TColor{0, 0, 0}));
  // Many colours: reduced to 256.
  TPicture ramp(256, 2);
  for (int32_t x = 0; x < 256; ++x)
    for (int32_t y = 0; y < 2; ++y)
      ramp.At(x, y) = TRgba{static_cast<uint8_t>(x), static_cast<uint8_t>(y * 100), static_cast<uint8_t>(255 - x), 255};
  const std::vector<TColor> cut = PaletteFor(ramp, 8);
  EXPECT_EQ(cut.size(), 256u);
  // Every colour finds one within a few steps of each channel.
  const auto image = PaletteImage(ramp, 8, cut);
  for (int32_t x = 0; x < 256; ++x) {
    bool isXor = false;
    const TRgba got = image->PixelAt(x, 1, isXor);
    EXPECT_LE(std::abs(got.R - x) + std::abs(got.G - 100) + std::abs(got.B - (255 - x)), 12) << x;
  }
}

TEST(EntryConvert, EachTargetKind) {
  struct Case {
    TEntryFormat Format;
    TImageKind Kind;
    uint16_t BitCount;
    bool KeepsXor;
  };
  const Case cases[] = {
      {TEntryFormat::Bmp32, TImageKind::Direct, 32, false},   {TEntryFormat::Png, TImageKind::Png, 32, false},
      {TEntryFormat::Palette1, TImageKind::Indexed, 1, true}, {TEntryFormat::Palette4, TImageKind::Indexed, 4, true},
      {TEntryFormat::Palette8, TImageKind::Indexed, 8, true},
  };
  const TPicture sample = Sample(20);
  for (const Case& c : cases) {
    TCursorData data;
    data.SetImageType(TImageType::Cursor);
    data.AddEntry(TCursorEntry::FromPicture(&data, TPicture(8, 8), 3, 5));
    // Start from an 8-bit entry of the sample (the 32-bit one cannot hold XOR).
    TReplaceEntryImage start(data.GetEntry(0).Id(),
                             TCursorEntry::FromImage(&data, ImageInFormat(sample, TEntryFormat::Palette8), 3, 5));
    start.Do(data);
    const TEntryId id = data.GetEntry(0).Id();
    const std::vector<uint8_t> before = SaveBytes(data);
    TCommandHistory history;
    history.Execute(ConvertEntryCommand(data, id, c.Format), data);
    const TCursorEntry& entry = data.GetEntry(0);
    EXPECT_EQ(entry.Id(), id);
    EXPECT_EQ(entry.Kind(), c.Kind);
    EXPECT_EQ(entry.BitCount(), c.BitCount);
    EXPECT_EQ(data.GetHotSpot(0).X, 3);
    EXPECT_EQ(data.GetHotSpot(0).Y, 5);
    // Alpha below 128 is transparent, 128 and above opaque.
    EXPECT_EQ(entry.PixelAt(0, 0).A, 0);
    if (c.Kind == TImageKind::Indexed) {
      EXPECT_EQ(entry.PixelAt(3, 1).A, 0);
      EXPECT_EQ(entry.PixelAt(4, 1).A, 255);
    }
    bool isXor = false;
    entry.PixelAt(2, 2, &isXor);
    EXPECT_EQ(isXor, c.KeepsXor);
    if (!c.KeepsXor) EXPECT_EQ(entry.PixelAt(2, 2), (TRgba{0, 0, 0, 255}));  // inverted white
    // Exact colours where the palette holds them.
    if (c.Format == TEntryFormat::Palette8 || c.Format == TEntryFormat::Bmp32)
      EXPECT_EQ(entry.PixelAt(5, 6), sample.At(5, 6));
    if (c.Format == TEntryFormat::Palette8) {
      EXPECT_EQ(history.StepCount(), 0u);  // 8-bit already: nothing to do
      continue;
    }
    history.Undo(data);
    EXPECT_EQ(SaveBytes(data), before);
    history.Redo(data);
    EXPECT_EQ(data.GetEntry(0).Kind(), c.Kind);
  }
}

TEST(EntryConvert, OneBitPicksBlackOrWhite) {
  TPicture p(2, 1);
  p.At(0, 0) = TRgba{200, 200, 150, 255};
  p.At(1, 0) = TRgba{40, 90, 30, 255};
  const auto image = ImageInFormat(p, TEntryFormat::Palette1);
  bool isXor = false;
  EXPECT_EQ(image->PixelAt(0, 0, isXor), (TRgba{255, 255, 255, 255}));
  EXPECT_EQ(image->PixelAt(1, 0, isXor), (TRgba{0, 0, 0, 255}));
}

TEST(EntryConvert, XorPixelsNeverTakeTheTransparentColour) {
  // A palette whose colour 0 is the XOR pixel's own colour: masked colour 0
  // would be transparent, so the pixel takes the nearest other colour.
  TPicture p(1, 1);
  p.At(0, 0) = TRgba{250, 0, 0, 255};
  p.Xor[0] = 1;
  const auto image = PaletteImage(p, 2, {TColor{255, 0, 0}, TColor{128, 0, 0}, TColor{0, 0, 255}});
  bool isXor = false;
  EXPECT_EQ(image->PixelAt(0, 0, isXor), (TRgba{128, 0, 0, 255}));
  EXPECT_TRUE(isXor);
}

TEST(EntryConvert, IconRecordFollowsTheNewBitCount) {
  fixtures::EntrySpec spec;
  spec.BitCount = 4;
  spec.HotSpotX = 1;  // an icon's planes
  spec.HotSpotY = 4;  // and bit count
  TCursorData data;
  LoadBytes(data, fixtures::BuildCursorFile({spec}, 1));
  TCommandHistory history;
  history.Execute(ConvertEntryCommand(data, data.GetEntry(0).Id(), TEntryFormat::Bmp32), data);
  EXPECT_EQ(data.GetEntry(0).DirEntry().HotSpotX, 1);
  EXPECT_EQ(data.GetEntry(0).DirEntry().HotSpotY, 32);
}

}  // namespace
}  // namespace tandor
