#include "xcursor/output.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <sstream>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/file_size_limit.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using tandor::fixtures::ReadFileBytes;
using tandor::fixtures::WriteFileBytes;

// Report is built on Out and Err, so both streams must stay declared before it: members are
// constructed in that order and destroyed in reverse.
class OutputBatchTest : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-output"};
  std::ostringstream Out;
  std::ostringstream Err;
  TReport Report{Out, Err, false};
};

// With unnamed temporary files (Named false) nothing has a name before the
// commit; named ones (as on a file system without unnamed files) show as
// one hidden file each. Links are made at the commit either way.
class TemporaryKindTest : public OutputBatchTest, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    if (GetParam()) ::setenv("XCURCONV_NAMED_TEMPORARIES", "1", 1);
  }
  // The environment belongs to the whole process, so the variable is removed after each test;
  // otherwise a Named run would change the tests after it.
  void TearDown() override { ::unsetenv("XCURCONV_NAMED_TEMPORARIES"); }
  size_t TemporaryCount() const { return GetParam() ? 1 : 0; }
};

TEST_P(TemporaryKindTest, NamesAppearOnlyAtCommit) {
  TOutputBatch batch(false);
  batch.AddFile(Dir.File("a"), Bytes{1, 2, 3});
  batch.AddLink(Dir.Path(), "b", "a", "source.cur");
  EXPECT_FALSE(Exists(Dir.File("a")));
  EXPECT_EQ(Dir.List().size(), TemporaryCount());
  batch.Commit(Report);
  EXPECT_EQ(Report.RefusedCount(), 0);
  // The exact listing also proves that the hidden temporary file of the Named run is gone.
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ReadFileBytes(Dir.File("b")), (Bytes{1, 2, 3}));
}

// The inner scope ends without a commit, so the batch's destructor must discard what was added.
TEST_P(TemporaryKindTest, UncommittedOutputsLeaveNothing) {
  {
    TOutputBatch batch(false);
    batch.AddFile(Dir.File("a"), Bytes{1});
    batch.AddLink(Dir.Path(), "b", "a", "source.cur");
  }
  EXPECT_TRUE(Dir.List().empty());
}

// A write past a file-size limit refuses that output and leaves nothing.
TEST_P(TemporaryKindTest, AWriteThatFailsLeavesNothing) {
  TOutputBatch batch(false);
  {
    // Three bytes against a limit of two make the write fail partway. The scope lifts the limit
    // again before the commit below, which must find nothing of the failed output to name.
    tandor::testing::TFileSizeLimit limit(2);
    EXPECT_THROW(batch.AddFile(Dir.File("a"), Bytes{1, 2, 3}), EInputRefused);
  }
  EXPECT_TRUE(Dir.List().empty());
  batch.Commit(Report);
  EXPECT_TRUE(Dir.List().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TemporaryKindTest, ::testing::Values(false, true),
                         [](const auto& Info) { return std::string(Info.param ? "Named" : "Unnamed"); });

// The name is free when AddFile runs and taken before Commit, so only a check at the commit can
// notice it. The third argument is the source named in the refusal.
TEST_F(OutputBatchTest, ANameMadeMeanwhileIsNotReplaced) {
  TOutputBatch batch(false);
  batch.AddFile(Dir.File("a"), Bytes{1}, Dir.File("in.cur"));
  WriteFileBytes(Dir.File("a"), Bytes{9});
  batch.Commit(Report);
  EXPECT_EQ(Report.RefusedCount(), 1);
  EXPECT_EQ(Err.str(), "xcurconv: " + Dir.File("in.cur") + ": " + Dir.File("a") + ": exists (-f replaces it)\n");
  EXPECT_EQ(ReadFileBytes(Dir.File("a")), (Bytes{9}));
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"a"}));
}

TEST_F(OutputBatchTest, ReplaceTakesTheNameOfFilesAndLinks) {
  WriteFileBytes(Dir.File("a"), Bytes{9});
  // The link dangles, so reading the new bytes through b at the end shows that the link itself was
  // replaced, not followed.
  ASSERT_EQ(::symlink("elsewhere", Dir.File("b").c_str()), 0);
  EXPECT_THROW(TOutputBatch(false).AddFile(Dir.File("a"), Bytes{1}), EInputRefused);
  TOutputBatch batch(true);
  batch.AddFile(Dir.File("a"), Bytes{1});
  batch.AddLink(Dir.Path(), "b", "a", "");
  batch.Commit(Report);
  EXPECT_EQ(Report.RefusedCount(), 0);
  EXPECT_EQ(ReadFileBytes(Dir.File("b")), (Bytes{1}));
}

