// The command line, run in-process: usage, batches with refusals, the name
// rule, -o and -f.
#include "xcursor/cli.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "project_version.h"
#include "document/formats/xcursor_format.h"
#include "tests/xcursor/xcurconv_run.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using tandor::fixtures::ReadFileBytes;
using tandor::fixtures::WriteFileBytes;

using testing::TRun;
using testing::Xcurconv;

// gtest builds a fresh fixture for each test, so each one starts in its own temporary folder and
// can compare the whole listing from Dir.List() with an exact set of names. The inputs are built
// in code and written there. Conversions run through Xcurconv, which hands back exit status,
// output and errors.
class CliTest : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-cli"};
  std::string Path(const std::string& Name) const { return Dir.File(Name); }
  void Write(const std::string& Name, const Bytes& B) const { WriteFileBytes(Path(Name), B); }
  // Equal seeds must give equal bytes, since one test compares a file with a second call of this.
  // Different seeds tell two inputs apart when a test asks whose picture ended up in an output.
  Bytes Cursor(int Seed = 0) const { return fixtures::MultiSizeCursor({16, 32}, Seed); }
  // A cursor of two frames at the single size 32, which the verbose line of the batch test reports
  // as "1 sizes, 2 frames".
  Bytes Animated() const { return fixtures::AnimatedCursor(2, {{0, 2}, {1, 3}}, {32}); }
};

// One row of the usage table. Name becomes the suffix of the gtest name, so it must be unique and
// hold only letters, digits and underscores. Message is a fragment that must occur somewhere in
// the error text.
struct UsageCase {
  std::string Name;
  std::vector<std::string> Args;
  std::string Message;
};
// gtest prints parameters when it lists or fails a test. With this operator it shows the row's
// name, where it would otherwise dump the raw bytes of the struct.
std::ostream& operator<<(std::ostream& Out, const UsageCase& Case) { return Out << Case.Name; }

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, StatusTwoWithTheReason) {
  const TRun run = Xcurconv(GetParam().Args);
  EXPECT_EQ(run.ExitStatus, UsageStatus);
  // A substring search, so the program may put its name before the reason or add a hint after it
  // without breaking the table.
  EXPECT_NE(run.Err.find(GetParam().Message), std::string::npos) << run.Err;
  // A usage error writes nothing to standard output, so a caller that pipes it gets no partial
  // text.
  EXPECT_TRUE(run.Out.empty());
}

// The inputs named "a" and "b" are never created, so each row must fail on its arguments and not
// on reading a file. One bad item spoils a whole list: "24,300" is refused for the 300 though 24
// is in range, and "24,,32" for its empty item. ToWithInstall and SizeMissing put an option after
// the inputs, which shows that options are still recognised there.
INSTANTIATE_TEST_SUITE_P(
    Table, UsageTest,
    ::testing::Values(UsageCase{"NoFile", {}, "no file given"},
                      UsageCase{"UnknownOption", {"-x", "a"}, "unknown option -x"},
                      UsageCase{"OutputFileForTwoInputs", {"-o", "/nonexistent/out", "a", "b"}, "one input only"},
                      UsageCase{"SizeZero", {"-s", "0", "a"}, "not between 1 and 256"},
                      UsageCase{"SizeTooLarge", {"-s", "24,300", "a"}, "not between 1 and 256"},
                      UsageCase{"SizeNotANumber", {"-s", "24,,32", "a"}, "-s wants sizes"},
                      UsageCase{"SizeMissing", {"a", "-s"}, "-s needs a value"},
                      UsageCase{"ThemeOneFolder", {"--theme", "a"}, "--theme wants"},
                      UsageCase{"ThemeWithOutput", {"--theme", "-o", "x", "a", "b"}, "--theme takes no -o"},
                      UsageCase{"ToUnknown", {"--to", "ico", "a"}, "--to wants x, windows, png or hyprcursor"},
                      UsageCase{"ToTwice", {"--to", "x", "--to", "png", "a"}, "--to given twice"},
                      UsageCase{"ToPngWithTheme", {"--to", "png", "--theme", "a", "b"},
                                "--to png writes no theme (--theme goes with --to x"},
                      UsageCase{"ToListWithPng", {"--to", "x,png", "--theme", "a", "b"},
                                "--to png writes no theme (--theme goes with --to x"},
                      UsageCase{"ToListWithUnknown", {"--to", "x,ico", "--theme", "a", "b"},
                                "--to with --theme wants a list of x"},
                      UsageCase{"ToListForFiles", {"--to", "x,windows", "a"}, "--to wants x, windows, png or hyprcursor"},
                      UsageCase{"ToWithInstall", {"--to", "x", "--theme", "a", "b", "--install"}, "takes no --to"},
                      UsageCase{"ThreadsZero", {"-j", "0", "a"}, "-j wants a number of threads from 1 to 256"},
                      UsageCase{"ThreadsTooMany", {"-j", "257", "a"}, "-j wants a number of threads from 1 to 256"},
                      UsageCase{"ThreadsNotANumber", {"-j", "four", "a"}, "-j wants a number of threads"},
                      UsageCase{"ToPngWithSizes", {"--to", "png", "-s", "32", "a"}, "--to png takes no -s"},
                      UsageCase{"ListWithOutput", {"--list", "-o", "x", "a"}, "--list takes files only"},
                      UsageCase{"ListNoFile", {"--list"}, "no file given"}),
    [](const auto& Info) { return Info.param.Name; });

