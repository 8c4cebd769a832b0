// PNG entries of every colour type and depth: painting changes the painted
// pixels only, so that a stream of 16-bit samples keeps the samples of every
// other pixel, and an entry whose pixels come back is the stream as read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/cursor_data.h"
#include "document/standard_colors.h"
#include "tests/document/test_support.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/png_fixtures.h"

namespace tandor {
namespace {

using fixtures::TPngColor;
using fixtures::TPngSpec;
using testing::LoadBytes;
using testing::SaveBytes;

constexpr int EntrySide = 256;
constexpr int PaintedX = 5, PaintedY = 7;
constexpr int PaintedColor = 9;
// An icon file of one entry: the record's size and offset of the image.
constexpr size_t RecordBytesInRes = 6 + 8, RecordImageOffset = 6 + 12;

TPngSpec Kind(TPngColor Color, int Bits) {
  TPngSpec spec;
  spec.Width = spec.Height = EntrySide;
  spec.Color = Color;
  spec.BitDepth = Bits;
  // Samples that are mostly not multiples of 257, the ones 8 bits give.
  spec.Sample = [Bits](int X, int Y, int C) {
    return (static_cast<uint32_t>(X) * 251u + static_cast<uint32_t>(Y) * 65u + static_cast<uint32_t>(C) * 977u) %
           (1u << Bits);
  };
  if (Color == TPngColor::Palette) {
    for (int i = 0; i < 256 * 3; ++i) spec.Palette.push_back(static_cast<uint8_t>(i * 29 + 3));
    for (int i = 0; i < 40; ++i) spec.Transparency.push_back(static_cast<uint8_t>(i * 6));
  }
  return spec;
}

struct TEntryKind {
  const char* Name;
  TPngColor Color;
  int Bits;
};

const TEntryKind kEntryKinds[] = {
    {"Rgba16", TPngColor::Rgba, 16}, {"Rgb16", TPngColor::Rgb, 16},
    {"Gray16", TPngColor::Gray, 16}, {"GrayAlpha16", TPngColor::GrayAlpha, 16},
    {"Rgba8", TPngColor::Rgba, 8},   {"Rgb8", TPngColor::Rgb, 8},
    {"Gray8", TPngColor::Gray, 8},   {"Palette8", TPngColor::Palette, 8},
};

std::vector<uint8_t> IconOf(const std::vector<uint8_t>& Png) {
  fixtures::EntrySpec entry;
  entry.Width = entry.Height = 0;  // 256
  entry.BitCount = 32;
  entry.Png = Png;
  return fixtures::BuildCursorFile({entry}, 1);
}

std::vector<uint8_t> StreamOfSaved(const std::vector<uint8_t>& File) {
  const size_t at = testing::U32At(File, RecordImageOffset);
  const size_t size = testing::U32At(File, RecordBytesInRes);
  return std::vector<uint8_t>(File.begin() + static_cast<std::ptrdiff_t>(at),
                              File.begin() + static_cast<std::ptrdiff_t>(at + size));
}

class PngEntries : public ::testing::TestWithParam<TEntryKind> {
protected:
  void SetUp() override {
    Png = fixtures::BuildPngOf(Kind(GetParam().Color, GetParam().Bits));
    LoadBytes(Data, IconOf(Png));
  }
  std::vector<uint8_t> Png;
  TCursorData Data;
};

TEST_P(PngEntries, PaintingOnePixelChangesThatPixelOnly) {
  ASSERT_TRUE(Data.GetEntry(0).Paint(PaintedX, PaintedY, PaintedColor, TPaintMode::Opaque));
  const fixtures::TPngSamples before = fixtures::ReadPngSamples(Png);
  const fixtures::TPngSamples after = fixtures::ReadPngSamples(StreamOfSaved(SaveBytes(Data)));
  ASSERT_EQ(after.Width, EntrySide);
  ASSERT_EQ(after.Height, EntrySide);
  EXPECT_EQ(after.BitDepth, GetParam().Bits < 16 ? 8 : 16);
  std::vector<std::pair<int, int>> moved;
  for (int y = 0; y < EntrySide; ++y)
    for (int x = 0; x < EntrySide; ++x) {
      const size_t i = (static_cast<size_t>(y) * EntrySide + x) * 4;
      if (!std::equal(&before.Rgba[i], &before.Rgba[i] + 4, &after.Rgba[i])) moved.emplace_back(x, y);
    }
  EXPECT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved.front(), std::make_pair(PaintedX, PaintedY));
  // The painted pixel is its colour at 16 bits exactly.
  const TColor painted = StandardColors[PaintedColor];
  const size_t p = (static_cast<size_t>(PaintedY) * EntrySide + PaintedX) * 4;
  EXPECT_EQ(std::vector<uint16_t>(&after.Rgba[p], &after.Rgba[p] + 4),
            (std::vector<uint16_t>{static_cast<uint16_t>(painted.R * 257), static_cast<uint16_t>(painted.G * 257),
                                   static_cast<uint16_t>(painted.B * 257), 65535}));
}

TEST_P(PngEntries, UndoneIsTheStreamAsRead) {
  TCursorEntry& entry = Data.GetEntry(0);
  const std::vector<uint8_t> state = entry.PixelState();
  ASSERT_TRUE(entry.Paint(PaintedX, PaintedY, PaintedColor, TPaintMode::Opaque));
  EXPECT_NE(StreamOfSaved(SaveBytes(Data)), Png);
  entry.SetPixelState(state);
  EXPECT_EQ(StreamOfSaved(SaveBytes(Data)), Png);
}

INSTANTIATE_TEST_SUITE_P(Png, PngEntries, ::testing::ValuesIn(kEntryKinds),
                         [](const ::testing::TestParamInfo<TEntryKind>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor
