// index.theme as xcurconv writes and reads it: every value cleaned of
// controls, and what is written reads back as it was written.
#include "document/formats/index_theme.h"

#include <gtest/gtest.h>

namespace tandor {
namespace {

using namespace std::string_literals;

// Text is the raw value and Written the form expected in the file, so a backslash in Text stands
// doubled in Written. Both are std::string, not char pointers, because some texts hold a zero
// byte.
struct ValueCase {
  const char* Case;
  std::string Text;
  std::string Written;
};
std::ostream& operator<<(std::ostream& Out, const ValueCase& C) { return Out << C.Case; }

class DesktopEntryValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DesktopEntryValueTest, WrittenCleanAndReadBack) {
  EXPECT_EQ(DesktopEntryValue(GetParam().Text), GetParam().Written);
  // Each key gets the same rule, and reading gives the text without escapes.
  const std::string file = WriteIndexTheme({GetParam().Text, GetParam().Text, GetParam().Text});
  // A line feed may appear only because it ends each line of the file. The cast matters where char
  // is signed: UTF-8 bytes from 0x80 up would compare as negative and fail.
  for (const char c : file) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
  EXPECT_EQ(file.find('\x7f'), std::string::npos);
  // U+009B is the bytes C2 9B, both above 0x20, so the loop over single bytes cannot catch it.
  EXPECT_EQ(file.find("\xc2\x9b"), std::string::npos);
  const TIndexTheme back = ReadIndexTheme(file);
  std::string unescaped = GetParam().Written;
  // The search resumes one past the kept backslash, so four in a row become two, not one.
  for (size_t at = unescaped.find("\\\\"); at != std::string::npos; at = unescaped.find("\\\\", at + 1))
    unescaped.erase(at, 1);
  EXPECT_EQ(back.Name, unescaped);
  EXPECT_EQ(back.Comment, unescaped);
  EXPECT_EQ(back.Inherits, unescaped);
  EXPECT_EQ(WriteIndexTheme(back), file);
}

// CR and LF each become a blank, hence two blanks in LineEnds, and blanks at the ends are trimmed
// afterwards. The C1Control literal is split because a b right after \x9b would be taken as
// another hex digit.
INSTANTIATE_TEST_SUITE_P(Table, DesktopEntryValueTest,
                         ::testing::Values(ValueCase{"Plain", "Ocean Blue", "Ocean Blue"},
                                           ValueCase{"LineEnds", "Sea\r\nBlue", "Sea  Blue"},
                                           ValueCase{"Nul", "Sea\0Blue"s, "Sea Blue"},
                                           ValueCase{"Escape", "red\x1b[31m", "red [31m"},
                                           ValueCase{"TabAndDelete", "a\tb\x7f", "a b"},
                                           ValueCase{"C1Control",
                                                     "a\xc2\x9b"
                                                     "b",
                                                     "a b"},
                                           ValueCase{"BlanksAtTheEnds", " \t name \r", "name"},
                                           ValueCase{"Backslash", "back\\slash\\n", "back\\\\slash\\\\n"},
                                           ValueCase{"NotUtf8", "caf\xe9", "caf\xef\xbf\xbd"},
                                           ValueCase{"Unicode", "Mer \xf0\x9f\x8c\x8a", "Mer \xf0\x9f\x8c\x8a"},
                                           ValueCase{"OnlyControls", "\r\n\0"s, ""}),
                         [](const auto& Info) { return std::string(Info.param.Case); });

TEST(IndexTheme, KeysWithoutValueAreLeftOut) {
  EXPECT_EQ(WriteIndexTheme({"Sea", "", "Adwaita"}), "[Icon Theme]\nName=Sea\nInherits=Adwaita\n");
}

TEST(IndexTheme, ReadsTheFirstOfEachKeyInItsGroup) {
  // The escapes \s and \t are read as a blank and a tab. Carriage returns and the blanks around
  // the equals sign are not part of a value.
  const TIndexTheme theme = ReadIndexTheme(
      "[Other]\nName=no\nInherits=no\n[Icon Theme]\r\nName = Sea\\sBlue\r\nInherits=breeze_cursors,hicolor\n"
      "Inherits=second\nComment=tab\\there\n[Next]\nComment=no\n");
  EXPECT_EQ(theme.Name, "Sea Blue");
  EXPECT_EQ(theme.Inherits, "breeze_cursors,hicolor");
  EXPECT_EQ(theme.Comment, "tab\there");
}

}  // namespace
}  // namespace tandor
