// The command line, the choice by size, the output name and the errors of
// the file operations, seen from outside: exit status, standard output,
// standard error and the files left behind.
#include "converter_test.h"
#include "test_names.h"
#include "project_version.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace bmpico {

namespace fs = std::filesystem;

namespace {

// Runs the converter on files in the test's own folder and compares its exit status, both output
// streams and the names and bytes left there. A test writes its input, calls Run, then checks the
// result and the folder, so a stray or missing file shows as well as a wrong message. Status 0 is
// success, 1 a refusal of the content with its message on standard output, 2 a usage error, and
// StreamErrorExit a failed file operation reported on standard error. Input bytes come from two
// patterned builders, and tests that need a particular failure set up locks, permissions or size
// limits before the run.
const char* const Expected = "Expected a 32x32 Bitmap or an Icon\n";

// The colour depends on both column and row, so swapped or shifted pixels change the bytes: (5, 2)
// gets (15 + 2) % 16 = 1 and (2, 5) gets 11.
TBytes PatternedBitmap() {
  TBitmapFile Bitmap;
  Bitmap.Paint([](int X, int Y) { return (X * 3 + Y) % 16; });
  return Bitmap.Bytes;
}

// Colours and mask follow different patterns, so masked pixels occur with many colours. For
// example (1, 2) has colour 11 and is masked, since 1 + 2 is divisible by 3.
TBytes PatternedIcon() {
  TIconFile Icon;
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X) {
      Icon.SetPixel(X, Y, static_cast<std::uint8_t>((X + 5 * Y) % 16));
      Icon.SetMasked(X, Y, (X + Y) % 3 == 0);
    }
  return Icon.Bytes;
}

}  // namespace

// --- Usage ------------------------------------------------------------------

class UsageTest : public TConverterTest, public ::testing::WithParamInterface<std::vector<std::string>> {};

// The folder holds a convertible a.bmp, so a run that went ahead with its first argument would
// leave an a.ico and fail the comparison of the tree.
TEST_P(UsageTest, PrintsUsageAndTouchesNothing) {
  WriteBytes(Dir() / "a.bmp", PatternedBitmap());
  const TRunResult Result = Run(GetParam());
  EXPECT_EQ(Result.ExitStatus, 2);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "usage: bmpico FILE\n");
  EXPECT_EQ(TreeOf(Dir()), std::vector<std::string>{"a.bmp"});
}

// One argument is the accepted count; these are none, two and three. The count makes the test's
// name, so two cases of equal length would clash.
INSTANTIATE_TEST_SUITE_P(ArgumentCounts, UsageTest,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"a.bmp", "a.bmp"},
                                           std::vector<std::string>{"a.bmp", "b", "c"}),
                         [](const auto& Info) { return "Count" + std::to_string(Info.param.size()); });

// --- --help and --version --------------------------------------------------------

TEST_F(TConverterTest, HelpGoesToStandardOutputAndNamesEveryOption) {
  // A file of that name does not turn the option into a conversion.
  WriteBytes(Dir() / "--help", PatternedBitmap());
  // The file written above is a valid bitmap, so taking the argument as a path would create
  // --help.ico, which the last check would catch.
  const TRunResult Result = Run({"--help"});
  EXPECT_EQ(Result.ExitStatus, 0);
  EXPECT_EQ(Result.Err, "");
  // rfind with position 0 can match at the start of the text alone, so this means "begins with the
  // usage line", not merely "contains it".
  EXPECT_EQ(Result.Out.rfind("usage: bmpico FILE\n", 0), 0u) << Result.Out;
  // The help must also show "./--help", the spelling that reaches a file named like the option.
  for (const char* Option : {"--help", "--version", "./--help"})
    EXPECT_NE(Result.Out.find(Option), std::string::npos) << Option;
  EXPECT_EQ(Result.Out.back(), '\n');
  EXPECT_EQ(TreeOf(Dir()), std::vector<std::string>{"--help"});
}

TEST_F(TConverterTest, VersionIsTheProjectsVersion) {
  const TRunResult Result = Run({"--version"});
  EXPECT_EQ(Result.ExitStatus, 0);
  // The number comes from the project's header, so a new version needs no change here.
  EXPECT_EQ(Result.Out, std::string("bmpico ") + ProjectVersion + "\n");
  EXPECT_EQ(Result.Err, "");
  EXPECT_TRUE(TreeOf(Dir()).empty());
}

