// The colours the editor shows pictures in.
#include <gtest/gtest.h>

#include "render/display_colors.h"

namespace tandor {
namespace {

TEST(DisplayColours, AreOliveAndGray) {
  EXPECT_EQ(TransparentColor, (TColor{128, 128, 0}));
  EXPECT_EQ(InvertColor, (TColor{128, 128, 128}));
}

// Fully transparent pixels show olive, XOR pixels gray, partial alpha blends
// over olive.
TEST(DisplayColor, BlendsOverTheTransparentColour) {
  EXPECT_EQ(DisplayColor(TRgba{1, 2, 3, 0}, false), TransparentColor);
  EXPECT_EQ(DisplayColor(TRgba{1, 2, 3, 255}, true), InvertColor);
  EXPECT_EQ(DisplayColor(TRgba{1, 2, 3, 255}, false), (TColor{1, 2, 3}));
  EXPECT_EQ(DisplayColor(TRgba{255, 0, 0, 128}, false), (TColor{192, 64, 0}));
}

}  // namespace
}  // namespace tandor
