#include "document/operations/scale.h"

#include <gtest/gtest.h>

namespace tandor {
namespace {

TPicture Checker(int32_t Side) {
  TPicture p(Side, Side);
  for (int32_t y = 0; y < Side; ++y)
    for (int32_t x = 0; x < Side; ++x) p.At(x, y) = (x + y) % 2 ? TRgba{255, 0, 0, 255} : TRgba{0, 0, 255, 255};
  return p;
}

TEST(Scale, WholeFactorUpRepeatsPixels) {
  const TPicture source = Checker(3);
  const TPicture big = ScalePicture(source, 6, 6);
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) ASSERT_EQ(big.At(x, y), source.At(x / 2, y / 2));
}

TEST(Scale, WholeFactorDownPicksPixelsWithoutBlending) {
  const TPicture small = ScalePicture(Checker(8), 4, 4);
  for (const TRgba& p : small.Pixels) EXPECT_TRUE(p == (TRgba{255, 0, 0, 255}) || p == (TRgba{0, 0, 255, 255}));
}

TEST(Scale, OtherFactorsAverageByArea) {
  // 2 x 2 -> 3 x 3: the centre pixel covers all four source pixels equally.
  TPicture source(2, 2);
  source.At(0, 0) = TRgba{200, 0, 0, 255};
  source.At(1, 0) = TRgba{0, 200, 0, 255};
  source.At(0, 1) = TRgba{0, 0, 200, 255};
  source.At(1, 1) = TRgba{0, 0, 0, 0};
  const TPicture scaled = ScalePicture(source, 3, 3);
  EXPECT_EQ(scaled.At(0, 0), source.At(0, 0));
  EXPECT_EQ(scaled.At(2, 2), source.At(1, 1));
  // Transparent pixels lend no colour: only alpha drops.
  EXPECT_EQ(scaled.At(1, 1), (TRgba{67, 67, 67, 191}));
  EXPECT_EQ(scaled.At(1, 0), (TRgba{100, 100, 0, 255}));
}

TEST(Scale, UniformPictureStaysUniform) {
  TPicture source(7, 5);
  for (TRgba& p : source.Pixels) p = TRgba{12, 34, 56, 78};
  const TPicture scaled = ScalePicture(source, 11, 3);
  ASSERT_EQ(scaled.Pixels.size(), 33u);
  for (const TRgba& p : scaled.Pixels) EXPECT_EQ(p, (TRgba{12, 34, 56, 78}));
}

// The averaged rule (new sizes in the editor), factor by factor: whole
// factors down average every covered pixel, whole factors up repeat.
TEST(Scale, AveragedRuleByFactor) {
  const TRgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clear{};
  struct Case {
    const char* Name;
    int32_t From, To;
    std::vector<TRgba> Row;  // a one-row source, scaled to To x 1
    std::vector<TRgba> Want;
  };
  const Case cases[] = {
      {"2:1 averages", 2, 1, {red, blue}, {TRgba{128, 0, 128, 255}}},
      // A transparent pixel beside an opaque red one: red, half covered.
      {"2:1 alpha edge keeps red", 2, 1, {red, clear}, {TRgba{255, 0, 0, 128}}},
      {"4:2 alpha edge", 4, 2, {clear, red, red, red}, {TRgba{255, 0, 0, 128}, red}},
      {"3:2 area-weighted", 3, 2, {red, blue, blue}, {TRgba{170, 0, 85, 255}, blue}},
      {"1:3 repeats", 1, 3, {red}, {red, red, red}},
      {"2:3 area-weighted up", 2, 3, {red, clear}, {red, TRgba{255, 0, 0, 128}, clear}},
  };
  for (const Case& c : cases) {
    TPicture source(c.From, 1);
    source.Pixels = c.Row;
    const TPicture scaled = ScalePicture(source, c.To, 1, TScaleRule::Averaged);
    ASSERT_EQ(scaled.Pixels.size(), c.Want.size()) << c.Name;
    for (size_t i = 0; i < c.Want.size(); ++i) EXPECT_EQ(scaled.Pixels[i], c.Want[i]) << c.Name << " pixel " << i;
  }
}

TEST(Scale, AveragedRuleKeepsThinLinesTheCrispRuleDrops) {
  // A one-pixel vertical line at column 0: 4 -> 2 picks columns 1 and 3.
  TPicture source(4, 4);
  for (int32_t y = 0; y < 4; ++y) source.At(0, y) = TRgba{0, 0, 0, 255};
  EXPECT_EQ(ScalePicture(source, 2, 2, TScaleRule::Crisp).At(0, 0).A, 0);
  EXPECT_EQ(ScalePicture(source, 2, 2, TScaleRule::Averaged).At(0, 0), (TRgba{0, 0, 0, 128}));
}

}  // namespace
}  // namespace tandor
