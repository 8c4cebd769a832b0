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

}  // namespace
}  // namespace tandor
