// Trimming blanks and carriage returns from both ends, the inside untouched.
#include <gtest/gtest.h>

#include "base/text.h"

namespace tandor {
namespace {

struct TTrimCase {
  const char* Name;
  const char* Text;
  const char* Left;
  const char* Right;
  const char* Both;
};

class TrimTest : public ::testing::TestWithParam<TTrimCase> {};

// Each text goes through the three functions separately, which shows that TrimLeft and TrimRight
// leave the other end as it was.
TEST_P(TrimTest, RemovesWhiteSpaceAtTheEndsOnly) {
  const TTrimCase& Case = GetParam();
  EXPECT_EQ(TrimLeft(Case.Text), Case.Left);
  EXPECT_EQ(TrimRight(Case.Text), Case.Right);
  EXPECT_EQ(Trim(Case.Text), Case.Both);
}

// A line feed is not trimmed and stops the trimming, so LineFeedKept stays whole. In BothEnds the
// blanks around the equals sign remain. OnlyWhiteSpace has nothing to stop at, so the result is
// empty.
INSTANTIATE_TEST_SUITE_P(Texts, TrimTest,
                         ::testing::Values(TTrimCase{"Empty", "", "", "", ""},
                                           TTrimCase{"OnlyWhiteSpace", " \t\r ", "", "", ""},
                                           TTrimCase{"Nothing", "a b", "a b", "a b", "a b"},
                                           TTrimCase{"BothEnds", "\t a = b \r", "a = b \r", "\t a = b", "a = b"},
                                           TTrimCase{"LineFeedKept", "\na\n", "\na\n", "\na\n", "\na\n"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor
