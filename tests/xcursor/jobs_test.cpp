// -j N: the worker threads change nothing of what is written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "document/cursor_names.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/folder_tree.h"
#include "tests/xcursor/xcurconv_run.h"
#include "tests/xcursor/xcursor_fixtures.h"

namespace tandor::xcur {
namespace {

using testing::FolderTree;
using testing::Xcurconv;

// A pack of every role (two animated) converted with one thread and with
// four, both ways: the same trees, files and link targets alike.
TEST(Jobs, OneThreadAndFourWriteTheSameThemes) {
  tandor::testing::TTempDir dir{"xcurconv-jobs"};
  const std::string windows = dir.File("win");
  ASSERT_EQ(::mkdir(windows.c_str(), 0777), 0);
  int seed = 0;
  for (const TRole& role : Roles()) {
    const std::string stem = windows + "/" + role.FileStems.front();
    if (seed == 2 || seed == 3)
      tandor::fixtures::WriteFileBytes(stem + ".ani", fixtures::AnimatedCursor(3, {{0, 4}, {1, 5}, {2, 6}}, {32, 48}));
    else
      tandor::fixtures::WriteFileBytes(stem + ".cur", fixtures::MultiSizeCursor({16, 32, 48}, seed));
    ++seed;
  }
  // Each run in a folder of its own, the themes of the same names (which
  // index.theme and install.inf hold).
  for (const char* jobs : {"1", "4"}) {
    const std::string run = dir.File(jobs);
    ASSERT_EQ(::mkdir(run.c_str(), 0777), 0);
    const testing::TRun toX = Xcurconv({"-j", jobs, "-s", "24,64", "--theme", windows, run + "/x"});
    ASSERT_EQ(toX.ExitStatus, 0) << toX.Err;
    const testing::TRun back = Xcurconv({"-j", jobs, "--theme", run + "/x", run + "/w"});
    ASSERT_EQ(back.ExitStatus, 0) << back.Err;
  }
  const testing::TFolderTree one = FolderTree(dir.File("1"));
  ASSERT_GT(one.size(), 2 * Roles().size());
  EXPECT_TRUE(one == FolderTree(dir.File("4")));
}

}  // namespace
}  // namespace tandor::xcur
