// The window and its file on disk: the copies an interrupted save leaves,
// offered back at the next start, and the question before a save overwrites
// a file that changed on disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/editor/editor_harness.h"
#include "tests/editor/killed_save.h"

namespace tandor::testing {
namespace {

struct stat StatOf(const std::string& Path) {
  struct stat st {};
  EXPECT_EQ(::stat(Path.c_str(), &st), 0) << Path;
  return st;
}

std::string CopyFolder(const TEditorEnvironment& Env) { return Env.StateHome() + "/tandor"; }

// The copies in the state folder, by full path.
std::vector<std::string> Copies(const TEditorEnvironment& Env) {
  std::vector<std::string> copies;
  for (const std::string& name : FolderNames(CopyFolder(Env))) copies.push_back(CopyFolder(Env) + "/" + name);
  return copies;
}

std::string CopyQuestion(const std::string& File, const std::string& Copy) {
  return "A save of " + File + " did not finish. Its earlier contents are kept in " + Copy +
         ".\nRestore them? (No opens the file as it is.)";
}

std::string ChangedQuestion(const std::string& File) {
  return File + " has changed on disk since it was opened. Overwrite it?";
}

// ---------------------------------------------------------------- interrupted saves

// A file of two names (so that it is rewritten in place) whose last bytes
// the document does not carry: a save makes it shorter, and a save killed
// before the cut leaves the new bytes followed by the old tail.
class InterruptedSave : public ::testing::Test {
protected:
  void SetUp() override {
    env.RegisterCurFiles();
    std::vector<uint8_t> bytes = fixtures::BuildCursorFile(ThreeEntries());
    bytes.insert(bytes.end(), 100, 0xEE);
    fixtures::WriteFileBytes(path, bytes);
    ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
    original = bytes;
  }

  // Opens the file, paints cell (1, 0) and saves, killed before the cut.
  void InterruptSave(const std::string& File) {
    TEditorSession s(env, {File});
    ASSERT_TRUE(s.Backend.Errors.empty());
    s.Click(*s.Form->MagnifiedView, 15, 5);
    ASSERT_TRUE(KilledBeforeTruncate([&] { s.Form->KeyDown('S', ssCtrl); }));
  }

  TEditorEnvironment env;
  std::string path = env.Folder().File("edit.cur");
  std::string other = env.Folder().File("other-name.cur");
  std::vector<uint8_t> original;
};

// What the new bytes of the interrupted save are: the painted document.
std::vector<uint8_t> PaintedDocument() {
  std::vector<fixtures::EntrySpec> entries = ThreeEntries();
  entries[0].Index = [](int X, int Y) { return X == 1 && Y == 0 ? 0 : (X + 2 * Y) % 16; };
  return fixtures::BuildCursorFile(entries);
}

TEST_F(InterruptedSave, NextStartNamesTheCopyAndNoKeepsTheFile) {
  InterruptSave(path);
  std::vector<uint8_t> interrupted = PaintedDocument();
  interrupted.insert(interrupted.end(), original.end() - 100, original.end());
  ASSERT_EQ(fixtures::ReadFileBytes(path), interrupted);
  const std::vector<std::string> copies = Copies(env);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(fixtures::ReadFileBytes(copies[0]), original);

  {
    TEditorSession s(env, {path}, {IDNO});
    ASSERT_EQ(s.Backend.Boxes.size(), 1u);
    EXPECT_EQ(s.Backend.Boxes[0].Text, CopyQuestion(path, copies[0]));
    EXPECT_EQ(s.Backend.Boxes[0].Caption, "Confirmation");
    EXPECT_EQ(s.Backend.Boxes[0].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(s.Backend.Errors.empty());
    EXPECT_EQ(s.Form->EntryCounter->Caption(), "1/3");
    EXPECT_EQ(s.Form->ActualSize->Bitmap.Pixel(1, 0), FixtureColor(0));  // the painted cell
  }
  EXPECT_EQ(fixtures::ReadFileBytes(path), interrupted);
  EXPECT_EQ(Copies(env), copies);

  // Through the file's other name the same copy is offered.
  TEditorSession s(env, {other}, {IDNO});
  ASSERT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_EQ(s.Backend.Boxes[0].Text, CopyQuestion(other, copies[0]));
}

TEST_F(InterruptedSave, YesRestoresTheCopyByteForByte) {
  InterruptSave(path);
  const ino_t inode = StatOf(path).st_ino;
  TEditorSession s(env, {path}, {IDYES});
  ASSERT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_TRUE(s.Backend.Errors.empty());
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
  EXPECT_EQ(fixtures::ReadFileBytes(other), original);
  EXPECT_EQ(StatOf(path).st_ino, inode);  // the same file, for both names
  EXPECT_TRUE(Copies(env).empty());
  // The window shows the restored file, and saving it asks nothing.
  EXPECT_EQ(s.Form->ActualSize->Bitmap.Pixel(1, 0), FixtureColor(1));
  s.Click(*s.Form->MagnifiedView, 25, 5);
  EXPECT_TRUE(s.Form->KeyDown('S', ssCtrl));
  EXPECT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_TRUE(s.Backend.Errors.empty());
}

// Copies older than a successful save of their file go with that save;
// those of other files stay.
TEST_F(InterruptedSave, SuccessfulSaveRemovesTheOlderCopies) {
  const std::string unrelated = WriteCursor(env.Folder(), "unrelated.cur", ThreeEntries());
  ASSERT_EQ(::link(unrelated.c_str(), env.Folder().File("unrelated-link.cur").c_str()), 0);
  InterruptSave(path);
  InterruptSave(path);  // the start asks about the first copy: answered No
  InterruptSave(unrelated);
  ASSERT_EQ(Copies(env).size(), 3u);

  TEditorSession s(env, {path}, {IDNO, IDNO});
  EXPECT_EQ(s.Backend.Boxes.size(), 2u);  // newest first
  s.Click(*s.Form->MagnifiedView, 25, 5);
  EXPECT_TRUE(s.Form->KeyDown('S', ssCtrl));
  EXPECT_TRUE(s.Backend.Errors.empty());
  EXPECT_EQ(s.Backend.Boxes.size(), 2u);
  const std::vector<std::string> left = Copies(env);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].rfind(CopyFolder(env) + "/unrelated.cur.", 0), 0u) << left[0];
}

// Copies are trusted only in a folder of the user's own that nobody else
// may enter; one of another owner (as after sudo with the user's HOME) is
// not read, nor written: the save keeps its copy in a private folder made
// for it in the temporary folder, and removes both once it is done.
TEST_F(InterruptedSave, CopyFolderOfAnotherOwnerIsNotUsedYetTheSaveHappens) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  InterruptSave(path);
  const std::vector<std::string> foreign = Copies(env);
  ASSERT_EQ(::chown(CopyFolder(env).c_str(), 65534, 65534), 0);
  TEditorSession s(env, {path});
  EXPECT_TRUE(s.Backend.Boxes.empty());
  s.Click(*s.Form->MagnifiedView, 25, 5);
  s.Backend.Answers = {IDYES};  // to the close question
  EXPECT_TRUE(s.Close());
  EXPECT_EQ(s.Backend.Boxes.size(), 1u);
  ASSERT_TRUE(s.Backend.Errors.empty()) << s.Backend.Errors[0];
  EXPECT_FALSE(s.Form->Modified());
  EXPECT_EQ(s.Form->EntryCounter->Caption(), "1/3");
  TCursorData saved;
  saved.LoadFromFile(path);
  EXPECT_EQ(saved.Count(), 3);
  EXPECT_EQ(Copies(env), foreign);
  EXPECT_TRUE(FolderNames(env.TempFolder()).empty());
}