// A file named like an option, reached through a path, is an ordinary input:
// converted, refused or reported like any other.
struct TOptionLikeFileCase {
  // Names the test. The arguments themselves hold dashes and dots, which GoogleTest does not
  // accept in test names, and "./--help" occurs more than once.
  const char* Name;
  const char* Argument;
  std::size_t Size;  // 630: a bitmap, 766: an icon, else refused; 0: no file
  int ExitStatus;
  const char* Out;
  const char* Err;
  const char* Output;  // the file written, or "" for none
};
void PrintTo(const TOptionLikeFileCase& Case, std::ostream* Out) { *Out << Case.Argument; }

class OptionLikeFileTest : public TConverterTest, public ::testing::WithParamInterface<TOptionLikeFileCase> {};

TEST_P(OptionLikeFileTest, IsAFile) {
  const TOptionLikeFileCase& Case = GetParam();
  // The argument may carry "./", but the folder listing shows bare names: "./--help" is stored and
  // listed as "--help".
  const std::string FileName = fs::path(Case.Argument).filename();
  std::vector<std::string> ExpectedTree;
  if (Case.Size != 0) {
    TBytes Bytes = Case.Size == 766 ? PatternedIcon() : PatternedBitmap();
    // Leaves 630 and 766 as they are. Size 10 keeps the start of a valid bitmap, so the refusal
    // comes from the size and not from a bad signature.
    Bytes.resize(Case.Size);
    WriteBytes(Dir() / FileName, Bytes);
    ExpectedTree.push_back(FileName);
  }
  if (*Case.Output) ExpectedTree.push_back(Case.Output);
  // The comparison below depends on order, so the names are sorted to match the listing of the
  // folder.
  std::sort(ExpectedTree.begin(), ExpectedTree.end());

  const TRunResult Result = Run({Case.Argument});
  EXPECT_EQ(Result.ExitStatus, Case.ExitStatus);
  EXPECT_EQ(Result.Out, Case.Out);
  EXPECT_EQ(Result.Err, Case.Err);
  EXPECT_EQ(TreeOf(Dir()), ExpectedTree);
}

