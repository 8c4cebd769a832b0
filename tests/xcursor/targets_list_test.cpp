// --to as a list of targets for --theme: where each theme goes, and the
// kinds a theme is not converted to.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "document/cursor_names.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/folder_tree.h"
#include "tests/xcursor/xcurconv_run.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/cli.h"
#include "xcursor/targets.h"
#include "xcursor/theme.h"

namespace tandor::xcur {
namespace {

using testing::FolderTree;
using testing::Xcurconv;

class TargetsListTest : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-targets"};
  std::string Windows = Dir.File("win");
  void SetUp() override {
    ASSERT_EQ(::mkdir(Windows.c_str(), 0777), 0);
    int seed = 0;
    for (const char* name : {"arrow.cur", "help.cur", "link.cur"})
      tandor::fixtures::WriteFileBytes(Windows + "/" + name, fixtures::MultiSizeCursor({32}, seed++));
  }
};

// --to naming the default target writes what no --to writes.
TEST_F(TargetsListTest, TheDefaultTargetNamedWritesTheSame) {
  // The same theme name in two folders: index.theme holds it.
  ASSERT_EQ(::mkdir(Dir.File("plain").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(Dir.File("named").c_str(), 0777), 0);
  ASSERT_EQ(Xcurconv({"--theme", Windows, Dir.File("plain/Sea")}).ExitStatus, SuccessStatus);
  const testing::TRun run = Xcurconv({"--to", "x", "--theme", Windows, Dir.File("named/Sea")});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  const testing::TFolderTree plain = FolderTree(Dir.File("plain"));
  ASSERT_GT(plain.size(), 3u);
  EXPECT_TRUE(plain == FolderTree(Dir.File("named")));
}

// One target goes into DEST itself, the Windows one too; with its
// install.inf goes an uninstall.inf.
TEST_F(TargetsListTest, OneTargetGoesIntoDest) {
  ASSERT_EQ(Xcurconv({"--theme", Windows, Dir.File("x")}).ExitStatus, SuccessStatus);
  const testing::TRun run = Xcurconv({"--to", "windows", "--theme", Dir.File("x"), Dir.File("back")});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  const testing::TFolderTree tree = FolderTree(Dir.File("back"));
  for (const char* name : {"/Arrow.cur", "/Help.cur", "/Hand.cur", "/install.inf", "/uninstall.inf"})
    EXPECT_EQ(tree.count(name), 1u) << name;
  struct stat st;
  EXPECT_NE(::stat(Dir.File("back-Windows").c_str(), &st), 0);
}

// A theme is converted to the other kinds only: its own kind in the list
// is a usage error naming it, and nothing is written.
TEST_F(TargetsListTest, ItsOwnKindIsRefused) {
  const testing::TRun run = Xcurconv({"--to", "x", "--theme", Windows, Dir.File("x")});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--to", "windows", "--theme", Windows, Dir.File("w")},
        std::vector<std::string>{"--to", "windows,x", "--theme", Dir.File("x"), Dir.File("w")}}) {
    const testing::TRun own = Xcurconv(args);
    EXPECT_EQ(own.ExitStatus, UsageStatus) << own.Err;
    EXPECT_NE(own.Err.find("is already a theme of --to "), std::string::npos) << own.Err;
    struct stat st;
    EXPECT_NE(::stat(Dir.File("w").c_str(), &st), 0);
  }
}

// Several targets: X and hyprcursor side by side in DEST (as they are
// installed in one icons folder), Windows beside them in DEST-Windows.
TEST_F(TargetsListTest, SeveralTargetsInOneRun) {
  const testing::TRun toX = Xcurconv({"--to", "hyprcursor,x", "--theme", Windows, Dir.File("both")});
  ASSERT_EQ(toX.ExitStatus, SuccessStatus) << toX.Err;
  const testing::TFolderTree both = FolderTree(Dir.File("both"));
  for (const char* name : {"/index.theme", "/cursors/default", "/manifest.hl", "/hyprcursors/default.hlc"})
    EXPECT_EQ(both.count(name), 1u) << name;
  struct stat st;
  EXPECT_NE(::stat(Dir.File("both-Windows").c_str(), &st), 0);

  ASSERT_EQ(Xcurconv({"--theme", Windows, Dir.File("x")}).ExitStatus, SuccessStatus);
  const testing::TRun fromX = Xcurconv({"--to", "windows,hyprcursor", "--theme", Dir.File("x"), Dir.File("out")});
  ASSERT_EQ(fromX.ExitStatus, SuccessStatus) << fromX.Err;
  const testing::TFolderTree hypr = FolderTree(Dir.File("out"));
  EXPECT_EQ(hypr.count("/manifest.hl"), 1u);
  EXPECT_EQ(hypr.count("/install.inf"), 0u);
  const testing::TFolderTree windows = FolderTree(Dir.File("out-Windows"));
  for (const char* name : {"/Arrow.cur", "/install.inf", "/uninstall.inf"}) EXPECT_EQ(windows.count(name), 1u) << name;
}

// The folders of a list: every target into DEST, Windows beside the others
// into DEST-Windows.
TEST(ThemeDestinations, WindowsGoesBesideTheOthers) {
  const std::vector<TThemeDestination> destinations =
      ThemeDestinations({&TargetNamed("windows"), &TargetNamed("x")}, "out/Sea", "out/Sea-Windows");
  ASSERT_EQ(destinations.size(), 2u);
  EXPECT_EQ(destinations[0].Folder, "out/Sea-Windows");
  EXPECT_EQ(destinations[1].Folder, "out/Sea");
  EXPECT_EQ(ThemeTargets("x, windows,x", "--theme").size(), 2u);
}

}  // namespace
}  // namespace tandor::xcur
