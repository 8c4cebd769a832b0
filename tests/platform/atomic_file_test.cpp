// Whole-file replacement: contents, permissions, folders, failures.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "tests/platform/test_support.h"

namespace tandor {
namespace {

// Runs WriteFileAtomically and ReadFileLimited against real files in a TTempDir made anew for each
// test. The write tests put a starting state on disk, make the call and read the contents back.
// Where a leftover temporary file could hide, they also list the folder and expect the exact names
// in it. Setup steps use ASSERT, since the later checks mean nothing once a setup step has failed.
TEST(AtomicFile, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingElse) {
  test::TTempDir temp;
  const std::string path = temp.File("mimeapps.list");
  test::WriteText(path, "[Default Applications]\nold=line\n");
  // 0640 is neither the 0600 that mkstemp gives nor the 0644 of the usual umask 022, so a
  // replacement that did not take over the old mode would fail the check below.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "[Default Applications]\nimage/x-win-bitmap=tandor.desktop\n"));
  EXPECT_EQ(test::ReadText(path), "[Default Applications]\nimage/x-win-bitmap=tandor.desktop\n");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(temp.List(), (std::vector<std::string>{"mimeapps.list"}));
}

TEST(AtomicFile, FollowsASymbolicLinkAndKeepsIt) {
  test::TTempDir temp;
  ASSERT_EQ(mkdir(temp.File("dotfiles").c_str(), 0700), 0);
  test::WriteText(temp.File("dotfiles/mimeapps.list"), "old");
  // A relative link target is resolved from the folder that holds the link, so this one points
  // inside the temporary folder whatever the working directory is.
  ASSERT_EQ(symlink("dotfiles/mimeapps.list", temp.File("mimeapps.list").c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(temp.File("mimeapps.list"), "new"));
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and could not tell a kept link from a
  // plain file put in its place.
  ASSERT_EQ(lstat(temp.File("mimeapps.list").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(test::ReadText(temp.File("dotfiles/mimeapps.list")), "new");
  EXPECT_EQ(temp.List("dotfiles"), (std::vector<std::string>{"mimeapps.list"}));
}

TEST(AtomicFile, CreatesMissingFolders) {
  test::TTempDir temp;
  const std::string path = temp.File("share/applications/tandor.desktop");
  // The length is given because the constructor from a plain C string would stop at the zero byte
  // and test only "a".
  ASSERT_TRUE(WriteFileAtomically(path, std::string("a\0b", 3)));
  EXPECT_EQ(test::ReadText(path), std::string("a\0b", 3));
}

TEST(AtomicFile, FailureLeavesTheTargetAlone) {
  test::TTempDir temp;
  test::WriteText(temp.File("plain"), "keep");
  // "plain" is a regular file, so no folder of that name can be made to hold "inside".
  EXPECT_FALSE(WriteFileAtomically(temp.File("plain/inside"), "x"));
  ASSERT_EQ(mkdir(temp.File("folder").c_str(), 0700), 0);
  EXPECT_FALSE(WriteFileAtomically(temp.File("folder"), "x"));  // a folder cannot be replaced by a file
  EXPECT_EQ(test::ReadText(temp.File("plain")), "keep");
  EXPECT_EQ(temp.List(), (std::vector<std::string>{"folder", "plain"}));
  EXPECT_TRUE(temp.List("folder").empty());
}

TEST(AtomicFile, BoundedRead) {
  test::TTempDir temp;
  test::WriteText(temp.File("f"), "12345");
  std::string bytes;
  EXPECT_TRUE(ReadFileLimited(temp.File("f"), 5, bytes));
  EXPECT_EQ(bytes, "12345");
  // A file over the limit is refused, not cut short: five bytes pass with a limit of 5 and fail
  // with 4.
  EXPECT_FALSE(ReadFileLimited(temp.File("f"), 4, bytes));
  EXPECT_FALSE(ReadFileLimited(temp.File("missing"), 4, bytes));
  EXPECT_FALSE(ReadFileLimited(temp.Path(), 4, bytes));  // a folder
  // A named pipe without a writer is refused at once, never waited on.
  ASSERT_EQ(::mkfifo(temp.File("pipe").c_str(), 0600), 0);
  EXPECT_FALSE(ReadFileLimited(temp.File("pipe"), 4, bytes));
}

}  // namespace
}  // namespace tandor
