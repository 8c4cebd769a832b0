// The live cursor preview and the close query.
#include <gtest/gtest.h>

#include <array>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include "editor/preview_file.h"
#include "tests/editor/editor_harness.h"
#include "tests/fixtures/file_size_limit.h"

namespace tandor::testing {
namespace {

// Drives the editor form with simulated mouse input through two flows: a press on ActualSize swaps
// the pointer for one built from the shown entry until the release, and Close asks about saving
// once the document is modified. Tests usually call Start first, which writes a cursor file and
// opens it. They then act on the form and read back Boxes, Errors and the bytes on disk. Replies
// go into Backend.Answers before Close, which takes them in order. Two tests open a session of
// their own instead, because they need a particular file name.
class PreviewAndClose : public ::testing::Test {
protected:
  // An ASSERT that fails in here returns from Start only; the calling test carries on.
  void Start(std::vector<fixtures::EntrySpec> Entries) {
    env.RegisterCurFiles();
    path = WriteCursor(env.Folder(), "edit.cur", Entries);
    // Read before the editor opens the file, so that a later comparison with it catches a write at
    // any point of the session.
    original = fixtures::ReadFileBytes(path);
    session = std::make_unique<TEditorSession>(env, std::vector<std::string>{path});
    f = session->Form;
    ASSERT_TRUE(session->Backend.Errors.empty());
  }
  TCursors& Cursors() { return session->Application->Cursors(); }
  // Pixel (X, Y) of a pointer image, RGBA.
  static std::array<uint8_t, 4> PointerPixel(const TCursorImage& Image, int X, int Y) {
    // Four bytes per pixel, rows from the top: in an image 32 wide, pixel (3, 4) starts at 4 * (4
    // * 32 + 3) = 524.
    const size_t at = 4 * (static_cast<size_t>(Y) * Image.Width + X);
    return {Image.Rgba[at], Image.Rgba[at + 1], Image.Rgba[at + 2], Image.Rgba[at + 3]};
  }

  TEditorEnvironment env;
  std::string path;
  std::vector<uint8_t> original;
  // Declared after env, from which it is built, so it is destroyed before env.
  std::unique_ptr<TEditorSession> session;
  // Points to the session's form and is not owned. It stays null in a test that does not call
  // Start.
  TForm1* f = nullptr;
};

// Paints one pixel of the second entry and checks that the pointer built on the press carries that
// unsaved edit and the entry's own hotspot, while the file on disk keeps its bytes.
TEST_F(PreviewAndClose, PreviewShowsThePaintedEntryAndLeavesNoFile) {
  std::vector<fixtures::EntrySpec> entries = ThreeEntries();
  entries[1].Masked = [](int X, int Y) { return X == 0 && Y == 0; };
  entries[1].Index = [](int, int) { return 2; };
  Start(entries);
  TTempFolder cwdFolder;
  char cwd[4096];
  // The current folder belongs to the whole process, so it is remembered here and restored at the
  // end. The empty folder entered meanwhile would reveal a file dropped by the preview.
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(cwdFolder.Path().c_str()), 0);

  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);  // hotspot (5, 7)
  // Palette cells are 16 pixels wide, two to a row: x 24 is column 1 and y 40 is row 2, so the
  // index is 2 * 2 + 1 = 5.
  session->Click(*f->Palette, 24, 40);          // colour 5
  session->Click(*f->MagnifiedView, 35, 45);           // (3, 4) opaque colour 5
  const HCURSOR before = Cursors().Current();
  ASSERT_EQ(before, Cursors().DefaultCursor());

  session->Press(*f->ActualSize, 4, 4, TMouseButton::mbRight);
  // Errors[0] is evaluated only if the assertion fails, which is when the list has an element.
  ASSERT_TRUE(session->Backend.Errors.empty()) << session->Backend.Errors[0];
  ASSERT_NE(f->PreviewCursor(), nullptr);
  EXPECT_EQ(Cursors().Current(), f->PreviewCursor());
  EXPECT_EQ(f->OldCursor(), before);
  const TCursorImage& pointer = *f->PreviewCursor();
  EXPECT_EQ(pointer.Width, 32);
  EXPECT_EQ(pointer.HotX, 5);
  EXPECT_EQ(pointer.HotY, 7);
  const TColor five = FixtureColor(5);
  EXPECT_EQ(PointerPixel(pointer, 3, 4), (std::array<uint8_t, 4>{five.R, five.G, five.B, 255}));
  const TColor two = FixtureColor(2);
  EXPECT_EQ(PointerPixel(pointer, 4, 4), (std::array<uint8_t, 4>{two.R, two.G, two.B, 255}));
  // Mask bit set with colour 2, not 0, so the pixel inverts instead of being transparent. Only its
  // alpha is compared.
  EXPECT_EQ(PointerPixel(pointer, 0, 0)[3], 255);  // an XOR pixel: visible
  // The temporary file is gone already; nothing in the current folder.
  EXPECT_TRUE(FolderNames(env.TempFolder()).empty());
  EXPECT_TRUE(FolderNames(cwdFolder.Path()).empty());