// A folder written as one whole is swapped in at once: a new folder holds
// the outputs and what the old one held, which stays as it was where an
// output may not replace it (it existed, or appeared during the run).
TEST_F(OutputBatchTest, AFolderIsSwappedInWhole) {
  const std::string theme = Dir.File("theme");
  MakeFolders(theme + "/sub");
  WriteFileBytes(theme + "/keep", Bytes{7});
  WriteFileBytes(theme + "/sub/old", Bytes{9});
  ASSERT_EQ(::symlink("old", (theme + "/sub/alias").c_str()), 0);
  ASSERT_EQ(::chmod(theme.c_str(), 0750), 0);
  struct stat before {};
  ASSERT_EQ(::stat(theme.c_str(), &before), 0);
  TOutputBatch batch(false);
  batch.WriteAsOneFolder(theme);
  batch.AddFile(theme + "/sub/new", Bytes{1});
  batch.AddLink(theme + "/sub", "link", "new", "");
  batch.AddFile(theme + "/late", Bytes{2}, Dir.File("in.cur"));
  WriteFileBytes(theme + "/late", Bytes{5});
  batch.Commit(Report);
  EXPECT_EQ(Err.str(), "xcurconv: " + Dir.File("in.cur") + ": " + theme + "/late: exists (-f replaces it)\n");
  struct stat after {};
  ASSERT_EQ(::stat(theme.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0750u);
  EXPECT_EQ(ReadFileBytes(theme + "/keep"), (Bytes{7}));
  EXPECT_EQ(ReadFileBytes(theme + "/sub/alias"), (Bytes{9}));
  EXPECT_EQ(ReadFileBytes(theme + "/sub/link"), (Bytes{1}));
  EXPECT_EQ(ReadFileBytes(theme + "/late"), (Bytes{5}));
  EXPECT_EQ(tandor::testing::FolderNames(theme + "/sub"), (std::vector<std::string>{"alias", "link", "new", "old"}));
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"theme"}));
}

// The current folder has no name of its own to swap: its outputs go in one
// by one.
TEST_F(OutputBatchTest, TheCurrentFolderIsWrittenFileByFile) {
  char previous[4096];
  ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(::chdir(Dir.Path().c_str()), 0);
  TOutputBatch batch(false);
  batch.WriteAsOneFolder(".");
  batch.AddFile("./a", Bytes{1});
  batch.Commit(Report);
  EXPECT_EQ(::chdir(previous), 0);
  EXPECT_EQ(Report.RefusedCount(), 0);
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"a"}));
}

// What killed runs left (names of our temporaries' form, the user's, older
// than the run) goes at the next run into that folder; anything else stays.
TEST_F(OutputBatchTest, LeftoversOfKilledRunsAreRemoved) {
  const timespec past{1, 0};
  const auto plant = [&](const std::string& Name, bool Folder, const timespec& Changed) {
    const std::string path = Dir.File(Name);
    if (Folder) {
      MakeFolders(path + "/cursors");
      WriteFileBytes(path + "/cursors/default", Bytes{1});
    } else {
      WriteFileBytes(path, Bytes{1});
    }
    const timespec times[2] = {Changed, Changed};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  };
  plant(".a.abcd1234.tmp", false, past);
  plant(".theme.0a1b2c3d.tmp", true, past);
  ASSERT_EQ(::symlink("default", Dir.File(".b.zzzz9999.tmp").c_str()), 0);
  const timespec times[2] = {past, past};
  ASSERT_EQ(::utimensat(AT_FDCWD, Dir.File(".b.zzzz9999.tmp").c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
  plant(".a.tmp", false, past);           // not of the form
  plant(".a.ABCD1234.tmp", false, past);  // not of the form
  plant("a.abcd1234.tmp", false, past);   // not hidden
  const timespec future{std::numeric_limits<int32_t>::max(), 0};
  plant(".a.newer123.tmp", false, future);  // newer than the run
  if (::geteuid() == 0) {
    plant(".c.others12.tmp", false, past);
    ASSERT_EQ(::chown(Dir.File(".c.others12.tmp").c_str(), 4242, 4242), 0);  // another user's
  }
  TOutputBatch batch(false);
  batch.AddFile(Dir.File("out"), Bytes{3});
  std::vector<std::string> stays = {".a.ABCD1234.tmp", ".a.newer123.tmp", ".a.tmp", "a.abcd1234.tmp"};
  if (::geteuid() == 0) stays.insert(stays.begin() + 3, ".c.others12.tmp");
  EXPECT_EQ(Dir.List(), stays);
  batch.Commit(Report);
  EXPECT_TRUE(Exists(Dir.File("out")));
}

// Replacing (true) covers files and links but not folders, and AddFile does not make a missing
// parent folder; MakeFolders does, here making x and then y.
TEST_F(OutputBatchTest, AFolderIsNeverAnOutput) {
  MakeFolders(Dir.File("x/y"));
  EXPECT_TRUE(IsFolder(Dir.File("x/y")));
  EXPECT_THROW(TOutputBatch(true).AddFile(Dir.File("x"), Bytes{1}), EInputRefused);
  EXPECT_THROW(TOutputBatch(false).AddFile(Dir.File("nofolder/a"), Bytes{1}), EInputRefused);
}

}  // namespace
}  // namespace tandor::xcur