// Pins phrases of the help text that state promises about the conversion. Rewording one of them in
// the program needs the same change here.
TEST(Cli, HelpStatesTheNameRuleAndXorPixels) {
  const TRun run = Xcurconv({"--help"});
  EXPECT_EQ(run.ExitStatus, SuccessStatus);
  EXPECT_NE(run.Out.find("arrow.cur -> arrow"), std::string::npos);
  EXPECT_NE(run.Out.find("left_ptr -> left_ptr.cur"), std::string::npos);
  EXPECT_NE(run.Out.find("255-R, 255-G, 255-B"), std::string::npos);
  EXPECT_NE(run.Out.find("never invented"), std::string::npos);
  EXPECT_NE(run.Out.find("each nominal size plays the frames that hold it"), std::string::npos);  // mixed sizes
  EXPECT_NE(run.Out.find("keeps its length to within one jiffy"), std::string::npos);
}

TEST(Cli, VersionIsTheProjectVersion) {
  // The comparison is exact, newline included, so extra text on that line would fail.
  EXPECT_EQ(Xcurconv({"--version"}).Out, std::string("xcurconv ") + ProjectVersion + "\n");
}

// Five inputs, of which two convert and three are refused. A refusal in the middle must not stop
// the later files, yet a single one is enough to make the whole run end in RefusedStatus.
TEST_F(CliTest, BatchGoesOnPastRefusalsOneLineEach) {
  Write("arrow.cur", Cursor());
  // A RIFF header whose little-endian size of 4 covers just the form type ACON. No chunk follows,
  // so the reader knows the file as an animated cursor and then finds no header chunk in it.
  Write("broken.ani", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'C', 'O', 'N'});
  Write("spin.ani", Animated());
  Write("notes.txt", Bytes{'h', 'i'});
  const TRun run =
      Xcurconv({"-v", Path("arrow.cur"), Path("broken.ani"), Path("missing.cur"), Path("spin.ani"), Path("notes.txt")});
  EXPECT_EQ(run.ExitStatus, RefusedStatus);
  const std::vector<std::string> refusals = run.Refusals();
  ASSERT_EQ(refusals.size(), 3u) << run.Err;
  EXPECT_EQ(refusals[0], "xcurconv: " + Path("broken.ani") + ": no 'anih' header chunk");
  // rfind with position 0 can match only at the start, so this is a prefix test. The end of the
  // message is left open, as the reason for a failed read may differ between systems.
  EXPECT_EQ(refusals[1].rfind("xcurconv: " + Path("missing.cur") + ": cannot be read", 0), 0u);
  EXPECT_EQ(refusals[2],
            "xcurconv: " + Path("notes.txt") + ": not a Windows cursor, icon, animated cursor or Xcursor file");
  EXPECT_TRUE(LooksLikeXcursor(ReadFileBytes(Path("arrow")).data(), 4));
  EXPECT_TRUE(LooksLikeXcursor(ReadFileBytes(Path("spin")).data(), 4));
  EXPECT_NE(run.Out.find(Path("spin.ani") + " -> " + Path("spin") + " (1 sizes, 2 frames)"), std::string::npos)
      << run.Out;
  // The exact listing shows that no refused input left an output behind, neither "broken" nor
  // "notes" nor "missing".
  EXPECT_EQ(Dir.List(),
            (std::vector<std::string>{"arrow", "arrow.cur", "broken.ani", "notes.txt", "spin", "spin.ani"}));
}