  // The release arrives even far outside the image.
  session->Move(*f->ActualSize, 300, -50);
  session->Release(*f->ActualSize, 300, -50, TMouseButton::mbRight);
  EXPECT_EQ(Cursors().Current(), before);
  EXPECT_EQ(f->PreviewCursor(), nullptr);
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
  ASSERT_EQ(::chdir(cwd), 0);
}

TEST_F(PreviewAndClose, PreviewAloneDoesNotMarkModified) {
  Start(ThreeEntries());
  // Press and release together make a whole preview, started and ended.
  session->Click(*f->ActualSize, 1, 1);
  EXPECT_FALSE(f->Modified());
  EXPECT_TRUE(session->Close());
  EXPECT_TRUE(session->Backend.Boxes.empty());
}

TEST_F(PreviewAndClose, PreviewCarriesTheRulerHotspotAndTransparency) {
  fixtures::EntrySpec spec;
  // The right half has the mask bit set and colour 0, which makes it transparent; the left half is
  // opaque colour 3.
  spec.Masked = [](int X, int) { return X >= 16; };
  spec.Index = [](int X, int) { return X >= 16 ? 0 : 3; };
  Start({spec});
  // At ten ruler pixels per cell, 125 / 10 gives column 12, and 215 / 10 on the other ruler gives
  // row 21.
  session->Click(*f->HotXRuler, 125, 0);
  session->Click(*f->HotYRuler, 0, 215);
  session->Press(*f->ActualSize, 0, 0);
  ASSERT_NE(f->PreviewCursor(), nullptr);
  EXPECT_EQ(f->PreviewCursor()->HotX, 12);
  EXPECT_EQ(f->PreviewCursor()->HotY, 21);
  // X = 20 lies in the transparent half, where the colour bytes have to be zero as well as the
  // alpha.
  EXPECT_EQ(PointerPixel(*f->PreviewCursor(), 20, 3), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  session->Release(*f->ActualSize, 0, 0);
}

// TMPDIR names a folder that does not exist, so the preview's temporary file cannot be created.
// The press must then report one error and leave the pointer alone, and the release that follows
// must cope with there being no preview.
TEST_F(PreviewAndClose, FailedFirstPreviewKeepsThePointer) {
  Start(ThreeEntries());
  ::setenv("TMPDIR", env.Folder().File("missing").c_str(), 1);
  session->Press(*f->ActualSize, 4, 4);
  ASSERT_EQ(session->Backend.Errors.size(), 1u);
  // The text searched for stops just before the accented letter of the message.
  EXPECT_NE(session->Backend.Errors[0].find("Ne peut cr"), std::string::npos) << session->Backend.Errors[0];
  EXPECT_EQ(f->PreviewCursor(), nullptr);
  session->Release(*f->ActualSize, 4, 4);
  EXPECT_EQ(Cursors().Current(), Cursors().DefaultCursor());
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);

  // A later preview works again.
  ::setenv("TMPDIR", env.TempFolder().c_str(), 1);
  // The session is still the same one, so this passes only if the temporary folder is looked up
  // anew for each preview.
  session->Press(*f->ActualSize, 4, 4);
  EXPECT_NE(Cursors().Current(), Cursors().DefaultCursor());
  session->Release(*f->ActualSize, 4, 4);
  EXPECT_EQ(Cursors().Current(), Cursors().DefaultCursor());
}

// If the second press stored the current pointer again, OldCursor would become the preview pointer
// and the release would bring that back instead of the default.
TEST_F(PreviewAndClose, SecondButtonDuringPreviewLosesNoPointer) {
  Start(ThreeEntries());
  session->Press(*f->ActualSize, 4, 4, TMouseButton::mbLeft);
  session->Press(*f->ActualSize, 4, 4, TMouseButton::mbRight);
  EXPECT_EQ(Cursors().Current(), f->PreviewCursor());
  EXPECT_EQ(f->OldCursor(), Cursors().DefaultCursor());
  session->Release(*f->ActualSize, 4, 4, TMouseButton::mbRight);
  EXPECT_EQ(Cursors().Current(), Cursors().DefaultCursor());
}

// The paint mode and the selected colour are settings of the tools, not of the document, so
// changing them must not lead to a question.
TEST_F(PreviewAndClose, UnmodifiedClosesWithoutAQuestion) {
  Start(ThreeEntries());
  session->Click(*f->XorCircle, 8, 8);
  session->Click(*f->Palette, 24, 8);
  EXPECT_TRUE(session->Close());
  EXPECT_TRUE(session->Backend.Boxes.empty());
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
}

