// The animated-cursor model: each frame opens as a cursor document, and
// step durations convert between jiffies and milliseconds.
#include "document/animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/errors.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using fixtures::EntrySpec;

// Frames of different entry counts and hotspots: frame f has f + 1 entries
// whose hotspots are f, 2 f.
TAniFile ThreeFrames() {
  TAniFile ani;
  for (uint16_t f = 0; f < 3; ++f) {
    EntrySpec spec;
    spec.HotSpotX = f;
    spec.HotSpotY = static_cast<uint16_t>(2 * f);
    ani.Frames.push_back(fixtures::BuildCursorFile(std::vector<EntrySpec>(f + 1u, spec)));
  }
  // Two steps for three frames, with frame 1 in neither: FrameDocument takes a frame's index, not
  // a step's.
  ani.Steps = {TAniStep{2, 3}, TAniStep{0, 3}};
  return ani;
}

TEST(FrameDocument, EachFrameOpensAsACursorDocument) {
  const TAniFile ani = ThreeFrames();
  for (size_t f = 0; f < ani.Frames.size(); ++f) {
    const std::unique_ptr<TCursorData> data = FrameDocument(ani, f);
    ASSERT_EQ(data->Count(), static_cast<int32_t>(f + 1)) << "frame " << f;
    EXPECT_EQ(data->GetHotSpot(0).X, static_cast<int32_t>(f)) << "frame " << f;
    EXPECT_EQ(data->GetHotSpot(0).Y, static_cast<int32_t>(2 * f)) << "frame " << f;
  }
}

// Index 3 is the first one past the end of three frames.
TEST(FrameDocument, NoSuchFrameIsAListError) { EXPECT_THROW(FrameDocument(ThreeFrames(), 3), EListError); }

TEST(FrameDocument, ACutFrameRaisesTheDocumentsReadError) {
  TAniFile ani = ThreeFrames();
  // Four bytes are fewer than the cursor header's six. FrameDocument lets the read error through
  // as it is, while TAnimation::Frame reports an unreadable frame as EInputRefused.
  ani.Frames[1].resize(4);
  EXPECT_THROW(FrameDocument(ani, 1), EReadError);
}

struct TimingCase {
  uint32_t Jiffies;
  uint32_t Ms;
};

class JiffiesTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(JiffiesTest, BothWays) {
  // A jiffy is 1/60 s. One jiffy is 16.67 ms and rounds to 17; back again, 17 ms is 1.02 jiffies
  // and rounds to 1.
  EXPECT_EQ(JiffiesToMs(GetParam().Jiffies), GetParam().Ms);
  EXPECT_EQ(MsToJiffies(GetParam().Ms), GetParam().Jiffies);
}

INSTANTIATE_TEST_SUITE_P(Table, JiffiesTest,
                         ::testing::Values(TimingCase{1, 17}, TimingCase{2, 33}, TimingCase{3, 50}, TimingCase{6, 100},
                                           TimingCase{10, 167}, TimingCase{60, 1000}),
                         [](const auto& Info) { return "j" + std::to_string(Info.param.Jiffies); });

TEST(Jiffies, EveryJiffyCountSurvivesMilliseconds) {
  // Rounding to whole milliseconds is off by at most 0.5 ms, or 0.03 jiffy, too little to change
  // the result on the way back. Zero is left out because 0 ms gives 1 jiffy.
  for (uint32_t j = 1; j < 100000; j += 7) ASSERT_EQ(MsToJiffies(JiffiesToMs(j)), j);
}

TEST(Jiffies, MillisecondsRoundToAtLeastOneJiffy) {
  EXPECT_EQ(MsToJiffies(0), 1u);
  // 8 ms is 0.48 jiffy, which would round to 0 and is raised to 1.
  EXPECT_EQ(MsToJiffies(8), 1u);
  EXPECT_EQ(MsToJiffies(16), 1u);
  EXPECT_EQ(MsToJiffies(25), 2u);  // 1.5 jiffies rounds up
  // More milliseconds than 32 bits hold: the longest delay instead.
  EXPECT_EQ(JiffiesToMs(0xFFFFFFFFu), 0xFFFFFFFFu);
}

// A loop's steps convert as a whole: each step ends at its exact end time
// rounded, so the cycle keeps its length.
struct CycleCase {
  // Becomes part of the test's name, so it may hold only letters and digits.
  const char* Name;
  std::vector<uint32_t> From;
  std::vector<uint32_t> To;
};

class StepsInMsTest : public ::testing::TestWithParam<CycleCase> {};
// For {1, 10, 2} the steps end at 16.67, 183.33 and 216.67 ms, rounded to 17, 183 and 217; the
// differences are 17, 166 and 34. Rounding each step alone would give 17, 167 and 33.
TEST_P(StepsInMsTest, KeepTheCycle) { EXPECT_EQ(StepsInMs(GetParam().From), GetParam().To); }
INSTANTIATE_TEST_SUITE_P(Table, StepsInMsTest,
                         ::testing::Values(CycleCase{"OneJiffySteps", {1, 1, 1}, {17, 16, 17}},
                                           CycleCase{"Whole", {6, 6}, {100, 100}},
                                           CycleCase{"Mixed", {1, 10, 2}, {17, 166, 34}},
                                           CycleCase{"Longest", {0xFFFFFFFFu}, {0xFFFFFFFFu}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

class StepsInJiffiesTest : public ::testing::TestWithParam<CycleCase> {};
// Five steps of 13 ms end at 0.78, 1.56, 2.34, 3.12 and 3.9 jiffies, rounded to 1, 2, 2, 3 and 4,
// so the third step gets 0. A step of 0 ms counts as a whole jiffy, and a cycle too short for even
// one still gets 1, in its first step.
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
  // 200 * 13 ms is 2600 ms, or 156 jiffies. Converted one by one, each step would round up to 1
  // jiffy and the cycle would grow to 200.
  EXPECT_EQ(total, 156u);  // 2600 ms
}

}  // namespace
}  // namespace tandor