// An option is recognised by its exact spelling: "--help=x" and "-h" are taken as file names and
// converted. HelpMissing shows that the report repeats the argument as given, with its "./".
INSTANTIATE_TEST_SUITE_P(
    Names, OptionLikeFileTest,
    ::testing::Values(TOptionLikeFileCase{"HelpBitmap", "./--help", 630, 0, "", "", "--help.ico"},
                      TOptionLikeFileCase{"VersionIcon", "./--version", 766, 0, "", "", "--version.bmp"},
                      TOptionLikeFileCase{"HelpWrongSize", "./--help", 10, 1, Expected, "", ""},
                      TOptionLikeFileCase{"HelpMissing", "./--help", 0, StreamErrorExit, "",
                                          "EFOpenError: Unable to open file \"./--help\": No such file or directory\n",
                                          ""},
                      TOptionLikeFileCase{"ShortH", "-h", 630, 0, "", "", "-h.ico"},
                      TOptionLikeFileCase{"HelpWithValue", "--help=x", 630, 0, "", "", "--help=x.ico"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// --- Choice by size -----------------------------------------------------------

class WrongSizeTest : public TConverterTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(WrongSizeTest, IsRefusedWithoutOutput) {
  // Real bitmap and icon bytes, cut or padded, so that only the size is off.
  TBytes Bytes = GetParam() <= 630 ? PatternedBitmap() : PatternedIcon();
  // Pads with 0x42 where the size exceeds the source, as for 767 and 1260; smaller sizes just cut
  // the end off.
  Bytes.resize(GetParam(), 0x42);
  WriteBytes(Dir() / "x.bmp", Bytes);
  WriteBytes(Dir() / "x.ico", Bytes);
  // The same bytes run under both extensions, so neither name can make up for the wrong size.
  for (const char* Name : {"x.bmp", "x.ico"}) {
    const TRunResult Result = Run({Name});
    EXPECT_EQ(Result.ExitStatus, 1) << Name;
    EXPECT_EQ(Result.Out, Expected) << Name;
    EXPECT_EQ(Result.Err, "") << Name;
  }
  // A refusal must leave the inputs intact. As each file also bears the output name of the other,
  // this shows too that no output was written over them.
  EXPECT_EQ(ReadBytes(Dir() / "x.bmp"), Bytes);
  EXPECT_EQ(ReadBytes(Dir() / "x.ico"), Bytes);
}

// Takes the neighbours of both valid sizes, 630 and 766, so a check by range or by minimum size
// would fail. 0 covers the empty file, and 1260 is twice a bitmap's size.
INSTANTIATE_TEST_SUITE_P(Sizes, WrongSizeTest, ::testing::Values(0, 1, 629, 631, 765, 767, 1260),
                         [](const auto& Info) { return "Bytes" + std::to_string(Info.param); });

TEST_F(TConverterTest, SizeAloneDecidesTheDirection) {
  // Names that say nothing: 630 bytes are a bitmap, 766 bytes an icon.
  WriteBytes(Dir() / "pic", PatternedBitmap());
  WriteBytes(Dir() / "icon.data", PatternedIcon());
  EXPECT_EQ(Run({"pic"}).ExitStatus, 0);
  EXPECT_EQ(Run({"icon.data"}).ExitStatus, 0);
  // Each input gained exactly one output. The extension ".data" was replaced, while "pic", having
  // none, got one appended.
  EXPECT_EQ(TreeOf(Dir()), (std::vector<std::string>{"icon.bmp", "icon.data", "pic", "pic.ico"}));
  EXPECT_EQ(ReadBytes(Dir() / "pic.ico")->size(), 766u);
  EXPECT_EQ(ReadBytes(Dir() / "icon.bmp")->size(), 630u);
}

// --- Output name --------------------------------------------------------------

struct TNameCase {
  // Path relative to the test's folder, passed to the converter unchanged.
  const char* Input;
  bool IsIcon;
  const char* Output;
};
void PrintTo(const TNameCase& Case, std::ostream* Out) { *Out << Case.Input; }

class OutputNameTest : public TConverterTest, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(OutputNameTest, WritesNextToTheInput) {
  const TNameCase& Case = GetParam();
  const fs::path Input = Dir() / Case.Input;
  // Makes folders such as "pics" for the names that have one. For a bare name the parent is the
  // test's folder, which already exists.
  fs::create_directories(Input.parent_path());
  const TBytes Bytes = Case.IsIcon ? PatternedIcon() : PatternedBitmap();
  WriteBytes(Input, Bytes);
  // Taken after the input is written, so that it includes the input and its folders. The expected
  // tree is then this list plus the one output.
  const auto Before = TreeOf(Dir());

  const TRunResult Result = Run({Case.Input});
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "");

  auto ExpectedTree = Before;
  ExpectedTree.push_back(Case.Output);
  std::sort(ExpectedTree.begin(), ExpectedTree.end());
  EXPECT_EQ(TreeOf(Dir()), ExpectedTree);
  // The input must survive the run unchanged, also when the output differs from it by the
  // extension alone.
  EXPECT_EQ(ReadBytes(Input), Bytes);
}

// The rules of the name seen through the whole program. "-x" also shows that a leading dash does
// not make an argument an option, and "a b.c.bmp" that a space and an inner dot are kept.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputNameTest,
    ::testing::Values(TNameCase{"pics/cat.bmp", false, "pics/cat.ico"}, TNameCase{"CAT.BMP", false, "CAT.ico"},
                      TNameCase{"cat.ico", true, "cat.bmp"}, TNameCase{"cat.jpeg", false, "cat.ico"},
                      TNameCase{"cat", false, "cat.ico"}, TNameCase{"pics/cat", true, "pics/cat.bmp"},
                      TNameCase{"pics/ab", false, "pics/ab.ico"}, TNameCase{".hidden", false, ".hidden.ico"},
                      TNameCase{"dir.d/file", false, "dir.d/file.ico"}, TNameCase{"-x", false, "-x.ico"},
                      TNameCase{"a b.c.bmp", false, "a b.c.ico"}),
    [](const auto& Info) { return TestNameOf(Info.param.Input); });

TEST_F(TConverterTest, ReplacesAnExistingOutputWholly) {
  WriteBytes(Dir() / "a.bmp", PatternedBitmap());
  // Much longer than the 766 bytes of an icon, so writing over it without dropping the old tail
  // would leave 0xEE bytes behind and fail the comparison.
  WriteBytes(Dir() / "a.ico", TBytes(5000, 0xEE));
  const TRunResult Result = Run({"a.bmp"});
  EXPECT_EQ(Result.ExitStatus, 0) << Result.Err;
  TBitmapFile Bitmap;
  Bitmap.Bytes = PatternedBitmap();
  EXPECT_EQ(ReadBytes(Dir() / "a.ico"), ExpectedIconOf(Bitmap));
}

TEST_F(TConverterTest, CreatesTheOutputWithModeSixSixSixLessUmask) {
  WriteBytes(Dir() / "a.bmp", PatternedBitmap());
  // The umask belongs to the whole process and is inherited by the programs it starts. It is put
  // back right after the run, before an ASSERT can leave the test and let it affect later ones.
  const mode_t Old = umask(027);
  const TRunResult Result = Run({"a.bmp"});
  umask(Old);
  ASSERT_EQ(Result.ExitStatus, 0) << Result.Err;
  struct stat Info;
  ASSERT_EQ(stat((Dir() / "a.ico").c_str(), &Info), 0);
  // 0666 without the bits of 027 is 0640: the group loses write permission and others lose both.
  EXPECT_EQ(Info.st_mode & 0777, 0640u);
}

// --- Errors of the file operations ---------------------------------------------

struct TOpenErrorCase {
  const char* Argument;
  // The expected line without its line feed, which the test adds.
  const char* Report;
};
// The quotes keep the case with the empty argument visible in a failure report.
void PrintTo(const TOpenErrorCase& Case, std::ostream* Out) { *Out << '"' << Case.Argument << '"'; }

class OpenErrorTest : public TConverterTest, public ::testing::WithParamInterface<TOpenErrorCase> {};

TEST_P(OpenErrorTest, ReportsOnStandardError) {
  // Made for each case though one alone opens it, so that the tree expected at the end is the same
  // for them all.
  fs::create_directory(Dir() / "folder.bmp");
  const TRunResult Result = Run({GetParam().Argument});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, std::string(GetParam().Report) + "\n");
  EXPECT_EQ(TreeOf(Dir()), std::vector<std::string>{"folder.bmp"});
}