// A terabyte (sparse) is never read whole: refused with its name, not an
// allocation failure without one.
TEST_F(CliTest, AHugeInputIsRefusedWithItsName) {
  // The RIFF size field is 0xfffffff8, just under 4 GiB, and the bytes end in the id of an anih
  // chunk. The chunk's own length is read from the zeros that truncate adds.
  Write("huge.ani", Bytes{'R', 'I', 'F', 'F', 0xf8, 0xff, 0xff, 0xff, 'A', 'C', 'O', 'N', 'a', 'n', 'i', 'h'});
  // Extending with truncate makes the file 2^40 bytes long without writing them, where the file
  // system supports holes. Where it does not, the call fails and the test is skipped.
  if (::truncate(Path("huge.ani").c_str(), int64_t{1} << 40) != 0) GTEST_SKIP() << "no sparse files of 1 TB here";
  const TRun run = Xcurconv({Path("huge.ani")});
  EXPECT_EQ(run.ExitStatus, RefusedStatus);
  ASSERT_EQ(run.Refusals().size(), 1u) << run.Err;
  EXPECT_EQ(run.Refusals()[0].rfind("xcurconv: " + Path("huge.ani") + ": ", 0), 0u) << run.Err;
  ::unlink(Path("huge.ani").c_str());
}

// The extension is matched without regard to case and dropped on the way to Xcursor. On the way
// back the program picks it by content: the still cursor gets .cur in lower case, the animated one
// .ani.
TEST_F(CliTest, NameRuleBothWays) {
  Write("Arrow.CUR", Cursor());
  Write("spin.ani", Animated());
  ASSERT_EQ(Xcurconv({Path("Arrow.CUR"), Path("spin.ani")}).ExitStatus, SuccessStatus);
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"Arrow", "Arrow.CUR", "spin", "spin.ani"}));
  // The way back goes into another folder, because spin.ani still stands next to its converted
  // file and would block the output.
  ASSERT_EQ(::mkdir(Path("back").c_str(), 0777), 0);
  ASSERT_EQ(Xcurconv({"-o", Path("back"), Path("Arrow"), Path("spin")}).ExitStatus, SuccessStatus);
  EXPECT_EQ(Dir.List("back"), (std::vector<std::string>{"Arrow.cur", "spin.ani"}));
  // Next to the input, spin.ani is the original: not replaced without -f.
  EXPECT_EQ(Xcurconv({Path("spin")}).ExitStatus, RefusedStatus);
  EXPECT_EQ(ReadFileBytes(Path("spin.ani")), Animated());
}

// The name rule makes an Xcursor name by dropping the extension. With none to drop, the output
// would be the input's own name, so the program asks for -o.
TEST_F(CliTest, WindowsInputWithoutExtensionNeedsOutputName) {
  Write("arrow", Cursor());
  const TRun run = Xcurconv({Path("arrow")});
  EXPECT_EQ(run.ExitStatus, RefusedStatus);
  EXPECT_NE(run.Err.find("name the output with -o"), std::string::npos);
  ASSERT_EQ(Xcurconv({"-o", Path("arrow.x"), Path("arrow")}).ExitStatus, SuccessStatus);
  EXPECT_TRUE(LooksLikeXcursor(ReadFileBytes(Path("arrow.x")).data(), 4));
}

