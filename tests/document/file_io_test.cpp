// Replacing files: the whole-file writer used for the registry and the
// desktop association, and the save cases that decide between a new file
// renamed over the old one and a rewrite in place behind a safety copy.
#include <gtest/gtest.h>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

#include "document/cursor_data.h"
#include "document/errors.h"
#include "base/file_io.h"
#include "base/streams.h"
#include "test_support.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/file_size_limit.h"
#include "tests/fixtures/run_as_user.h"

namespace tandor {
namespace {

using fixtures::ReadFileBytes;
using fixtures::WriteFileBytes;
using testing::FolderNames;
using testing::TTempDir;

std::string ReadText(const std::string& Path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(Path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& Path, const std::string& Text) {
  WriteFileBytes(Path, std::vector<uint8_t>(Text.begin(), Text.end()));
}

struct stat StatOf(const std::string& Path) {
  struct stat st {};
  EXPECT_EQ(::stat(Path.c_str(), &st), 0) << Path;
  return st;
}

// Replaces Path by Bytes through the document's writer.
void Replace(const std::string& Path, const std::vector<uint8_t>& Bytes) {
  ReplaceFileAtomically(Path, [&](TStream& Out) { Out.WriteBuffer(Bytes.data(), Bytes.size()); });
}

// ---- The whole-file writer ----

TEST(SaveWholeFile, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingElse) {
  TTempDir temp;
  const std::string path = temp.File("mimeapps.list");
  WriteText(path, "[Default Applications]\nold=line\n");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(SaveWholeFile(path, "[Default Applications]\nimage/x-win-bitmap=tandor.desktop\n"));
  EXPECT_EQ(ReadText(path), "[Default Applications]\nimage/x-win-bitmap=tandor.desktop\n");
  EXPECT_EQ(StatOf(path).st_mode & 0777, 0640u);
  EXPECT_EQ(temp.List(), (std::vector<std::string>{"mimeapps.list"}));
}

TEST(SaveWholeFile, FollowsASymbolicLinkAndKeepsIt) {
  TTempDir temp;
  ASSERT_EQ(mkdir(temp.File("dotfiles").c_str(), 0700), 0);
  WriteText(temp.File("dotfiles/mimeapps.list"), "old");
  ASSERT_EQ(symlink("dotfiles/mimeapps.list", temp.File("mimeapps.list").c_str()), 0);
  ASSERT_TRUE(SaveWholeFile(temp.File("mimeapps.list"), "new"));
  struct stat st {};
  ASSERT_EQ(lstat(temp.File("mimeapps.list").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadText(temp.File("dotfiles/mimeapps.list")), "new");
  EXPECT_EQ(temp.List("dotfiles"), (std::vector<std::string>{"mimeapps.list"}));
}

TEST(SaveWholeFile, CreatesMissingFoldersPrivately) {
  TTempDir temp;
  const std::string path = temp.File("share/applications/tandor.desktop");
  ASSERT_TRUE(SaveWholeFile(path, std::string("a\0b", 3)));
  EXPECT_EQ(ReadText(path), std::string("a\0b", 3));
  EXPECT_EQ(StatOf(temp.File("share")).st_mode & 0777, 0700u);
}

TEST(SaveWholeFile, FailureLeavesTheTargetAlone) {
  TTempDir temp;
  WriteText(temp.File("plain"), "keep");
  EXPECT_FALSE(SaveWholeFile(temp.File("plain/inside"), "x"));
  ASSERT_EQ(mkdir(temp.File("folder").c_str(), 0700), 0);
  EXPECT_FALSE(SaveWholeFile(temp.File("folder"), "x"));  // a folder cannot be replaced by a file
  EXPECT_EQ(ReadText(temp.File("plain")), "keep");
  EXPECT_EQ(temp.List(), (std::vector<std::string>{"folder", "plain"}));
  EXPECT_TRUE(temp.List("folder").empty());
}

TEST(ReadFileLimited, ReadsWholeSmallRegularFilesOnly) {
  TTempDir temp;
  WriteText(temp.File("f"), "12345");
  std::string bytes;
  EXPECT_TRUE(ReadFileLimited(temp.File("f"), 5, bytes));
  EXPECT_EQ(bytes, "12345");
  EXPECT_FALSE(ReadFileLimited(temp.File("f"), 4, bytes));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_FALSE(ReadFileLimited(temp.File("missing"), 4, bytes));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(ReadFileLimited(temp.Path(), 4, bytes));  // a folder
  EXPECT_EQ(errno, EISDIR);
  // A named pipe without a writer is refused at once, never waited on.
  ASSERT_EQ(::mkfifo(temp.File("pipe").c_str(), 0600), 0);
  EXPECT_FALSE(ReadFileLimited(temp.File("pipe"), 4, bytes));
  EXPECT_EQ(errno, 0);
}

// ---- Which way a save goes, and what it keeps ----

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

const std::vector<uint8_t> kOldBytes = fixtures::BuildCursorFile(1, {1});
const std::vector<uint8_t> kNewBytes = fixtures::SampleCursor();

// A test folder that the user nobody can reach: the saves below run as that
// user, as an ordinary user meets read-only folders, hard links and other
// owners (root would pass every permission check).
class SaveAsUser : public ::testing::Test {
protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    ASSERT_GT(kNewBytes.size(), kOldBytes.size());
    ASSERT_EQ(::chmod(Dir.Path().c_str(), 0755), 0);
    for (std::string folder = DirectoryOf(Dir.Path()); folder != "/"; folder = DirectoryOf(folder)) {
      if ((StatOf(folder).st_mode & S_IXOTH) == 0) GTEST_SKIP() << folder << " is closed to other users";
    }
    Home = Dir.File("home");
    MakeFolder(Home, kNobody, kNoGroup, 0755);
  }

  // A folder owned by Uid:Gid with Mode.
  void MakeFolder(const std::string& Path, uid_t Uid, gid_t Gid, mode_t Mode) {
    ASSERT_EQ(::mkdir(Path.c_str(), Mode), 0) << Path;
    ASSERT_EQ(::chown(Path.c_str(), Uid, Gid), 0);
    ASSERT_EQ(::chmod(Path.c_str(), Mode), 0);
  }
  void MakeFile(const std::string& Path, uid_t Uid, gid_t Gid, mode_t Mode) {
    WriteFileBytes(Path, kOldBytes);
    ASSERT_EQ(::chown(Path.c_str(), Uid, Gid), 0);
    ASSERT_EQ(::chmod(Path.c_str(), Mode), 0);
  }

  // Runs Body in a child process as nobody, with the state folder under
  // Home; returns what Body returned, or what went wrong.
  std::string AsNobody(const std::function<std::string()>& Body) {
    return testing::RunAsUser(kNobody, kNoGroup, [&] {
      ::setenv("XDG_STATE_HOME", (Home + "/state").c_str(), 1);
      return Body();
    });
  }

  std::vector<std::string> StateCopies() { return FolderNames(Home + "/state/tandor"); }

  TTempDir Dir;
  std::string Home;
};

TEST_F(SaveAsUser, WritableFileInAReadOnlyFolderIsRewrittenInPlace) {
  const std::string folder = Dir.File("shared"), name = folder + "/pointer.cur";
  MakeFolder(folder, 0, 0, 0755);
  MakeFile(name, kNobody, kNoGroup, 0644);
  const ino_t inode = StatOf(name).st_ino;
  EXPECT_EQ(AsNobody([&] {
              Replace(name, kNewBytes);
              return std::string();
            }),
            "");
  EXPECT_EQ(ReadFileBytes(name), kNewBytes);
  const struct stat after = StatOf(name);
  EXPECT_EQ(after.st_ino, inode);
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_mode & 07777, 0644u);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"pointer.cur"});
  // The safety copy went once the file was written; its folder is private.
  EXPECT_TRUE(StateCopies().empty());
  EXPECT_EQ(StatOf(Home + "/state/tandor").st_mode & 0777, 0700u);
}

TEST_F(SaveAsUser, BothNamesOfAHardLinkedFileSeeTheNewBytes) {
  const std::string folder = Dir.File("own");
  MakeFolder(folder, kNobody, kNoGroup, 0755);
  MakeFile(folder + "/a.cur", kNobody, kNoGroup, 0644);
  ASSERT_EQ(::link((folder + "/a.cur").c_str(), (folder + "/b.cur").c_str()), 0);
  EXPECT_EQ(AsNobody([&] {
              Replace(folder + "/a.cur", kNewBytes);
              return std::string();
            }),
            "");
  EXPECT_EQ(ReadFileBytes(folder + "/a.cur"), kNewBytes);
  EXPECT_EQ(ReadFileBytes(folder + "/b.cur"), kNewBytes);
  EXPECT_EQ(StatOf(folder + "/a.cur").st_nlink, 2u);
  EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"a.cur", "b.cur"}));
}

TEST_F(SaveAsUser, FileOfAnotherGroupKeepsItsGroup) {
  const std::string folder = Dir.File("own");
  MakeFolder(folder, kNobody, kNoGroup, 0755);
  MakeFile(folder + "/team.cur", kNobody, 0, 0664);  // group root: nobody is no member
  EXPECT_EQ(AsNobody([&] {
              Replace(folder + "/team.cur", kNewBytes);
              return std::string();
            }),
            "");
  const struct stat after = StatOf(folder + "/team.cur");
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_gid, 0u);
  EXPECT_EQ(after.st_mode & 07777, 0664u);
  EXPECT_EQ(ReadFileBytes(folder + "/team.cur"), kNewBytes);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"team.cur"});
}