TEST_F(PreviewAndClose, CancelThenNoWritesNothing) {
  Start(ThreeEntries());
  session->Click(*f->MagnifiedView, 15, 5);  // cell (1, 0), index 1, painted 0
  // One reply for each Close below: Cancel keeps the window open and the edit pending, then No
  // closes without writing.
  session->Backend.Answers = {IDCANCEL, IDNO};
  EXPECT_FALSE(session->Close());
  ASSERT_EQ(session->Backend.Boxes.size(), 1u);
  EXPECT_EQ(session->Backend.Boxes[0].Text, "Save change in " + path + " ?");
  EXPECT_EQ(session->Backend.Boxes[0].Caption, "Confirmation");
  EXPECT_EQ(session->Backend.Boxes[0].Flags, MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_TRUE(f->Modified());
  EXPECT_TRUE(session->Close());  // asked again, answered No
  EXPECT_EQ(session->Backend.Boxes.size(), 2u);
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
}

TEST_F(PreviewAndClose, YesSavesExactlyAllEntries) {
  Start(ThreeEntries());
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  session->Click(*f->XorCircle, 8, 8);
  session->Click(*f->Palette, 24, 40);  // colour 5: an XOR pixel
  session->Click(*f->MagnifiedView, 35, 45);   // (3, 4) of entry 1
  session->Press(*f->ActualSize, 0, 0);     // a preview in between changes nothing
  session->Release(*f->ActualSize, 0, 0);
  session->Backend.Answers = {IDYES};
  EXPECT_TRUE(session->Close());
  EXPECT_TRUE(session->Backend.Errors.empty());

  std::vector<fixtures::EntrySpec> expected = ThreeEntries();
  // Pixel (3, 4) held (3 + 2 * 4) % 16 = 11 and now holds 5, with its mask bit set below.
  // Comparing the whole file also proves that the other entries and the headers came through
  // unchanged.
  expected[1].Index = [](int X, int Y) { return X == 3 && Y == 4 ? 5 : (X + 2 * Y) % 16; };
  expected[1].Masked = [](int X, int Y) { return X == 3 && Y == 4; };
  EXPECT_EQ(fixtures::ReadFileBytes(path), fixtures::BuildCursorFile(expected));
}

TEST_F(PreviewAndClose, RelativeCaptionSavesRelativeToTheCurrentFolder) {
  env.RegisterCurFiles();
  WriteCursor(env.Folder(), "rel.cur", ThreeEntries());
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(::chdir(env.Folder().Path().c_str()), 0);
  {
    // The inner block ends the session before the folder is changed back, since the relative name
    // has to resolve to the same file on opening and on saving.
    TEditorSession s(env, {"rel.cur"});
    s.Click(*s.Form->MagnifiedView, 15, 5);  // cell (1, 0) painted with colour 0
    s.Backend.Answers = {IDYES};
    EXPECT_TRUE(s.Close());
    ASSERT_EQ(s.Backend.Boxes.size(), 1u);
    EXPECT_EQ(s.Backend.Boxes.back().Text, "Save change in rel.cur ?");
  }
  ASSERT_EQ(::chdir(cwd), 0);
  std::vector<fixtures::EntrySpec> expected = ThreeEntries();
  // Pixel (1, 0) held index 1 and was painted with 0, the colour selected at the start.
  expected[0].Index = [](int X, int Y) { return X == 1 && Y == 0 ? 0 : (X + 2 * Y) % 16; };
  EXPECT_EQ(fixtures::ReadFileBytes(env.Folder().File("rel.cur")), fixtures::BuildCursorFile(expected));
}

// The question shows the name with its control characters escaped; the
// save still goes to the file of that very name.
TEST_F(PreviewAndClose, ControlCharactersInTheNameShowEscaped) {
  // Holds a newline, an escape and a bell character. The hex escape ends at the bracket, which is
  // not a hex digit.
  const std::string name = "a\nb\x1b]0;title\a.cur";
  env.RegisterCurFiles();
  WriteCursor(env.Folder(), name, ThreeEntries());
  TEditorSession s(env, {env.Folder().File(name)});
  s.Click(*s.Form->MagnifiedView, 15, 5);
  s.Backend.Answers = {IDYES};
  EXPECT_TRUE(s.Close());
  ASSERT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_EQ(s.Backend.Boxes[0].Text, "Save change in " + env.Folder().File("a\\nb\\x1b]0;title\\x07.cur") + " ?");
  // Differing from the unpainted contents shows that the save reached the file with the raw name.
  EXPECT_NE(fixtures::ReadFileBytes(env.Folder().File(name)), fixtures::BuildCursorFile(ThreeEntries()));
}

TEST_F(PreviewAndClose, FailingSaveKeepsTheFileAndTheWindow) {
  Start(ThreeEntries());
  session->Click(*f->MagnifiedView, 15, 5);
  // Another holder of the file's lock makes the save fail.
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to the open file description, so this one conflicts with the editor's own
  // open of the file even within one process.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  session->Backend.Answers = {IDYES};
  EXPECT_FALSE(session->Close());
  ASSERT_EQ(session->Backend.Errors.size(), 1u);
  EXPECT_EQ(session->Backend.Errors[0], "Ne peut créer le fichier " + path +
                                            "\nthe file is in use by another program: use Save As to save elsewhere");
  EXPECT_TRUE(f->Modified());
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
  ::close(fd);
  // Asked again; now it saves.
  session->Backend.Answers = {IDYES};
  EXPECT_TRUE(session->Close());
  EXPECT_EQ(session->Backend.Boxes.size(), 2u);
  // Painting a pixel changes no lengths, so the saved file is as long as the first one.
  EXPECT_EQ(fixtures::ReadFileBytes(path).size(), original.size());
}

// A hard-linked file is rewritten in place behind a safety copy. A write
// that fails part way (here: the file-size limit, between the old file's
// length and the new one's) shows the error naming the copy, and the window
// stays open with its edits; the next Yes saves them.
TEST_F(PreviewAndClose, FailingSaveInPlaceNamesTheCopyAndKeepsTheEdits) {
  Start(ThreeEntries());
  session->Click(*f->MagnifiedView, 15, 5);  // cell (1, 0), index 1, painted 0
  ASSERT_EQ(::link(path.c_str(), env.Folder().File("other-name.cur").c_str()), 0);
  // Meanwhile the file on disk became a shorter one.
  const std::vector<uint8_t> shorter = fixtures::BuildCursorFile(1, {1});
  fixtures::WriteFileBytes(path, shorter);
  ASSERT_LT(shorter.size(), original.size());

  // Yes to saving, and Yes to overwriting the file changed on disk.
  session->Backend.Answers = {IDYES, IDYES};
  // Declared outside the block so that the checks run after the limit is gone.
  bool closed = true;
  {
    // The safety copy, shorter.size() bytes long, fits under this limit; the new contents do not,
    // so the write breaks off part way.
    TFileSizeLimit limit(shorter.size() + 10);
    closed = session->Close();
  }

  EXPECT_FALSE(closed);
  EXPECT_TRUE(f->Modified());
  const std::vector<std::string> copies = FolderNames(env.StateHome() + "/tandor");
  ASSERT_EQ(copies.size(), 1u);
  const std::string copy = env.StateHome() + "/tandor/" + copies[0];
  // The copy holds what was on disk just before the save, not what the editor had opened.
  EXPECT_EQ(fixtures::ReadFileBytes(copy), shorter);
  ASSERT_EQ(session->Backend.Errors.size(), 1u);
  EXPECT_EQ(session->Backend.Errors[0],
            "Erreur d'écriture dans le flux. L'ancien contenu du fichier est gardé dans " + copy + "\nFile too large");

  // The file holds part of this save now: overwritten without a question.
  session->Backend.Answers = {IDYES};
  EXPECT_TRUE(session->Close());
  // Two questions from the first Close, to save and to overwrite, and one from the second.
  EXPECT_EQ(session->Backend.Boxes.size(), 3u);
  EXPECT_TRUE(FolderNames(env.StateHome() + "/tandor").empty());
  const std::vector<uint8_t> savedBytes = fixtures::ReadFileBytes(path);
  EXPECT_EQ(savedBytes.size(), original.size());
  // Both names still read the same bytes, so the save kept the hard link intact.
  EXPECT_EQ(fixtures::ReadFileBytes(env.Folder().File("other-name.cur")), savedBytes);
}

TEST(PreviewFile, IsPrivateInTheTemporaryFolderAndGoesAway) {
  TEditorEnvironment env;
  std::string name;
  {
    TPreviewFile file;
    name = file.Name();
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(name.rfind(env.TempFolder() + "/", 0), 0u) << name;
    struct stat info {};
    // lstat does not follow links, so the check below is about the name itself and not a link's
    // target.
    ASSERT_EQ(::lstat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Created while the first still exists, so two previews at once must not share a name.
    TPreviewFile other;
    EXPECT_NE(other.Name(), name);
  }
  EXPECT_FALSE(FileExists(name));
  ::setenv("TMPDIR", "relative/dir", 1);  // not absolute: /tmp
  TPreviewFile fallback;
  EXPECT_EQ(fallback.Name().rfind("/tmp/", 0), 0u);
}

}  // namespace
}  // namespace tandor::testing
