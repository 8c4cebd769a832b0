// ChangeExt on its own: the output name for every shape of input name.
#include "change_ext.h"
#include "test_names.h"

#include <gtest/gtest.h>

namespace bmpico {

namespace {

// Checks ChangeExt on plain strings, with no files involved: each case gives a name, a new
// extension without its dot, and the full name expected. One parameterized test runs the whole
// table.
struct TChangeExtCase {
  const char* Name;
  const char* Ext;
  const char* Expected;
};
// Found by GoogleTest through the namespace of its argument, so it must stay in the same one as
// the struct.
void PrintTo(const TChangeExtCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ChangeExtTest : public ::testing::TestWithParam<TChangeExtCase> {};

TEST_P(ChangeExtTest, ReplacesOrAppendsTheExtension) {
  EXPECT_EQ(ChangeExt(GetParam().Name, GetParam().Ext), GetParam().Expected);
}

// The extension starts at the last dot of the last path component, unless that dot comes first in
// it. So "/abs/x.y.bmp" loses ".bmp" alone, while "dir.d/file" and "a/.hidden" get an extension
// appended.
INSTANTIATE_TEST_SUITE_P(
    Names, ChangeExtTest,
    ::testing::Values(TChangeExtCase{"pics/cat.bmp", "ico", "pics/cat.ico"},
                      TChangeExtCase{"CAT.BMP", "ico", "CAT.ico"}, TChangeExtCase{"cat.ico", "bmp", "cat.bmp"},
                      TChangeExtCase{"cat.jpeg", "ico", "cat.ico"}, TChangeExtCase{"cat", "ico", "cat.ico"},
                      TChangeExtCase{"pics/cat", "bmp", "pics/cat.bmp"},
                      TChangeExtCase{"pics/ab", "ico", "pics/ab.ico"}, TChangeExtCase{".hidden", "ico", ".hidden.ico"},
                      TChangeExtCase{"dir.d/file", "ico", "dir.d/file.ico"},
                      TChangeExtCase{"a/.hidden", "bmp", "a/.hidden.bmp"}, TChangeExtCase{"cat.", "ico", "cat.ico"},
                      TChangeExtCase{"/abs/x.y.bmp", "ico", "/abs/x.y.ico"}, TChangeExtCase{"ab", "ico", "ab.ico"},
                      TChangeExtCase{"", "ico", ".ico"}, TChangeExtCase{"b\xC3\xA9.bmp", "ico", "b\xC3\xA9.ico"}),
    [](const auto& Info) { return TestNameOf(Info.param.Name); });

}  // namespace

}  // namespace bmpico
