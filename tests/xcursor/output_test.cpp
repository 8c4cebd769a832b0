/*
 * Checks that outputs are written in two steps: AddFile and AddLink gather them in a TOutputBatch,
 * and Commit gives them their final names. A problem found while adding is thrown as
 * EInputRefused, whereas a name taken by the time of the commit is counted and printed by the
 * TReport. Each test has its own temporary folder, whose listing also reveals temporary files left
 * behind.
 */
#include "xcursor/output.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