TEST_F(SaveAsUser, RootReplacingAnotherUsersFileKeepsItsOwner) {
  const std::string name = Dir.File("theirs.cur");
  MakeFile(name, kNobody, kNoGroup, 0640);
  const ino_t inode = StatOf(name).st_ino;
  Replace(name, kNewBytes);
  const struct stat after = StatOf(name);
  EXPECT_NE(after.st_ino, inode);  // replaced whole
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_gid, kNoGroup);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// A file the user may not write is refused, whichever way it would go.
TEST_F(SaveAsUser, ReadOnlyFileIsRefusedAndUntouched) {
  const std::string folder = Dir.File("own"), name = folder + "/locked.cur";
  MakeFolder(folder, kNobody, kNoGroup, 0755);
  MakeFile(name, kNobody, kNoGroup, 0444);
  EXPECT_EQ(AsNobody([&] {
              try {
                Replace(name, kNewBytes);
              } catch (const EFCreateError& e) {
                return std::string(e.what());
              }
              return std::string("saved");
            }),
            "Ne peut créer le fichier " + name);
  EXPECT_EQ(ReadFileBytes(name), kOldBytes);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"locked.cur"});
}

// A file the user may write but not read cannot be copied, but it can be
// replaced whole in a folder the user may write; it stays write-only.
TEST_F(SaveAsUser, WriteOnlyFileIsReplacedWhole) {
  const std::string folder = Dir.File("own"), name = folder + "/drop.cur";
  MakeFolder(folder, kNobody, kNoGroup, 0755);
  MakeFile(name, kNobody, kNoGroup, 0200);
  EXPECT_EQ(AsNobody([&] {
              Replace(name, kNewBytes);
              return std::string();
            }),
            "");
  EXPECT_EQ(ReadFileBytes(name), kNewBytes);
  EXPECT_EQ(StatOf(name).st_mode & 07777, 0200u);
  EXPECT_TRUE(StateCopies().empty());
}

// A write in place that fails part way (the file size limit, as a full disk
// would): the error names the safety copy, which holds the old bytes; the
// document still holds its entries, so nothing of the edits is lost.
TEST_F(SaveAsUser, FailingWriteInPlaceKeepsAndNamesTheCopy) {
  const std::string folder = Dir.File("shared"), name = folder + "/pointer.cur";
  MakeFolder(folder, 0, 0, 0755);
  MakeFile(name, kNobody, kNoGroup, 0644);
  const std::string result = AsNobody([&] {
    TCursorData data;
    testing::LoadBytes(data, kNewBytes);
    testing::TFileSizeLimit limit(kOldBytes.size() + 10);
    try {
      data.SaveToFile(-1, name);
      return std::string("saved past the limit");
    } catch (const ESaveCopyKeptError& e) {
      const std::string expected = "Erreur d'écriture dans le flux. L'ancien contenu du fichier est gardé dans ";
      if (std::string(e.what()) != expected + e.CopyName()) return "message: " + std::string(e.what());
      if (data.Count() != 3 || testing::SaveBytes(data) != kNewBytes) return std::string("entries lost");
      return "copy " + e.CopyName();
    }
  });
  ASSERT_EQ(result.rfind("copy " + Home + "/state/tandor/pointer.cur.", 0), 0u) << result;
  const std::string copy = result.substr(5);
  EXPECT_EQ(ReadFileBytes(copy), kOldBytes);
  const struct stat st = StatOf(copy);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(StateCopies().size(), 1u);
  EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"pointer.cur"});
}

// Bytes that cannot be made (here: a bad entry index) touch nothing, and no
// copy is left.
TEST_F(SaveAsUser, FailingToMakeTheBytesLeavesTheFileInPlaceUntouched) {
  const std::string folder = Dir.File("shared"), name = folder + "/pointer.cur";
  MakeFolder(folder, 0, 0, 0755);
  MakeFile(name, kNobody, kNoGroup, 0644);
  EXPECT_EQ(AsNobody([&] {
              TCursorData data;
              testing::LoadBytes(data, kNewBytes);
              try {
                data.SaveToFile(7, name);
              } catch (const EListError&) {
                return std::string();
              }
              return std::string("saved entry 7");
            }),
            "");
  EXPECT_EQ(ReadFileBytes(name), kOldBytes);
  EXPECT_TRUE(StateCopies().empty());
}