// With a runtime folder, the copy goes there instead, and an interrupted
// save is offered back from it at the next start.
TEST_F(InterruptedSave, CopyFolderOfAnotherOwnerGivesWayToTheRuntimeFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  MakeFolder(CopyFolder(env));
  ASSERT_EQ(::chown(CopyFolder(env).c_str(), 65534, 65534), 0);
  const std::string runtime = env.Folder().File("run");
  MakeFolder(runtime);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  InterruptSave(path);
  const std::vector<std::string> copies = FolderNames(runtime + "/tandor");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_TRUE(Copies(env).empty());
  TEditorSession s(env, {path}, {IDNO});
  ASSERT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_EQ(s.Backend.Boxes[0].Text, CopyQuestion(path, runtime + "/tandor/" + copies[0]));
}

// A runtime folder of another user (root run with the user's environment)
// is not used either: the interrupted save's copy is in a folder of its own
// in the temporary folder.
TEST_F(InterruptedSave, RuntimeFolderOfAnotherOwnerIsNotUsed) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the folder away";
  MakeFolder(CopyFolder(env));
  ASSERT_EQ(::chown(CopyFolder(env).c_str(), 65534, 65534), 0);
  const std::string runtime = env.Folder().File("run");
  MakeFolder(runtime);
  ASSERT_EQ(::chown(runtime.c_str(), 65534, 65534), 0);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  InterruptSave(path);
  EXPECT_TRUE(FolderNames(runtime).empty());
  const std::vector<std::string> made = FolderNames(env.TempFolder());
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rfind("tandor-copies-", 0), 0u) << made[0];
  EXPECT_EQ(FolderNames(env.TempFolder() + "/" + made[0]).size(), 1u);
}

TEST_F(InterruptedSave, OpenCopyFolderIsClosedToOthers) {
  InterruptSave(path);
  ASSERT_EQ(::chmod(CopyFolder(env).c_str(), 0755), 0);
  TEditorSession s(env, {path}, {IDNO});
  EXPECT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_EQ(StatOf(CopyFolder(env)).st_mode & 0777, 0700u);
}

// ---------------------------------------------------------------- changes on disk

struct TDiskChange {
  const char* Name;
  void (*Change)(const std::string& Path);
  bool Gone;  // the file is missing afterwards
};

