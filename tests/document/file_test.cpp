// Loading from and saving to files: open errors, locks, atomic replacement,
// permissions, symbolic links and the state left by each failure.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "document/cursor_data.h"
#include "document/errors.h"
#include "base/streams.h"
#include "test_support.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/file_size_limit.h"

namespace tandor {
namespace {

using fixtures::ReadFileBytes;
using fixtures::WriteFileBytes;
using testing::TTempDir;

mode_t ModeOf(const std::string& Path) {
  struct stat st;
  EXPECT_EQ(::stat(Path.c_str(), &st), 0) << Path;
  return st.st_mode & 07777;
}

bool IsRoot() { return ::geteuid() == 0; }

class CursorFile : public ::testing::Test {
protected:
  TTempDir Dir;
  const std::vector<uint8_t> Sample = fixtures::SampleCursor();
  const std::vector<uint8_t> Other = fixtures::BuildCursorFile(2, {1, 8});
};

TEST_F(CursorFile, LoadThenSaveAllRoundTripsTheSample) {
  const std::string in = Dir.File("in.cur"), out = Dir.File("out.cur");
  WriteFileBytes(in, Sample);
  TCursorData data;
  data.LoadFromFile(in);
  ASSERT_EQ(data.Count(), 3);
  data.SaveToFile(-1, out);
  EXPECT_EQ(ReadFileBytes(out), Sample);
  data.SaveToFile(0, out);
  EXPECT_EQ(ReadFileBytes(out).size(), 766u);
  // A file is not held open after loading: it can be loaded again.
  TCursorData again;
  EXPECT_NO_THROW(again.LoadFromFile(in));
}

TEST_F(CursorFile, OpenErrorsNameTheFileAndChangeNothing) {
  const std::string missing = Dir.File("missing.cur");
  TCursorData data;
  for (const std::string& name : {missing, Dir.Path(), std::string("/dev/null"), std::string("")}) {
    try {
      data.LoadFromFile(name);
      ADD_FAILURE() << "opened " << name;
    } catch (const EFOpenError& e) {
      EXPECT_EQ(std::string(e.what()), "Ne peut ouvrir le fichier " + name);
    }
  }
  EXPECT_EQ(data.Count(), 0);
}

TEST_F(CursorFile, AFileLockedByAnotherOpenStreamCannotBeOpened) {
  const std::string name = Dir.File("locked.cur");
  WriteFileBytes(name, Sample);
  {
    TFileStream holder(name, TFileStream::Mode::OpenRead);
    TCursorData data;
    EXPECT_THROW(data.LoadFromFile(name), EFOpenError);
    EXPECT_THROW(TFileStream(name, TFileStream::Mode::OpenRead), EFOpenError);
    // Saving over it is refused as well, and leaves it alone.
    EXPECT_THROW(data.SaveToFile(-1, name), EFCreateError);
  }
  EXPECT_EQ(ReadFileBytes(name), Sample);
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"locked.cur"});
  TCursorData data;
  EXPECT_NO_THROW(data.LoadFromFile(name));  // the lock went with the stream
}

// A file much larger than the read window, with parts that cross its
// edges and a colour bitmap larger than it (256 x 256 at 32 bits, read
// straight), and a trailing block: read as from memory.
TEST_F(CursorFile, LargeFileReadsAsFromMemory) {
  std::vector<fixtures::EntrySpec> entries(150);
  for (size_t i = 0; i < entries.size(); ++i) entries[i].BitCount = i % 3 == 0 ? 8 : 4;
  entries[70].Width = entries[70].Height = 0;
  entries[70].BitCount = 32;
  entries[71].Trailing = std::vector<uint8_t>(100000, 0x3C);
  const std::vector<uint8_t> bytes = fixtures::BuildCursorFile(entries);
  ASSERT_GT(bytes.size(), 3 * TFileStream::WindowSize);
  const std::string name = Dir.File("large.cur");
  WriteFileBytes(name, bytes);
  TCursorData data;
  data.LoadFromFile(name);
  ASSERT_EQ(data.Count(), 150);
  EXPECT_EQ(data.GetEntry(71).TrailingBytes().size(), 100000u);
  EXPECT_EQ(testing::SaveBytes(data), bytes);
}

// A truncated file: read error, entries read whole stay, and the file was
// closed (it can be opened again at once).
TEST_F(CursorFile, TruncatedFileKeepsWholeEntriesAndIsClosed) {
  const std::string name = Dir.File("cut.cur");
  std::vector<uint8_t> cut(Sample.begin(), Sample.end() - 1);
  WriteFileBytes(name, cut);
  TCursorData data;
  EXPECT_THROW(data.LoadFromFile(name), EReadError);
  EXPECT_EQ(data.Count(), 2);
  TFileStream reopened(name, TFileStream::Mode::OpenRead);
  EXPECT_EQ(reopened.Size(), static_cast<int64_t>(cut.size()));
}

// Saving replaces the file in one step, keeping its permission bits, and
// leaves no temporary file behind.
TEST_F(CursorFile, SaveReplacesKeepingPermissionBits) {
  const std::string name = Dir.File("keep.cur");
  WriteFileBytes(name, Other);
  ASSERT_EQ(::chmod(name.c_str(), 0640), 0);
  TCursorData data;
  fixtures::WriteFileBytes(Dir.File("src.cur"), Sample);
  data.LoadFromFile(Dir.File("src.cur"));
  data.SaveToFile(-1, name);
  EXPECT_EQ(ReadFileBytes(name), Sample);
  EXPECT_EQ(ModeOf(name), 0640u);
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"keep.cur", "src.cur"}));
}

TEST_F(CursorFile, NewFileGetsTheUsualModeLessTheUmask) {
  const mode_t old = ::umask(027);
  TCursorData data;
  testing::LoadBytes(data, Sample);
  const std::string name = Dir.File("new.cur");
  data.SaveToFile(-1, name);
  ::umask(old);
  EXPECT_EQ(ModeOf(name), 0640u);
  EXPECT_EQ(ReadFileBytes(name), Sample);
}

// A symbolic link saves through to its target; the link stays a link.
TEST_F(CursorFile, SavingThroughASymbolicLinkReplacesTheTarget) {
  const std::string target = Dir.File("target.cur"), link = Dir.File("link.cur");
  WriteFileBytes(target, Other);
  ASSERT_EQ(::symlink("target.cur", link.c_str()), 0);
  TCursorData data;
  testing::LoadBytes(data, Sample);
  data.SaveToFile(-1, link);
  struct stat st;
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFileBytes(target), Sample);
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"link.cur", "target.cur"}));

  // A dangling link creates its target.
  const std::string dangling = Dir.File("dangling.cur");
  ASSERT_EQ(::symlink("made.cur", dangling.c_str()), 0);
  data.SaveToFile(0, dangling);
  EXPECT_EQ(ReadFileBytes(Dir.File("made.cur")).size(), 766u);
}

// A name at the file system's length limit is saved like any other: the
// temporary file's name must not exceed the limit itself.
TEST_F(CursorFile, LongestFileNamesCanBeSaved) {
  const std::string name = Dir.File(std::string(251, 'n') + ".cur");
  WriteFileBytes(name, Other);
  TCursorData data;
  testing::LoadBytes(data, Sample);
  data.SaveToFile(-1, name);
  EXPECT_EQ(ReadFileBytes(name), Sample);
  EXPECT_EQ(Dir.List().size(), 1u);
}

// Links that lead round in a circle name no file: the create error, and both
// links stay links.
TEST_F(CursorFile, SymbolicLinkLoopIsACreateErrorAndKeepsTheLinks) {
  const std::string a = Dir.File("a.cur"), b = Dir.File("b.cur");
  ASSERT_EQ(::symlink("b.cur", a.c_str()), 0);
  ASSERT_EQ(::symlink("a.cur", b.c_str()), 0);
  TCursorData data;
  testing::LoadBytes(data, Sample);
  try {
    data.SaveToFile(-1, a);
    ADD_FAILURE() << "saved through a loop";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Ne peut créer le fichier " + a);
  }
  for (const std::string& link : {a, b}) {
    struct stat st;
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
  }
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"a.cur", "b.cur"}));
}

// One-entry save with a bad index: list error, no file created, an existing
// file untouched, no temporary file left.
TEST_F(CursorFile, BadIndexCreatesNoFileAndKeepsTheOldOne) {
  TCursorData data;
  testing::LoadBytes(data, Sample);
  const std::string fresh = Dir.File("fresh.cur"), existing = Dir.File("existing.cur");
  WriteFileBytes(existing, Other);
  for (const std::string& name : {fresh, existing}) EXPECT_THROW(data.SaveToFile(3, name), EListError);
  EXPECT_EQ(ReadFileBytes(existing), Other);
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"existing.cur"});
  EXPECT_EQ(data.Count(), 3);
}

TEST_F(CursorFile, UncreatableNamesGiveTheCreateErrorWithTheNameAsGiven) {
  TCursorData data;
  testing::LoadBytes(data, Sample);
  const std::string subdir = Dir.File("sub");
  ASSERT_EQ(::mkdir(subdir.c_str(), 0700), 0);
  std::vector<std::string> names = {Dir.File("no/such/dir.cur"), subdir, "", Dir.File("sub/")};
  if (!IsRoot()) {
    const std::string readOnlyDir = Dir.File("ro");
    ASSERT_EQ(::mkdir(readOnlyDir.c_str(), 0500), 0);
    names.push_back(readOnlyDir + "/x.cur");
  }
  for (const std::string& name : names) {
    try {
      data.SaveToFile(-1, name);
      ADD_FAILURE() << "created " << name;
    } catch (const EFCreateError& e) {
      EXPECT_EQ(std::string(e.what()), "Ne peut créer le fichier " + name);
    }
  }
}

TEST_F(CursorFile, ReadOnlyFileIsNotReplaced) {
  if (IsRoot()) GTEST_SKIP() << "root may write any file";
  const std::string name = Dir.File("ro.cur");
  WriteFileBytes(name, Other);
  ASSERT_EQ(::chmod(name.c_str(), 0444), 0);
  TCursorData data;
  testing::LoadBytes(data, Sample);
  EXPECT_THROW(data.SaveToFile(-1, name), EFCreateError);
  EXPECT_EQ(ReadFileBytes(name), Other);
}

// A write that fails part way (here: the file size limit, as a full disk
// would): write error, the old file intact, the temporary file removed.
TEST_F(CursorFile, FailingWriteLeavesTheOldFileIntact) {
  const std::string name = Dir.File("full.cur");
  WriteFileBytes(name, Other);
  TCursorData data;
  testing::LoadBytes(data, Sample);

  try {
    testing::TFileSizeLimit limit(1000);
    data.SaveToFile(-1, name);
    ADD_FAILURE() << "no error";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "Erreur d'écriture dans le flux");
  }

  EXPECT_EQ(ReadFileBytes(name), Other);
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"full.cur"});
}

}  // namespace
}  // namespace tandor
