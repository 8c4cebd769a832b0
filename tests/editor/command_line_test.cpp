// The editor's arguments, and a new cursor made by --new.
#include <gtest/gtest.h>

#include <unistd.h>

#include "document/standard_colors.h"
#include "editor/command_line.h"
#include "render/display_colors.h"
#include "tests/editor/editor_harness.h"

namespace tandor::testing {
namespace {

using TAction = TEditorOptions::TAction;

// One accepted command line and what ParseEditorArguments must make of it. Rows without --size and
// --bits expect 32 and 4, so the defaults are checked for opening, help and version too.
struct TArgsCase {
  const char* Name;
  std::vector<std::string> Args;
  TAction Action;
  std::string FileName;
  int32_t Size;
  uint16_t BitCount;
};

class EditorArguments : public ::testing::TestWithParam<TArgsCase> {};

TEST_P(EditorArguments, AreRead) {
  const TArgsCase& c = GetParam();
  // Args holds no program name here; TEditorSession puts one in front when it starts a whole
  // application.
  const TEditorOptions options = ParseEditorArguments(c.Args);
  EXPECT_EQ(options.Action, c.Action);
  EXPECT_EQ(options.FileName, c.FileName);
  EXPECT_EQ(options.Size, c.Size);
  EXPECT_EQ(options.BitCount, c.BitCount);
}

// After "--" nothing is an option, so {"--", "--new"} opens a file called --new. Help ends the
// reading: HelpWins gives up the file name already read and doesn't refuse --bogus, which on its
// own is an error in the suite below.
INSTANTIATE_TEST_SUITE_P(
    Editor, EditorArguments,
    ::testing::Values(
        TArgsCase{"Nothing", {}, TAction::None, "", 32, 4}, TArgsCase{"EmptyName", {""}, TAction::None, "", 32, 4},
        TArgsCase{"File", {"a.cur"}, TAction::Open, "a.cur", 32, 4},
        TArgsCase{"FileAndMoreIgnored", {"a.cur", "b.cur"}, TAction::Open, "a.cur", 32, 4},
        TArgsCase{"DashAloneIsAName", {"-"}, TAction::Open, "-", 32, 4},
        TArgsCase{"DashNameAfterEnd", {"--", "--new"}, TAction::Open, "--new", 32, 4},
        TArgsCase{"New", {"--new", "n.cur"}, TAction::New, "n.cur", 32, 4},
        TArgsCase{"NewShaped", {"--size", "256", "--new", "n.cur", "--bits", "32"}, TAction::New, "n.cur", 256, 32},
        TArgsCase{"NewSmallest", {"--new", "n.cur", "--size", "1", "--bits", "1"}, TAction::New, "n.cur", 1, 1},
        TArgsCase{"HelpWins", {"a.cur", "--help", "--bogus"}, TAction::Help, "", 32, 4},
        TArgsCase{"ShortHelp", {"-h"}, TAction::Help, "", 32, 4},
        TArgsCase{"Version", {"--version"}, TAction::Version, "", 32, 4}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TBadArgsCase {
  const char* Name;
  std::vector<std::string> Args;
  const char* Message;  // a part of the message
};

class BadEditorArguments : public ::testing::TestWithParam<TBadArgsCase> {};

// Passes only if parsing throws EUsageError. FAIL() leaves the test when nothing was thrown, and
// an exception of another type isn't caught here, so GoogleTest reports it as a failure.
TEST_P(BadEditorArguments, AreRefusedByName) {
  try {
    ParseEditorArguments(GetParam().Args);
    FAIL() << "accepted";
  } catch (const EUsageError& Error) {
    // Looks for a part of the message, so its other wording may change. The whole text is printed
    // when the part isn't found.
    EXPECT_NE(std::string(Error.what()).find(GetParam().Message), std::string::npos) << Error.what();
  }
}

// Number cases must end in the range message, whatever is wrong with the number:
// 99999999999999999999999 fits no 64-bit integer, and 3x starts with a valid digit. The limits are
// tried one step outside: 0 and 257 for sizes, 0 and 1025 for frames.
INSTANTIATE_TEST_SUITE_P(
    Editor, BadEditorArguments,
    ::testing::Values(TBadArgsCase{"UnknownOption", {"--bogus"}, "unknown option --bogus"},
                      TBadArgsCase{"NewWithoutName", {"--new"}, "--new needs a value"},
                      TBadArgsCase{"NewEmptyName", {"--new", ""}, "--new needs a file name"},
                      TBadArgsCase{"NewTwoNames", {"--new", "a.cur", "b.cur"}, "one file"},
                      TBadArgsCase{"SizeZero", {"--new", "a.cur", "--size", "0"}, "1 to 256"},
                      TBadArgsCase{"SizeTooBig", {"--new", "a.cur", "--size", "257"}, "1 to 256"},
                      TBadArgsCase{"SizeHuge", {"--new", "a.cur", "--size", "99999999999999999999999"}, "1 to 256"},
                      TBadArgsCase{"SizeNegative", {"--new", "a.cur", "--size", "-4"}, "1 to 256"},
                      TBadArgsCase{"SizeNotANumber", {"--new", "a.cur", "--size", "3x"}, "1 to 256"},
                      TBadArgsCase{"BitsTwo", {"--new", "a.cur", "--bits", "2"}, "1, 4, 8 or 32"},
                      TBadArgsCase{"BitsTwentyFour", {"--new", "a.cur", "--bits", "24"}, "1, 4, 8 or 32"},
                      TBadArgsCase{"SizeWithoutNew", {"a.cur", "--size", "16"}, "go with --new"},
                      TBadArgsCase{"SizeListRepeated", {"--new", "a.cur", "--size", "24,24"}, "given twice"},
                      TBadArgsCase{"SizeListEmptyItem", {"--new", "a.cur", "--size", "24,,32"}, "is not a size"},
                      TBadArgsCase{"SizeListTooBig", {"--new", "a.cur", "--size", "24,300"}, "1 to 256"},
                      TBadArgsCase{"FramesForACursor", {"--new", "a.cur", "--frames", "3"}, "--new FILE.ani"},
                      TBadArgsCase{"FramesZero", {"--new", "a.ani", "--frames", "0"}, "1 to 1024"},
                      TBadArgsCase{"FramesTooMany", {"--new", "a.ani", "--frames", "1025"}, "1 to 1024"},
                      TBadArgsCase{"FramesWithoutNew", {"a.ani", "--frames", "2"}, "go with --new"},
                      TBadArgsCase{"SizeOfAnAnimation", {"--new", "a.ani", "--size", "48"}, "new .ani"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Expected result of a --new line with several sides or frames. Sides must be in the order given,
// so "256,1" stays {256, 1} and isn't sorted.
struct TListCase {
  const char* Name;
  std::vector<std::string> Args;
  std::vector<int32_t> Sides;
  bool Animation;
  size_t Frames;
};

class SizeListsAndFrames : public ::testing::TestWithParam<TListCase> {};

TEST_P(SizeListsAndFrames, AreRead) {
  const TListCase& c = GetParam();
  const TEditorOptions options = ParseEditorArguments(c.Args);
  EXPECT_EQ(options.Action, TAction::New);
  EXPECT_EQ(options.Sides, c.Sides);
  // Size repeats the first side: "24,32,48,64,96" gives 24. Each row needs at least one side, as
  // front() on an empty vector is undefined.
  EXPECT_EQ(options.Size, c.Sides.front());
  EXPECT_EQ(options.Animation, c.Animation);
  EXPECT_EQ(options.Frames, c.Frames);
}

// Without --size the list is {32}, and without --frames the count is 1. A.ANI shows that the
// extension is matched in either case, and AnimationFrames that --frames may come before --new.
INSTANTIATE_TEST_SUITE_P(
    Editor, SizeListsAndFrames,
    ::testing::Values(TListCase{"OneSide", {"--new", "a.cur", "--size", "48"}, {48}, false, 1},
                      TListCase{
                          "SideList", {"--new", "a.cur", "--size", "24,32,48,64,96"}, {24, 32, 48, 64, 96}, false, 1},
                      TListCase{"FallingList", {"--new", "a.cur", "--size", "256,1"}, {256, 1}, false, 1},
                      TListCase{"Animation", {"--new", "a.ani"}, {32}, true, 1},
                      TListCase{"AnimationUpperCase", {"--new", "A.ANI", "--frames", "1024"}, {32}, true, 1024},
                      TListCase{"AnimationFrames", {"--frames", "8", "--new", "a.ani"}, {32}, true, 8}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class NewCursor : public ::testing::Test {
protected:
  void SetUp() override {
    // The sessions below are given no scripted answers, and several tests expect no message box at
    // all, so the question about .cur files has to be settled before start-up.
    env.RegisterCurFiles();
    path = env.Folder().File("new.cur");
  }
  // Built anew for each test, so new.cur doesn't exist at first. Sessions are locals of the test
  // body and end before this restores the variables and removes the folder.
  TEditorEnvironment env;
  std::string path;
};

TEST_F(NewCursor, OpensABlankCursorWrittenOnlyOnTheFirstSave) {
  TEditorSession s(env, {"--new", path});
  ASSERT_TRUE(s.Backend.Errors.empty());
  EXPECT_FALSE(s.Application->Terminated());
  EXPECT_EQ(s.Form->Caption(), path);
  const TCursorData& doc = *s.Form->Cursors();
  ASSERT_EQ(doc.Count(), 1);
  // In the .cur and .ico format, type 2 is a cursor and 1 an icon.
  EXPECT_EQ(doc.Header().ImageType, 2);
  const TCursorEntry& entry = doc.GetEntry(0);
  EXPECT_EQ(entry.Width(), 32);
  EXPECT_EQ(entry.Height(), 32);
  EXPECT_EQ(entry.BitCount(), 4);
  EXPECT_EQ(doc.GetHotSpot(0).X, 0);
  EXPECT_EQ(doc.GetHotSpot(0).Y, 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(entry.PaletteColor(i), StandardColors[i]) << i;
  // A blank has no opaque pixel, so the view at actual size shows the transparent colour
  // everywhere.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(s.Form->ActualSize->Bitmap.Pixel(x, y), TransparentColor) << x << "," << y;
  EXPECT_EQ(s.Form->EntryCounter->Caption(), "1/1");
  EXPECT_FALSE(FileExists(path));

  // Painted, undone, redone, saved: the file holds the painted cursor.
  s.Click(*s.Form->Palette, 24, 40);  // colour 5
  s.Click(*s.Form->MagnifiedView, 35, 45);   // (3, 4)
  // One undo must bring back the unmodified state: choosing a palette colour is no step, only the
  // painted pixel is.
  s.Form->Undo();
  EXPECT_FALSE(s.Form->Modified());
  s.Form->Redo();
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(s.Form->KeyDown('S', ssCtrl));
  ASSERT_TRUE(s.Backend.Errors.empty());
  // Read back from disk into a separate object, so the checks below see what was written and not
  // what the editor holds in memory.
  TCursorData saved;
  saved.LoadFromFile(path);
  ASSERT_EQ(saved.Count(), 1);
  EXPECT_EQ(saved.Header().ImageType, 2);
  EXPECT_EQ(saved.GetEntry(0).PixelAt(3, 4),
            (TRgba{StandardColors[5].R, StandardColors[5].G, StandardColors[5].B, 255}));
  // The neighbour of the painted pixel was never touched and must still be transparent in the
  // file.
  EXPECT_EQ(saved.GetEntry(0).PixelAt(4, 4).A, 0);
  // Later saves replace the file, as for any file.
  s.Click(*s.Form->MagnifiedView, 45, 45);
  // The file now exists because this session wrote it. The refusal of existing names must no
  // longer apply, or this save would add an error.
  EXPECT_TRUE(s.Form->KeyDown('S', ssCtrl));
  EXPECT_TRUE(s.Backend.Errors.empty());
  EXPECT_TRUE(s.Close());
  EXPECT_TRUE(s.Backend.Boxes.empty());
}

// An untouched blank counts as unchanged, although it exists nowhere on disk: closing asks nothing
// and leaves no file.
TEST_F(NewCursor, ClosedUnchangedWritesNothing) {
  TEditorSession s(env, {"--new", path});
  EXPECT_TRUE(s.Close());
  EXPECT_TRUE(s.Backend.Boxes.empty());
  EXPECT_FALSE(FileExists(path));
}

TEST_F(NewCursor, ExistingNamesAreRefusedAndKept) {
  fixtures::WriteFileBytes(path, {1, 2, 3});
  const std::string link = env.Folder().File("dangling.cur");
  // The link points to a file that doesn't exist. A check that follows links would find the name
  // free, and writing through it would create nowhere.cur, which the last line of the test rules
  // out.
  ASSERT_EQ(::symlink(env.Folder().File("nowhere.cur").c_str(), link.c_str()), 0);
  // A regular file, a dangling link and a folder each count as an existing name. Each round has
  // its own session, so errors and exit code start afresh.
  for (const std::string& name : {path, link, env.Folder().Path()}) {
    TEditorSession s(env, {"--new", name});
    ASSERT_EQ(s.Backend.Errors.size(), 1u) << name;
    EXPECT_EQ(s.Backend.Errors[0], name + " already exists; --new never overwrites a file");
    EXPECT_TRUE(s.Application->Terminated());
    EXPECT_EQ(s.Application->ExitCode(), 1);
  }
  EXPECT_EQ(fixtures::ReadFileBytes(path), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_FALSE(FileExists(env.Folder().File("nowhere.cur")));
}

TEST_F(NewCursor, AFileThatAppearedBeforeTheFirstSaveIsKept) {
  TEditorSession s(env, {"--new", path});
  s.Click(*s.Form->MagnifiedView, 35, 45);
  // Start-up found the name free, so only a second check at the first save can notice this file.
  fixtures::WriteFileBytes(path, {9, 9});
  EXPECT_TRUE(s.Form->KeyDown('S', ssCtrl));
  ASSERT_EQ(s.Backend.Errors.size(), 1u);
  EXPECT_EQ(s.Backend.Errors[0], path + " already exists; --new never overwrites a file");
  // A refused save doesn't count as one: the painted pixel remains an unsaved change.
  EXPECT_TRUE(s.Form->Modified());
  EXPECT_EQ(fixtures::ReadFileBytes(path), (std::vector<uint8_t>{9, 9}));
}

TEST_F(NewCursor, WrongUsageEndsWithStatusTwo) {
  // 3 is none of the depths 1, 4, 8 or 32, so reading the arguments fails before any cursor is
  // made.
  TEditorSession s(env, {"--new", path, "--bits", "3"});
  ASSERT_EQ(s.Backend.Errors.size(), 1u);
  EXPECT_EQ(s.Application->ExitCode(), UsageExitStatus);
  EXPECT_FALSE(FileExists(path));
}

TEST_F(NewCursor, ASizeListMakesAnEntryOfEachSide) {
  TEditorSession s(env, {"--new", path, "--size", "24,32,48,64,96", "--bits", "32"});
  // The streamed part is evaluated only when the assertion fails, that is when there is an error,
  // so front() isn't called on an empty list.
  ASSERT_TRUE(s.Backend.Errors.empty()) << s.Backend.Errors.front();
  const TCursorData& cursor = *s.Form->Cursors();
  ASSERT_EQ(cursor.Count(), 5);
  for (int32_t i = 0; i < cursor.Count(); ++i) {
    EXPECT_EQ(cursor.GetEntry(i).Width(), (std::vector<int32_t>{24, 32, 48, 64, 96}[i]));
    EXPECT_EQ(cursor.GetEntry(i).BitCount(), 32);
  }
  // The layout holds the largest; the first entry is shown.
  EXPECT_EQ(s.Form->EntryCounter->Caption(), "1/5");
  // The entry shown is only 24 wide, but the window must already have room for the one of 96.
  EXPECT_GT(s.Form->ClientWidth, TForm1::ClassicClientWidth);
  EXPECT_TRUE(s.Form->KeyDown('S', ssCtrl));
  TCursorData saved;
  saved.LoadFromFile(path);
  EXPECT_EQ(saved.Count(), 5);
}

// Every shape --size and --bits allow: the blank of that shape, painted in
// colour 0 (opaque black) at (0, 0) and saved by Ctrl+S.
struct TShapeCase {
  // Size and Bits are text because they are passed on as arguments unchanged; the test turns them
  // into numbers for its own checks.
  const char* Name;
  const char* Size;
  const char* Bits;
};

// NewCursor already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class NewCursorShape : public NewCursor, public ::testing::WithParamInterface<TShapeCase> {};

TEST_P(NewCursorShape, IsMadePaintedAndSaved) {
  const int side = std::stoi(GetParam().Size);
  const int bits = std::stoi(GetParam().Bits);
  TEditorSession s(env, {"--new", path, "--size", GetParam().Size, "--bits", GetParam().Bits});
  ASSERT_TRUE(s.Backend.Errors.empty()) << s.Backend.Errors.front();
  ASSERT_FALSE(s.Application->Terminated());
  const TCursorEntry& entry = s.Form->Cursors()->GetEntry(0);
  EXPECT_EQ(entry.Width(), side);
  EXPECT_EQ(entry.Height(), side);
  EXPECT_EQ(entry.BitCount(), bits);
  // The far corner is transparent: (31, 31) for side 32. For side 1 it is (0, 0), the pixel
  // painted next.
  EXPECT_EQ(entry.PixelAt(side - 1, side - 1).A, 0);
  // The corner of the view is pixel (0, 0) at any magnification, so one click serves all sizes. No
  // palette colour is chosen first, so the starting colour, 0, is painted.
  s.Click(*s.Form->MagnifiedView, 0, 0);
  EXPECT_TRUE(s.Form->Modified());
  EXPECT_FALSE(FileExists(path));
  EXPECT_TRUE(s.Form->KeyDown('S', ssCtrl));
  ASSERT_TRUE(s.Backend.Errors.empty()) << s.Backend.Errors.front();
  TCursorData saved;
  saved.LoadFromFile(path);
  ASSERT_EQ(saved.Count(), 1);
  EXPECT_EQ(saved.GetEntry(0).Width(), side);
  EXPECT_EQ(saved.GetEntry(0).BitCount(), bits);
  EXPECT_EQ(saved.GetEntry(0).PixelAt(0, 0), (TRgba{0, 0, 0, 255}));
  // With side 1 there is no pixel (1, 0) to read.
  if (side > 1) EXPECT_EQ(saved.GetEntry(0).PixelAt(1, 0).A, 0);
}

// Sides 1 and 256 are the ends of the allowed range, and 256 is tried with both 32 and 4 bits.
// Side 32 with 4 bits is the default that OpensABlankCursorWrittenOnlyOnTheFirstSave covers.
INSTANTIATE_TEST_SUITE_P(Editor, NewCursorShape,
                         ::testing::Values(TShapeCase{"OneBit", "32", "1"}, TShapeCase{"EightBit", "32", "8"},
                                           TShapeCase{"ThirtyTwoBit", "32", "32"}, TShapeCase{"Tiny", "1", "4"},
                                           TShapeCase{"Sixteen", "16", "8"}, TShapeCase{"Largest", "256", "32"},
                                           TShapeCase{"LargestIndexed", "256", "4"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor::testing