// Same length, other bytes; the clock that stamps files may not have ticked
// since the load, so the time is set a second later, as it would be.
void RewriteInPlace(const std::string& Path) {
  std::vector<uint8_t> bytes = fixtures::ReadFileBytes(Path);
  bytes.back() ^= 0xFF;
  const int fd = ::open(Path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  struct stat st {};
  ASSERT_EQ(::fstat(fd, &st), 0);
  timespec times[2] = {st.st_atim, st.st_mtim};
  times[1].tv_sec += 1;
  ASSERT_EQ(::futimens(fd, times), 0);
  ::close(fd);
}

void ReplaceByRename(const std::string& Path) {
  fixtures::WriteFileBytes(Path + ".new", fixtures::ReadFileBytes(Path));
  ASSERT_EQ(::rename((Path + ".new").c_str(), Path.c_str()), 0);
}

void Append(const std::string& Path) {
  const int fd = ::open(Path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "tail", 4), 4);
  ::close(fd);
}

void Delete(const std::string& Path) { ASSERT_EQ(::unlink(Path.c_str()), 0); }

class ChangedOnDisk : public ::testing::TestWithParam<TDiskChange> {
protected:
  void SetUp() override {
    env.RegisterCurFiles();
    path = WriteCursor(env.Folder(), "edit.cur", ThreeEntries());
    session = std::make_unique<TEditorSession>(env, std::vector<std::string>{path});
    f = session->Form;
    session->Click(*f->MagnifiedView, 15, 5);  // cell (1, 0) painted with colour 0
  }

  TEditorEnvironment env;
  std::string path;
  std::unique_ptr<TEditorSession> session;
  TForm1* f = nullptr;
};

TEST_P(ChangedOnDisk, SaveAsksNoKeepsTheEditsYesOverwrites) {
  GetParam().Change(path);
  const bool gone = GetParam().Gone;
  const std::vector<uint8_t> changed = gone ? std::vector<uint8_t>() : fixtures::ReadFileBytes(path);

  session->Backend.Answers = {IDNO};
  EXPECT_TRUE(f->KeyDown('S', ssCtrl));
  ASSERT_EQ(session->Backend.Boxes.size(), 1u);
  EXPECT_EQ(session->Backend.Boxes[0].Text, ChangedQuestion(path));
  EXPECT_EQ(session->Backend.Boxes[0].Caption, "Confirmation");
  EXPECT_EQ(session->Backend.Boxes[0].Flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_TRUE(session->Backend.Errors.empty());
  EXPECT_TRUE(f->Modified());
  EXPECT_EQ(FileExists(path), !gone);
  if (!gone) EXPECT_EQ(fixtures::ReadFileBytes(path), changed);

  // Closing: Yes to saving, No to overwriting keeps the window.
  session->Backend.Answers = {IDYES, IDNO};
  EXPECT_FALSE(session->Close());
  EXPECT_EQ(session->Backend.Boxes.size(), 3u);
  EXPECT_TRUE(f->Modified());

  session->Backend.Answers = {IDYES};
  EXPECT_TRUE(f->KeyDown('S', ssCtrl));
  EXPECT_EQ(session->Backend.Boxes.size(), 4u);
  EXPECT_TRUE(session->Backend.Errors.empty());
  EXPECT_FALSE(f->Modified());
  std::vector<fixtures::EntrySpec> expected = ThreeEntries();
  expected[0].Index = [](int X, int Y) { return X == 1 && Y == 0 ? 0 : (X + 2 * Y) % 16; };
  EXPECT_EQ(fixtures::ReadFileBytes(path), fixtures::BuildCursorFile(expected));

  // The file as saved is the one remembered: the next save asks nothing,
  // the next change is noticed again.
  session->Click(*f->MagnifiedView, 25, 5);
  EXPECT_TRUE(f->KeyDown('S', ssCtrl));
  EXPECT_EQ(session->Backend.Boxes.size(), 4u);
  session->Click(*f->MagnifiedView, 35, 5);
  Append(path);
  EXPECT_TRUE(f->KeyDown('S', ssCtrl));
  EXPECT_EQ(session->Backend.Boxes.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Editor, ChangedOnDisk,
                         ::testing::Values(TDiskChange{"RewrittenInPlace", RewriteInPlace, false},
                                           TDiskChange{"ReplacedByRename", ReplaceByRename, false},
                                           TDiskChange{"Appended", Append, false},
                                           TDiskChange{"Deleted", Delete, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(UnchangedOnDisk, SaveAndCloseAskNothingMore) {
  TEditorEnvironment env;
  env.RegisterCurFiles();
  const std::string path = WriteCursor(env.Folder(), "edit.cur", ThreeEntries());
  TEditorSession s(env, {path});
  s.Click(*s.Form->MagnifiedView, 15, 5);
  EXPECT_TRUE(s.Form->KeyDown('S', ssCtrl));
  s.Click(*s.Form->MagnifiedView, 25, 5);
  s.Backend.Answers = {IDYES};
  EXPECT_TRUE(s.Close());
  ASSERT_EQ(s.Backend.Boxes.size(), 1u);  // the close question alone
  EXPECT_TRUE(s.Backend.Errors.empty());
}

}  // namespace
}  // namespace tandor::testing