// An empty argument still counts as one argument, so it leads to an open error and not to the
// usage text.
INSTANTIATE_TEST_SUITE_P(
    Inputs, OpenErrorTest,
    ::testing::Values(TOpenErrorCase{"", "EFOpenError: Unable to open file \"\": No such file or directory"},
                      TOpenErrorCase{"missing.bmp",
                                     "EFOpenError: Unable to open file \"missing.bmp\": No such file or directory"},
                      TOpenErrorCase{"folder.bmp", "EFOpenError: Unable to open file \"folder.bmp\": Is a directory"},
                      TOpenErrorCase{"nowhere/a.bmp",
                                     "EFOpenError: Unable to open file \"nowhere/a.bmp\": No such file or directory"}),
    [](const auto& Info) { return TestNameOf(Info.param.Argument); });

TEST_F(TConverterTest, UnreadableInputIsAnOpenError) {
  OpenFolderToOthers();
  WriteBytes(Dir() / "a.bmp", PatternedBitmap());
  // Replaces the whole mode with 0200, so neither the owner nor others may read the file. Root
  // ignores such bits, so the refusal can appear only in a run without root's rights.
  fs::permissions(Dir() / "a.bmp", fs::perms::owner_write);
  const TRunResult Result = Run({"a.bmp"}, {{}, 0, true});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "EFOpenError: Unable to open file \"a.bmp\": Permission denied\n");
  EXPECT_EQ(TreeOf(Dir()), std::vector<std::string>{"a.bmp"});
}

TEST_F(TConverterTest, LockedInputIsAnOpenError) {
  WriteBytes(Dir() / "a.bmp", PatternedBitmap());
  // Must live until Run has returned, as the lock goes with the object. The message expected below
  // is the system's text for EAGAIN: the converter gives up at once instead of waiting for the
  // lock.
  THeldLock Lock(Dir() / "a.bmp");
  const TRunResult Result = Run({"a.bmp"});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "EFOpenError: Unable to open file \"a.bmp\": Resource temporarily unavailable\n");
  EXPECT_EQ(TreeOf(Dir()), std::vector<std::string>{"a.bmp"});
}

// An output that cannot be created leaves the input as it was and an
// existing file of the output name untouched.
struct TCreateErrorCase {
  const char* Name;
  bool IsIcon;  // the input
  const char* InputName;
  // The name the converter derives from InputName; a case must keep the two in step.
  const char* OutputName;
};
void PrintTo(const TCreateErrorCase& Case, std::ostream* Out) { *Out << Case.Name; }

class LockedOutputTest : public TConverterTest, public ::testing::WithParamInterface<TCreateErrorCase> {};

