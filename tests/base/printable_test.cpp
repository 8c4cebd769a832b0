// Outside text in messages: control characters and invalid UTF-8 escaped,
// valid UTF-8 as it is.
#include "base/printable.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "base/errors.h"

namespace tandor {
namespace {

// Feeds byte strings to Printable and compares the result with the exact text a reader should see.
// The table drives one parameterized test, and two further tests cover repeated escaping and the
// file error messages that carry a name. Line feed, tab and return get their short escapes; other
// control characters and bytes that form no valid UTF-8 become \x and two lower-case hex digits.
struct TEscapeCase {
  const char* Name;
  // A std::string, not a char pointer, so that a case can hold a NUL byte.
  std::string Text;
  std::string Shown;
};

class PrintableCases : public ::testing::TestWithParam<TEscapeCase> {};

TEST_P(PrintableCases, ShowsTheTextSafely) { EXPECT_EQ(Printable(GetParam().Text), GetParam().Shown); }

// Literals are split where a hex digit follows a \x escape, because C++ would otherwise read it as
// part of the escape. The NUL case passes the length 4, or the string would end after "a". A
// broken sequence is escaped byte by byte: "\xe2\x86", an arrow without its third byte, gives
// "\\xe2\\x86".
INSTANTIATE_TEST_SUITE_P(Table, PrintableCases,
                         ::testing::Values(TEscapeCase{"Plain", "cat.cur", "cat.cur"},
                                           TEscapeCase{"LineFeedTabReturn", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
                                           TEscapeCase{"Escape", "\x1b[2J\x1b]0;title\a", "\\x1b[2J\\x1b]0;title\\x07"},
                                           TEscapeCase{"NulAndDelete", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
                                           TEscapeCase{"ValidUtf8",
                                                       "curseur-\xc3\xa9t\xc3\xa9-\xe2\x86\x92-\xf0\x9f\x96\xb1",
                                                       "curseur-\xc3\xa9t\xc3\xa9-\xe2\x86\x92-\xf0\x9f\x96\xb1"},
                                           TEscapeCase{"C1Control",
                                                       "a\xc2\x9b"
                                                       "2J",
                                                       "a\\xc2\\x9b2J"},
                                           TEscapeCase{"NoBreakSpaceIsNoControl",
                                                       "a\xc2\xa0"
                                                       "b",
                                                       "a\xc2\xa0"
                                                       "b"},
                                           TEscapeCase{"InvalidBytes",
                                                       "\xff\xfe"
                                                       "a\x80",
                                                       "\\xff\\xfea\\x80"},
                                           TEscapeCase{"Truncated", "a\xe2\x86", "a\\xe2\\x86"},
                                           TEscapeCase{"Overlong", "\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
                                           TEscapeCase{"Surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                                           TEscapeCase{"AboveUnicode", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
                                           TEscapeCase{"BackslashStays", "a\\nb", "a\\nb"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Holds because a backslash passes unchanged: the first pass leaves plain ASCII, in which the
// second finds nothing to escape. Escaping backslashes too would break this.
TEST(Printable, EscapingTwiceChangesNothing) {
  const std::string once = Printable("x\n\x1b\xff");
  EXPECT_EQ(Printable(once), once);
}

// The name must be escaped inside the exception's text, since what() is compared whole. The error
// number adds nothing to that text.
TEST(Printable, FileErrorsShowNamesEscaped) {
  EXPECT_STREQ(EFCreateError("a\nb\x1b]0;t\a.cur", EACCES).what(), "Ne peut créer le fichier a\\nb\\x1b]0;t\\x07.cur");
  EXPECT_STREQ(EFOpenError("\x1b[2J", ENOENT).what(), "Ne peut ouvrir le fichier \\x1b[2J");
}

}  // namespace
}  // namespace tandor
