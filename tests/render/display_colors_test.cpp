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

// Each backdrop under a transparent, a half-transparent and an XOR pixel;
// the checkerboard's squares of 8 alternate from a light top-left one.
TEST(DisplayColor, OverEachBackdrop) {
  struct Case {
    TBackdrop Backdrop;
    int X, Y;
    TColor Clear, HalfRed;
  };
  const Case cases[] = {
      {TBackdrop::Olive, 0, 0, {128, 128, 0}, {192, 64, 0}},
      {TBackdrop::Light, 9, 0, {255, 255, 255}, {255, 127, 127}},
      {TBackdrop::Dark, 0, 9, {32, 32, 32}, {144, 16, 16}},
      {TBackdrop::Checkerboard, 7, 7, {255, 255, 255}, {255, 127, 127}},
      {TBackdrop::Checkerboard, 8, 7, {204, 204, 204}, {230, 102, 102}},
      {TBackdrop::Checkerboard, 7, 8, {204, 204, 204}, {230, 102, 102}},
      {TBackdrop::Checkerboard, 8, 8, {255, 255, 255}, {255, 127, 127}},
      {TBackdrop::Checkerboard, 255, 0, {204, 204, 204}, {230, 102, 102}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.Backdrop) << " at " << c.X << "," << c.Y);
    EXPECT_EQ(BackdropColor(c.Backdrop, c.X, c.Y), c.Clear);
    EXPECT_EQ(DisplayColorAt(TRgba{1, 2, 3, 0}, false, c.Backdrop, c.X, c.Y), c.Clear);
    EXPECT_EQ(DisplayColorAt(TRgba{255, 0, 0, 128}, false, c.Backdrop, c.X, c.Y), c.HalfRed);
    EXPECT_EQ(DisplayColorAt(TRgba{1, 2, 3, 255}, true, c.Backdrop, c.X, c.Y), InvertColor);
  }
}

}  // namespace
}  // namespace tandor