TEST_P(LockedOutputTest, IsACreateErrorAndTouchesNothing) {
  const TCreateErrorCase& Case = GetParam();
  const TBytes Input = Case.IsIcon ? PatternedIcon() : PatternedBitmap();
  // Differs from both outputs in size and content, so a file that was cut, overwritten or replaced
  // would not compare equal.
  const TBytes Old(300, 0x5A);
  WriteBytes(Dir() / Case.InputName, Input);
  WriteBytes(Dir() / Case.OutputName, Old);
  // Taken after the old content is written and held during the run. The output must not be emptied
  // before its lock is obtained, or the last check would find the old bytes gone.
  THeldLock Lock(Dir() / Case.OutputName);

  const TRunResult Result = Run({Case.InputName});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, std::string("EFCreateError: Unable to create file \"") + Case.OutputName +
                            "\": Resource temporarily unavailable\n");
  EXPECT_EQ(ReadBytes(Dir() / Case.InputName), Input);
  EXPECT_EQ(ReadBytes(Dir() / Case.OutputName), Old);
}

INSTANTIATE_TEST_SUITE_P(Directions, LockedOutputTest,
                         ::testing::Values(TCreateErrorCase{"BitmapToIcon", false, "a.bmp", "a.ico"},
                                           TCreateErrorCase{"IconToBitmap", true, "a.ico", "a.bmp"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A valid input whose output name is its own name: the input's own lock
// refuses the output, and the input survives byte for byte.
class OwnNameTest : public TConverterTest, public ::testing::WithParamInterface<TCreateErrorCase> {};

// The name already has the extension of the output, so x.ico would be written to x.ico. Here the
// create error protects the input; the test fails if the input's lock is released before the
// output is opened, or if the file is emptied first.
TEST_P(OwnNameTest, IsRefusedByTheInputsOwnLock) {
  const TCreateErrorCase& Case = GetParam();
  const TBytes Input = Case.IsIcon ? PatternedIcon() : PatternedBitmap();
  WriteBytes(Dir() / Case.InputName, Input);
  const TRunResult Result = Run({Case.InputName});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, std::string("EFCreateError: Unable to create file \"") + Case.InputName +
                            "\": Resource temporarily unavailable\n");
  EXPECT_EQ(ReadBytes(Dir() / Case.InputName), Input);
  EXPECT_EQ(TreeOf(Dir()), std::vector<std::string>{Case.InputName});
}

// The content decides the direction: a 630-byte bitmap named x.ico aims at x.ico, a 766-byte icon
// named x.bmp at x.bmp.
INSTANTIATE_TEST_SUITE_P(Directions, OwnNameTest,
                         ::testing::Values(TCreateErrorCase{"BitmapNamedIco", false, "x.ico", "x.ico"},
                                           TCreateErrorCase{"IconNamedBmp", true, "x.bmp", "x.bmp"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Fixes the order of the checks: the header is judged before the output is opened. The other way
// round, the input's own lock would give a create error with StreamErrorExit instead of this
// message with status 1.
TEST_F(TConverterTest, RefusedBitmapUnderItsOwnOutputNameGetsItsMessage) {
  TBitmapFile Bitmap;
  // Sets the width to 16 and leaves the size at 630 bytes, so the file passes the choice by size
  // and fails on its header.
  PutU32(Bitmap.Bytes, TBitmapFile::InfoAt + 4, 16);
  WriteBytes(Dir() / "x.ico", Bitmap.Bytes);
  const TRunResult Result = Run({"x.ico"});
  EXPECT_EQ(Result.ExitStatus, 1);
  EXPECT_EQ(Result.Out, "not a 32x32x16 colors Windows bitmap\n");
  EXPECT_EQ(Result.Err, "");
  EXPECT_EQ(ReadBytes(Dir() / "x.ico"), Bitmap.Bytes);
}

TEST_F(TConverterTest, OutputNamedLikeAFolderIsACreateError) {
  WriteBytes(Dir() / "a.bmp", PatternedBitmap());
  // The folder takes the exact name the output needs. The tree checked at the end shows that it is
  // still there and that no file under another name remains.
  fs::create_directory(Dir() / "a.ico");
  const TRunResult Result = Run({"a.bmp"});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "EFCreateError: Unable to create file \"a.ico\": Is a directory\n");
  EXPECT_EQ(TreeOf(Dir()), (std::vector<std::string>{"a.bmp", "a.ico"}));
}

// A FIFO of the output's name is refused, never opened (it would block).
TEST_F(TConverterTest, OutputNamedLikeAFifoIsACreateError) {
  WriteBytes(Dir() / "a.bmp", PatternedBitmap());
  // An ASSERT, because without the FIFO the conversion would simply succeed and the checks below
  // would mislead.
  ASSERT_EQ(mkfifo((Dir() / "a.ico").c_str(), 0600), 0);
  const TRunResult Result = Run({"a.bmp"});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "EFCreateError: Unable to create file \"a.ico\": Operation not supported\n");
  EXPECT_EQ(TreeOf(Dir()), (std::vector<std::string>{"a.bmp", "a.ico"}));
}

TEST_F(TConverterTest, ReadOnlyFolderIsACreateError) {
  OpenFolderToOthers();
  fs::create_directory(Dir() / "ro");
  // The input has to be written before the folder loses its write permission further down.
  WriteBytes(Dir() / "ro" / "a.bmp", PatternedBitmap());
  // Adds read permission for others to the existing mode, so that opening the input succeeds and
  // the failure comes from creating the output.
  fs::permissions(Dir() / "ro/a.bmp", fs::perms::others_read, fs::perm_options::add);
  // Sets the mode to 0505: the folder can be entered and listed by its owner and by others, but no
  // file can be created in it.
  fs::permissions(Dir() / "ro",
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
  const TRunResult Result = Run({"ro/a.bmp"}, {{}, 0, true});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "EFCreateError: Unable to create file \"ro/a.ico\": Permission denied\n");
  EXPECT_EQ(TreeOf(Dir()), (std::vector<std::string>{"ro", "ro/a.bmp"}));
}

// A write that falls short (here: past the file-size limit, with SIGXFSZ
// at its default action) is a write error; the new output is dropped
// whole: an existing one stays as it was, and no file is left behind.
struct TShortWriteCase {
  const char* Name;
  bool IsIcon;
  const char* InputName;
  const char* OutputName;
  // The greatest file size, in bytes, that the run may write. It must lie below the size of the
  // output, 766 for an icon and 630 for a bitmap, or the write would succeed.
  std::size_t Limit;
  bool OutputExists;
};
void PrintTo(const TShortWriteCase& Case, std::ostream* Out) { *Out << Case.Name; }

class ShortWriteTest : public TConverterTest, public ::testing::WithParamInterface<TShortWriteCase> {};

TEST_P(ShortWriteTest, IsAWriteErrorAndKeepsTheOldOutput) {
  const TShortWriteCase& Case = GetParam();
  const TBytes Input = Case.IsIcon ? PatternedIcon() : PatternedBitmap();
  // Half the limit, so the old file differs in length from an output cut at the limit: 50 bytes
  // against 100, or 382 against 765.
  const TBytes Old(Case.Limit / 2, 0x5A);
  WriteBytes(Dir() / Case.InputName, Input);
  if (Case.OutputExists) WriteBytes(Dir() / Case.OutputName, Old);

  const TRunResult Result = Run({Case.InputName}, {{}, Case.Limit, false});
  EXPECT_EQ(Result.ExitStatus, StreamErrorExit);
  EXPECT_EQ(Result.Out, "");
  EXPECT_EQ(Result.Err, "EWriteError: Stream write error\n");
  EXPECT_EQ(ReadBytes(Dir() / Case.InputName), Input);
  if (Case.OutputExists) {
    EXPECT_EQ(ReadBytes(Dir() / Case.OutputName), Old);
    // Spells the names out, which fits as the cases with an existing output use a.bmp and a.ico. A
    // case with other names would need this line changed.
    EXPECT_EQ(TreeOf(Dir()), (std::vector<std::string>{"a.bmp", "a.ico"}));
  } else {
    // No partial output and no temporary file may remain beside the input.
    EXPECT_EQ(TreeOf(Dir()), std::vector<std::string>{Case.InputName});
  }
}

// The limits fall in different parts of the output. An icon has 22 bytes of header and directory,
// so 10 cuts within them and 100 beyond; 765 lacks a single byte. A bitmap's pixels start at byte
// 118, so 200 cuts 82 bytes into them.
INSTANTIATE_TEST_SUITE_P(Limits, ShortWriteTest,
                         ::testing::Values(TShortWriteCase{"IconCutInItsHeader", false, "a.bmp", "a.ico", 10, false},
                                           TShortWriteCase{"IconCutInItsImage", false, "a.bmp", "a.ico", 100, true},
                                           TShortWriteCase{"IconLastByteMissing", false, "a.bmp", "a.ico", 765, true},
                                           TShortWriteCase{"BitmapCutInItsPixels", true, "a.ico", "a.bmp", 200, false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace bmpico
