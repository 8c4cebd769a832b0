#include "document/operations/scale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tandor::xcur {
namespace {

struct TimingCase {
  uint32_t Jiffies;
  uint32_t Ms;
};

class JiffiesTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(JiffiesTest, BothWays) {
  EXPECT_EQ(JiffiesToMs(GetParam().Jiffies), GetParam().Ms);
  EXPECT_EQ(MsToJiffies(GetParam().Ms), GetParam().Jiffies);
}

INSTANTIATE_TEST_SUITE_P(Table, JiffiesTest,
                         ::testing::Values(TimingCase{1, 17}, TimingCase{2, 33}, TimingCase{3, 50}, TimingCase{6, 100},
                                           TimingCase{10, 167}, TimingCase{60, 1000}),
                         [](const auto& Info) { return "j" + std::to_string(Info.param.Jiffies); });

TEST(Jiffies, EveryJiffyCountSurvivesMilliseconds) {
  for (uint32_t j = 1; j < 100000; j += 7) ASSERT_EQ(MsToJiffies(JiffiesToMs(j)), j);
}

TEST(Jiffies, MillisecondsRoundToAtLeastOneJiffy) {
  EXPECT_EQ(MsToJiffies(0), 1u);
  EXPECT_EQ(MsToJiffies(8), 1u);
  EXPECT_EQ(MsToJiffies(16), 1u);
  EXPECT_EQ(MsToJiffies(25), 2u);  // 1.5 jiffies rounds up
  // More milliseconds than 32 bits hold: the longest delay instead.
  EXPECT_EQ(JiffiesToMs(0xFFFFFFFFu), 0xFFFFFFFFu);
}

// A loop's steps convert as a whole: each step ends at its exact end time
// rounded, so the cycle keeps its length.
struct CycleCase {
  const char* Name;
  std::vector<uint32_t> From;
  std::vector<uint32_t> To;
};

class StepsInMsTest : public ::testing::TestWithParam<CycleCase> {};
TEST_P(StepsInMsTest, KeepTheCycle) { EXPECT_EQ(StepsInMs(GetParam().From), GetParam().To); }
INSTANTIATE_TEST_SUITE_P(Table, StepsInMsTest,
                         ::testing::Values(CycleCase{"OneJiffySteps", {1, 1, 1}, {17, 16, 17}},
                                           CycleCase{"Whole", {6, 6}, {100, 100}},
                                           CycleCase{"Mixed", {1, 10, 2}, {17, 166, 34}},
                                           CycleCase{"Longest", {0xFFFFFFFFu}, {0xFFFFFFFFu}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

class StepsInJiffiesTest : public ::testing::TestWithParam<CycleCase> {};
TEST_P(StepsInJiffiesTest, KeepTheCycle) { EXPECT_EQ(StepsInJiffies(GetParam().From), GetParam().To); }
INSTANTIATE_TEST_SUITE_P(Table, StepsInJiffiesTest,
                         ::testing::Values(CycleCase{"HalfJiffies", {25, 25, 25, 25}, {2, 1, 2, 1}},
                                           CycleCase{"TwoAndAHalf", {42, 42, 42, 42}, {3, 2, 3, 2}},
                                           CycleCase{"Whole", {100, 50}, {6, 3}},
                                           CycleCase{"ShorterThanAJiffy", {13, 13, 13, 13, 13}, {1, 1, 0, 1, 1}},
                                           CycleCase{"ZeroIsOneJiffy", {0, 0, 0}, {1, 1, 1}},
                                           CycleCase{"TooShortForAny", {1, 1}, {1, 0}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Cycle, TwoHundredStepsOf13MsKeepTheirLength) {
  const std::vector<uint32_t> jiffies = StepsInJiffies(std::vector<uint32_t>(200, 13));
  uint64_t total = 0;
  for (uint32_t j : jiffies) total += j;
  EXPECT_EQ(total, 156u);  // 2600 ms
}

TEST(Premultiplication, OpaqueAndTransparent) {
  EXPECT_EQ(PremultipliedArgb(TRgba{10, 20, 30, 255}), 0xFF0A141Eu);
  EXPECT_EQ(PremultipliedArgb(TRgba{10, 20, 30, 0}), 0u);
  EXPECT_EQ(StraightRgba(0xFF0A141Eu), (TRgba{10, 20, 30, 255}));
  EXPECT_EQ(StraightRgba(0x00FFFFFFu), (TRgba{0, 0, 0, 0}));
}

TEST(Premultiplication, HalfAlphaRoundsToNearest) {
  // 255 x 128 / 255 = 128; 1 x 128 / 255 = 0.502 -> 1; 100 x 128 / 255 = 50.2 -> 50
  EXPECT_EQ(PremultipliedArgb(TRgba{255, 1, 100, 128}), 0x80800132u);
  // back: 128 x 255 / 128 = 255; 1 x 255 / 128 = 1.99 -> 2; 50 x 255 / 128 = 99.6 -> 100
  EXPECT_EQ(StraightRgba(0x80800132u), (TRgba{255, 2, 100, 128}));
}

TEST(Premultiplication, ColourAboveAlphaIsCapped) {
  EXPECT_EQ(StraightRgba(0x10FF0000u), (TRgba{255, 0, 0, 0x10}));
}

TEST(Premultiplication, SecondRoundTripChangesNothing) {
  for (int a = 1; a < 256; ++a)
    for (int c = 0; c < 256; ++c) {
      const TRgba once = StraightRgba(PremultipliedArgb(TRgba{static_cast<uint8_t>(c), 0, 0, static_cast<uint8_t>(a)}));
      ASSERT_EQ(StraightRgba(PremultipliedArgb(once)), once) << c << " " << a;
      ASSERT_EQ(PremultipliedArgb(once), PremultipliedArgb(TRgba{static_cast<uint8_t>(c), 0, 0, static_cast<uint8_t>(a)}));
    }
}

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
}  // namespace tandor::xcur
