// The compiled-in label font: one distinct glyph per printable character,
// text drawn where asked and clipped at the picture's edges.
#include "render/bitmap_font.h"

#include <gtest/gtest.h>

#include <set>

namespace tandor {
namespace {

TEST(BitmapFont, EveryPrintableCharacterHasItsOwnGlyph) {
  std::set<TGlyphRows> seen;
  for (char c = FirstGlyph;; ++c) {
    const TGlyphRows& rows = GlyphRows(c);
    for (uint8_t row : rows) EXPECT_LT(row, 1u << GlyphWidth) << c;
    EXPECT_TRUE(seen.insert(rows).second) << "'" << c << "' looks like another character";
    if (c != ' ') EXPECT_NE(rows, TGlyphRows{}) << "'" << c << "' is blank";
    if (c == LastGlyph) break;
  }
  EXPECT_EQ(seen.size(), 95u);
  EXPECT_EQ(GlyphRows(' '), TGlyphRows{});
}

// Capitals and digits stand on the baseline; g, j, p, q and y go below it.
TEST(BitmapFont, DescendersBelowTheAscent) {
  const auto below = [](char c) {
    const TGlyphRows& rows = GlyphRows(c);
    bool any = false;
    for (int32_t r = GlyphAscent; r < GlyphHeight; ++r) any = any || rows[static_cast<size_t>(r)] != 0;
    return any;
  };
  for (const char c : std::string("ABCXYZ0123456789aeox")) EXPECT_FALSE(below(c)) << c;
  for (const char c : std::string("gjpqy_,;")) EXPECT_TRUE(below(c)) << c;
}

TEST(BitmapFont, OtherCharactersShowAsUnknown) {
  struct TCase {
    std::string Text;
    std::string Shown;
  };
  const TCase cases[] = {
      {"left_ptr", "left_ptr"},
      {"a\tb\x7F", "a?b?"},
      {"caf\xC3\xA9!", "caf?!"},          // one UTF-8 sequence, one glyph
      {"\xE2\x86\x96x", "?x"},            // three bytes
      {"\xA9z", "z"},                     // a stray continuation byte
      {"", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(FontText(c.Text), c.Shown) << c.Text;
  EXPECT_EQ(GlyphRows('\n'), GlyphRows(UnknownGlyph));
}

TEST(BitmapFont, TextWidthLeavesNoColumnAfterTheLast) {
  EXPECT_EQ(TextWidth(0), 0);
  EXPECT_EQ(TextWidth(1), 5);
  EXPECT_EQ(TextWidth(3), 17);
}

// "L|" drawn at (2, 1): the L is its left column and its bottom row, the
// bar the middle column of the next glyph, six pixels on.
TEST(BitmapFont, DrawTextPutsGlyphsWhereAsked) {
  const TColor ink{10, 20, 30};
  const TRgba paper{200, 200, 200, 255};
  TPicture picture(16, 10);
  for (TRgba& p : picture.Pixels) p = paper;
  DrawText(picture, 2, 1, "L|", ink);
  for (int32_t y = 0; y < picture.Height; ++y) {
    for (int32_t x = 0; x < picture.Width; ++x) {
      const bool inL = (x == 2 && y >= 1 && y <= 7) || (y == 7 && x >= 2 && x <= 6);
      const bool inBar = x == 10 && y >= 1 && y <= 7;
      const TRgba expected = inL || inBar ? TRgba{ink.R, ink.G, ink.B, 255} : paper;
      ASSERT_EQ(picture.At(x, y), expected) << x << "," << y;
    }
  }
}

TEST(BitmapFont, DrawTextClipsAtTheEdges) {
  TPicture picture(4, 4);
  DrawText(picture, -3, -5, "MW", TColor{255, 255, 255});
  DrawText(picture, 2, 2, "########", TColor{255, 255, 255});
  DrawText(picture, -2147483647, 2147483600, "X", TColor{255, 255, 255});
  // '#' has its column 1 set on row 0: at (3, 2).
  EXPECT_EQ(picture.At(3, 2), (TRgba{255, 255, 255, 255}));
  EXPECT_EQ(picture.At(2, 2), (TRgba{}));
}

}  // namespace
}  // namespace tandor