TEST_F(CliTest, ExistingOutputReplacedOnlyWithForce) {
  Write("arrow.cur", Cursor(1));
  // Three bytes that are no cursor, so it is plain afterwards whether the file was left alone or
  // replaced.
  Write("arrow", Bytes{'o', 'l', 'd'});
  const TRun refused = Xcurconv({Path("arrow.cur")});
  EXPECT_EQ(refused.ExitStatus, RefusedStatus);
  EXPECT_NE(refused.Err.find("exists (-f replaces it)"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Path("arrow")), (Bytes{'o', 'l', 'd'}));
  EXPECT_EQ(Xcurconv({"-f", Path("arrow.cur")}).ExitStatus, SuccessStatus);
  EXPECT_TRUE(LooksLikeXcursor(ReadFileBytes(Path("arrow")).data(), 4));
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"arrow", "arrow.cur"}));  // no temporary file left
}

// The same -o means two things: an existing folder takes one file for each input under the usual
// name, while a path that is no folder is the output file itself.
TEST_F(CliTest, OutputIntoAFolderOrAFile) {
  Write("a.cur", Cursor(1));
  Write("b.cur", Cursor(2));
  ASSERT_EQ(::mkdir(Path("out").c_str(), 0777), 0);
  ASSERT_EQ(Xcurconv({"-o", Path("out"), Path("a.cur"), Path("b.cur")}).ExitStatus, SuccessStatus);
  EXPECT_EQ(Dir.List("out"), (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(Xcurconv({"-o", Path("single.xc"), Path("a.cur")}).ExitStatus, SuccessStatus);
  // Equal bytes show that the result does not depend on how the output was named.
  EXPECT_EQ(ReadFileBytes(Path("single.xc")), ReadFileBytes(Path("out/a")));
}

// Both inputs map to out/a. The -f here lets a run replace older files, but not an output that the
// same run has just written; the second input is refused with the name of the first.
TEST_F(CliTest, TwoInputsForOneOutputNameKeepTheFirst) {
  Write("a.cur", Cursor(1));
  ASSERT_EQ(::mkdir(Path("b").c_str(), 0777), 0);
  WriteFileBytes(Path("b/a.cur"), Cursor(2));
  ASSERT_EQ(::mkdir(Path("out").c_str(), 0777), 0);
  const TRun run = Xcurconv({"-f", "-o", Path("out"), Path("a.cur"), Path("b/a.cur")});
  EXPECT_EQ(run.ExitStatus, RefusedStatus);
  EXPECT_EQ(run.Refusals(), (std::vector<std::string>{"xcurconv: " + Path("b/a.cur") + ": " + Path("out/a") +
                                                      " is already the output of " + Path("a.cur")}));
  // Converts the first input again on its own as a reference. The two cursors have different
  // seeds, so out/a matches it only if the second input did not overwrite it.
  ASSERT_EQ(Xcurconv({"-o", Path("first"), Path("a.cur")}).ExitStatus, SuccessStatus);
  EXPECT_EQ(ReadFileBytes(Path("out/a")), ReadFileBytes(Path("first")));
}

// Even -f does not let a file be converted onto itself, and the input must come through with its
// bytes unchanged.
TEST_F(CliTest, OutputNeverTheInputItself) {
  Write("a.cur", Cursor());
  const TRun run = Xcurconv({"-f", "-o", Path("a.cur"), Path("a.cur")});
  EXPECT_EQ(run.ExitStatus, RefusedStatus);
  EXPECT_NE(run.Err.find("is the input itself"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Path("a.cur")), Cursor());
}

TEST_F(CliTest, SizesOptionAddsNominalSizes) {
  Write("a.cur", Cursor());
  // Values add up over a comma list and a repeated -s. The input holds 16 and 32, and 24, 48 and
  // 64 are added.
  ASSERT_EQ(Xcurconv({"-s", "24,48", "-s", "64", Path("a.cur")}).ExitStatus, SuccessStatus);
  std::vector<uint32_t> sizes;
  for (const TXcursorImage& image : ReadXcursor(ReadFileBytes(Path("a")))) sizes.push_back(image.Nominal);
  // One image for each nominal size, in rising order, with the input's own sizes kept among the
  // added ones.
  EXPECT_EQ(sizes, (std::vector<uint32_t>{16, 24, 32, 48, 64}));
}

}  // namespace
}  // namespace tandor::xcur