// Without a state folder for the safety copy the write in place still
// happens, its copy in a private folder made in the temporary folder and
// removed with it.
TEST_F(SaveAsUser, NoStateFolderPutsTheCopyInATemporaryFolder) {
  const std::string folder = Dir.File("shared"), name = folder + "/pointer.cur";
  const std::string temporary = Dir.File("tmp");
  MakeFolder(folder, 0, 0, 0755);
  MakeFolder(temporary, kNobody, kNoGroup, 0700);
  MakeFile(name, kNobody, kNoGroup, 0644);
  WriteText(Home + "/state", "a file where the folder should be");
  EXPECT_EQ(AsNobody([&] {
              ::setenv("TMPDIR", temporary.c_str(), 1);
              Replace(name, kNewBytes);
              return std::string("saved");
            }),
            "saved");
  EXPECT_EQ(ReadFileBytes(name), kNewBytes);
  EXPECT_TRUE(FolderNames(temporary).empty());
}

// With no folder at all for the copy, the error names the file saved.
TEST_F(SaveAsUser, NoPlaceForTheCopyNamesTheFile) {
  const std::string folder = Dir.File("shared"), name = folder + "/pointer.cur";
  MakeFolder(folder, 0, 0, 0755);
  MakeFile(name, kNobody, kNoGroup, 0644);
  WriteText(Home + "/state", "a file where the folder should be");
  EXPECT_EQ(AsNobody([&] {
              ::setenv("TMPDIR", (Home + "/state").c_str(), 1);
              try {
                Replace(name, kNewBytes);
              } catch (const EFCreateError& e) {
                return std::string(e.what()) + "\n" + e.Cause();
              }
              return std::string("saved");
            }),
            "Ne peut créer le fichier " + name + "\nNot a directory");
  EXPECT_EQ(ReadFileBytes(name), kOldBytes);
}

// ---- What the replacement keeps and leaves ----

class SaveReplacing : public ::testing::Test {
protected:
  TTempDir Dir;
};

TEST_F(SaveReplacing, KeepsExtendedAttributesAndAcls) {
  const std::string name = Dir.File("tagged.cur");
  WriteFileBytes(name, kOldBytes);
  const std::string note = "drawn by hand";
  if (::setxattr(name.c_str(), "user.tandor.note", note.data(), note.size(), 0) != 0)
    GTEST_SKIP() << "no user extended attributes here";
  const std::string command = "setfacl -m u:65534:rw '" + name + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) GTEST_SKIP() << "no ACLs here (setfacl)";
  std::vector<char> acl(256);
  const ssize_t aclSize = ::getxattr(name.c_str(), "system.posix_acl_access", acl.data(), acl.size());
  ASSERT_GT(aclSize, 0);
  acl.resize(static_cast<size_t>(aclSize));
  const struct stat before = StatOf(name);

  Replace(name, kNewBytes);
  const struct stat after = StatOf(name);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced whole
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  std::vector<char> value(256);
  ssize_t n = ::getxattr(name.c_str(), "user.tandor.note", value.data(), value.size());
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(value.data(), static_cast<size_t>(n)), note);
  n = ::getxattr(name.c_str(), "system.posix_acl_access", value.data(), value.size());
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::vector<char>(value.begin(), value.begin() + n), acl);
  EXPECT_EQ(ReadFileBytes(name), kNewBytes);
}

// A save killed while the new file is being written leaves nothing behind:
// the new file has no name until it is complete.
TEST_F(SaveReplacing, KilledMidwayLeavesNothingBehind) {
  const std::string name = Dir.File("big.cur");
  WriteFileBytes(name, kOldBytes);
  const pid_t child = ::fork();
  if (child == 0) {
    ReplaceFileAtomically(name, [](TStream& Out) {
      const std::vector<uint8_t> block(size_t{4} << 20, 0x55);  // more than the write buffer
      Out.WriteBuffer(block.data(), block.size());
      ::raise(SIGKILL);
    });
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadFileBytes(name), kOldBytes);
  EXPECT_EQ(Dir.List(), std::vector<std::string>{"big.cur"});
}

}  // namespace
}  // namespace tandor
