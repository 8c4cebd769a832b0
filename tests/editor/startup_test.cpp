// Start-up: the first display, the association question, the command line
// and a failed start.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "editor/desktop_association.h"
#include "editor/reg_strings.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/view_expectations.h"

namespace tandor::testing {
namespace {

// Starts the editor on prepared files and checks what it shows, asks, writes and returns. A test
// makes a TEditorEnvironment, puts files or registry values in it, then constructs a
// TEditorSession with the command line and the answers for the message boxes. Start-up takes place
// in that constructor, so whatever it should find must be there before; boxes and errors are then
// read from Backend, and Run gives the exit code. Later tests also call the registry,
// mimeapps.list and desktop-entry functions directly, several of them from tables of cases.
struct TControlPlace {
  const char* Name;
  int Left, Top, Width, Height;
};

TEST(Startup, FirstDisplayOfThreeEntries) {
  TEditorEnvironment env;
  // This has to come before the session: without a class for .cur, start-up would ask the
  // association question and Boxes would not be empty.
  env.RegisterCurFiles();
  const std::string path = WriteCursor(env.Folder(), "three.cur", ThreeEntries());
  TEditorSession s(env, {path});
  TForm1& f = *s.Form;

  EXPECT_TRUE(s.Backend.Boxes.empty());
  EXPECT_TRUE(s.Backend.Errors.empty());
  EXPECT_EQ(f.Caption(), path);
  // The counter counts from one while the up-down and Index count from zero, so three entries give
  // "1/3" here and a range of 0 to 2 below.
  EXPECT_EQ(f.EntryCounter->Caption(), "1/3");
  EXPECT_EQ(f.EntryUpDown->Min, 0);
  EXPECT_EQ(f.EntryUpDown->Max, 2);
  EXPECT_EQ(f.EntryUpDown->Position, 0);
  EXPECT_EQ(f.Zoom(), 10);
  EXPECT_EQ(f.Index(), 0);
  EXPECT_EQ(f.MaskMode(), TPaintMode::Opaque);
  EXPECT_EQ(f.TransparentCircle->Pen.Color, clWhite);
  EXPECT_EQ(f.XorCircle->Pen.Color, clBlack);
  EXPECT_EQ(f.SelectedColor(), 0);
  EXPECT_FALSE(f.Modified());
  EXPECT_FALSE(f.Drawing());

  // Window and controls in creation order, after the first SetZoom.
  EXPECT_EQ(f.Left, 194);
  EXPECT_EQ(f.Top, 110);
  // The classic 387 pixels, and the tool strip right of them.
  EXPECT_EQ(f.ClientWidth, 387 + TForm1::ToolStripWidth);
  // The classic client area between the menu bar and the status line.
  EXPECT_EQ(f.ClientHeight, TForm1::LayoutTop + 346 + TForm1::StatusLineHeight);
  EXPECT_TRUE(f.ShowHint);
  EXPECT_TRUE(f.Resizable);
  EXPECT_EQ(f.MinClientWidth, f.ClientWidth);
  EXPECT_EQ(f.MinClientHeight, f.ClientHeight);
  // Tops are relative to LayoutTop, which the loop below adds, so a change of the menu bar's
  // height leaves the table as it is. The order matters as well: row i is compared with
  // Controls()[i], the i-th control created.
  const TControlPlace places[] = {
      {"Image1", 8, 16, 32, 32},
      {"mTrans", 8, 128, 17, 17},
      {"mXOR", 24, 128, 17, 17},
      {"Image2", 56, 16, 320, 320},
      {"Hspot", 56, 6, 320, 10},
      {"VSpot", 46, 16, 10, 320},
      {"Label2", 8, 64, 32, 13},
      {"Palette", 8, 146, 33, 129},
      {"Button1", 8, 88, 17, 17},
      {"Button2", 24, 88, 17, 17},
      {"ShowGrid", 8, 104, 38, 17},
      {"Navigate", 8, 48, 33, 17},
      // The scroll bars of the view, hidden (of no size) while it does not scroll.
      {"HScroll", 56, 336, 0, 0},
      {"VScroll", 376, 16, 0, 0},
  };
  // The classic controls, the tool strip's (8 tools, the current colour,
  // the palette grid, right of the classic ones), the status line along the
  // bottom, then the frame strip and its line of steps, of no size without
  // an animation.
  constexpr size_t StripControls = 10;
  constexpr size_t FrameStripControls = 2;
  // 14 places, 10 controls of the tool strip, the status line and 2 of the frame strip make 27.
  // This is an assertion because the code below indexes Controls() by these sums and would run
  // past the end of a shorter list.
  ASSERT_EQ(f.Controls().size(), std::size(places) + StripControls + 1 + FrameStripControls);
  for (size_t i = std::size(places); i < std::size(places) + StripControls; ++i)
    EXPECT_GE(f.Controls()[i]->Left(), 387) << f.Controls()[i]->Name();
  // Index 14 + 10 = 24, the first control after the tool strip's.
  const TControl& status = *f.Controls()[std::size(places) + StripControls];
  EXPECT_EQ(status.Name(), "StatusLine");
  for (const char* name : {"FrameStrip", "StepsLine"}) {
    const TControl* strip = f.FindControl(name);
    ASSERT_NE(strip, nullptr) << name;
    // The product is zero as soon as either side is, so a strip that keeps its width but has no
    // height passes too.
    EXPECT_EQ(strip->Width() * strip->Height(), 0) << name;
  }
  EXPECT_EQ(BoundsOf(status).Top, f.ClientHeight - TForm1::StatusLineHeight);
  EXPECT_EQ(status.Width(), f.ClientWidth);
  for (size_t i = 0; i < std::size(places); ++i) {
    const TControl& c = *f.Controls()[i];
    SCOPED_TRACE(places[i].Name);
    EXPECT_EQ(c.Name(), places[i].Name);
    EXPECT_EQ(c.Left(), places[i].Left);
    EXPECT_EQ(c.Top(), TForm1::LayoutTop + places[i].Top);
    EXPECT_EQ(c.Width(), places[i].Width);
    EXPECT_EQ(c.Height(), places[i].Height);
  }
  EXPECT_EQ(f.TransparentCircle->Hint, "Transparent");
  EXPECT_EQ(f.XorCircle->Hint, "XOR");
  EXPECT_EQ(f.ZoomOutButton->Tag, -1);
  EXPECT_EQ(f.ZoomInButton->Tag, 1);
  EXPECT_TRUE(f.ShowGrid->Checked());

  // Entry 0 at actual size and magnified with grid and hotspot (0, 0).
  ASSERT_EQ(f.ActualSize->Bitmap.Width(), 32);
  ASSERT_EQ(f.ActualSize->Bitmap.Height(), 32);
  // The fixture's colour index grows by 1 per column and by 2 per row, so a picture that is
  // flipped, shifted or has its axes swapped does not match. Pixel (3, 4), for example, has index
  // 3 + 8 = 11. The assertion stops at the first wrong pixel instead of reporting up to 1024 of
  // them.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(f.ActualSize->Bitmap.Pixel(x, y), FixtureColor((x + 2 * y) % 16)) << x << "," << y;
  // The expected picture is made from the actual-size bitmap just checked, so this tests the
  // magnifying alone. An empty result means no difference; otherwise the text goes into the
  // failure message.
  EXPECT_EQ(CompareBitmaps(f.MagnifiedView->Bitmap, ExpectedMagnified(f.ActualSize->Bitmap, 10, true, 0, 0)), "");

  // Palette: 16 cells with black borders, cell 0 framed white.
  const TBitmap& pal = f.Palette->Bitmap;
  // Cells are 16 pixels apart and neighbours share a border line, with one more line to close the
  // grid: 2 * 16 + 1 = 33 wide and 8 * 16 + 1 = 129 high.
  ASSERT_EQ(pal.Width(), 33);
  ASSERT_EQ(pal.Height(), 129);
  // Samples the middle of each cell, clear of the borders. Cell 5 is in column 1 and row 2, so its
  // middle is (24, 40).
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pal.Pixel(16 * (i % 2) + 8, 16 * (i / 2) + 8), FixtureColor(i)) << i;
  // Walks the four sides of cell 0, both corners included, and two lines that must stay black: the
  // right edge of cell 1 and the left edge of cell 2. The latter starts at (0, 16), a corner of
  // the white frame, hence the exception for k == 0.
  for (int k = 0; k <= 16; ++k) {
    EXPECT_EQ(pal.Pixel(k, 0), clWhite);
    EXPECT_EQ(pal.Pixel(k, 16), clWhite);
    EXPECT_EQ(pal.Pixel(0, k), clWhite);
    EXPECT_EQ(pal.Pixel(16, k), clWhite);
    EXPECT_EQ(pal.Pixel(32, k), clBlack);
    EXPECT_EQ(pal.Pixel(0, 16 + k), k == 0 ? clWhite : clBlack);
  }
  // The first pixel right of the white frame, which shows that the frame does not run on along the
  // top of cell 1.
  EXPECT_EQ(pal.Pixel(17, 0), clBlack);
  EXPECT_EQ(pal.Pixel(32, 128), clBlack);

  // The headless screenshot shows the pictures where the controls are.
  const TBitmap shot = s.Screenshot();
  // The offsets 56, 16 and 8, 16 are the places of Image2 and Image1 in the table above; what is
  // added to them is the point inside the picture.
  EXPECT_EQ(shot.Pixel(56 + 15, TForm1::LayoutTop + 16 + 15), f.MagnifiedView->Bitmap.Pixel(15, 15));
  EXPECT_EQ(shot.Pixel(8 + 3, TForm1::LayoutTop + 16 + 4), f.ActualSize->Bitmap.Pixel(3, 4));

  bool shown = false;
  // The callback stands for the time the window is open. Setting a flag in it tells whether Run
  // got that far, which the exit code alone does not show.
  s.Backend.Session = [&](TForm&) { shown = true; };
  EXPECT_EQ(s.Application->Run(), 0);
  EXPECT_TRUE(shown);
}

TEST(Startup, RelativePathIsTheCaptionAsGiven) {
  TEditorEnvironment env;
  env.RegisterCurFiles();
  WriteCursor(env.Folder(), "rel.cur", {fixtures::EntrySpec{}});
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // The working directory belongs to the whole process, so it is saved above and put back at the
  // end; otherwise later tests would run inside this test's folder. The checks in between are
  // EXPECTs, which do not return early and skip that last step.
  ASSERT_EQ(::chdir(env.Folder().Path().c_str()), 0);
  {
    TEditorSession s(env, {"./rel.cur"});
    EXPECT_EQ(s.Form->Caption(), "./rel.cur");
    EXPECT_TRUE(s.Backend.Errors.empty());
  }
  ASSERT_EQ(::chdir(cwd), 0);
}

TEST(Startup, NoArgumentEndsWithZeroAndNoWindow) {
  TEditorEnvironment env;
  env.RegisterCurFiles();
  // With no file named, the form is still constructed, so its caption can be read below, but Run
  // returns without opening a session.
  TEditorSession s(env, {});
  bool shown = false;
  s.Backend.Session = [&](TForm&) { shown = true; };
  EXPECT_EQ(s.Application->Run(), 0);
  EXPECT_FALSE(shown);
  EXPECT_TRUE(s.Backend.Boxes.empty());
  EXPECT_TRUE(s.Backend.Errors.empty());
  EXPECT_EQ(s.Form->Caption(), "Tandor");
}

TEST(Startup, NoArgumentStillAsksTheAssociationFirst) {
  TEditorEnvironment env;
  // IDNO is the answer for the one box expected. The box is there before Run is called, so the
  // question does not depend on a file being named.
  TEditorSession s(env, {}, {IDNO});
  ASSERT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_EQ(s.Application->Run(), 0);
}

// One way for the file on the command line to fail. Bytes, Folder or neither decide what is at the
// path; Message and Cause decide the text expected. Both texts are tested by their first
// character, so they may be empty but not null.
struct TFailedStart {
  const char* Name;
  std::vector<uint8_t> Bytes;  // empty: no file at all
  const char* Message;         // empty: "Ne peut ouvrir le fichier " + path + Cause
  const char* Cause = "";      // the second line, after a line break
  bool Folder = false;         // a folder of that name instead of a file
};

class FailedStart : public ::testing::TestWithParam<TFailedStart> {};

TEST_P(FailedStart, ShowsTheErrorAndEndsWithOne) {
  TEditorEnvironment env;
  env.RegisterCurFiles();
  const std::string path = env.Folder().File("bad.cur");
  if (!GetParam().Bytes.empty()) fixtures::WriteFileBytes(path, GetParam().Bytes);
  // Needs an empty Bytes: with a file already written at the same path, mkdir would fail and end
  // the test.
  if (GetParam().Folder) ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  TEditorSession s(env, {path});
  // For "Missing" this gives the French sentence with the path, a line break and "No such file or
  // directory". "NoEntries" has no Cause, so its message is a single line without a break.
  const std::string message =
      (GetParam().Message[0] ? std::string(GetParam().Message) : "Ne peut ouvrir le fichier " + path) +
      (GetParam().Cause[0] ? std::string("\n") + GetParam().Cause : "");
  ASSERT_EQ(s.Backend.Errors.size(), 1u);
  EXPECT_EQ(s.Backend.Errors[0], message);
  // The caption names the file even though it could not be opened.
  EXPECT_EQ(s.Form->Caption(), path);
  bool shown = false;
  s.Backend.Session = [&](TForm&) { shown = true; };
  // The error was already shown during construction; Run only turns it into exit code 1 and opens
  // no session.
  EXPECT_EQ(s.Application->Run(), 1);
  EXPECT_FALSE(shown);
}

std::vector<uint8_t> FirstEntryCut() {
  std::vector<uint8_t> bytes = fixtures::BuildCursorFile(2, {4});
  // The whole file has 6 + 2 * 16 + 2 * 744 = 1526 bytes. Taking off 844 leaves 682, while the
  // first image spans bytes 38 to 781, so not even one entry can be read.
  bytes.resize(bytes.size() - 100 - 744);  // ends inside the first image
  return bytes;
}

std::vector<uint8_t> SecondEntryCut() {
  std::vector<uint8_t> bytes = fixtures::BuildCursorFile(2, {4});
  // 1526 - 100 = 1426 bytes remain. The second image starts at 38 + 744 = 782 and would need to
  // reach 1526, so it is incomplete and the first is whole.
  bytes.resize(bytes.size() - 100);  // ends inside the second image
  return bytes;
}

TEST(Startup, FileCutShortOpensTheEntriesBeforeAndAsksForASave) {
  TEditorEnvironment env;
  env.RegisterCurFiles();
  const std::string path = env.Folder().File("cut.cur");
  fixtures::WriteFileBytes(path, SecondEntryCut());
  // The first answer is for the notice about the damage, the second for the question about saving
  // when the form closes.
  TEditorSession s(env, {path}, {IDYES, IDYES});
  EXPECT_TRUE(s.Backend.Errors.empty());
  ASSERT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_EQ(s.Backend.Boxes[0].Text, path +
                                         " is damaged; it is opened without what could not be read:\n"
                                         "entry 2 of 2 is dropped: the file is cut short (744 bytes wanted at byte "
                                         "782, past the end at byte 1426)");
  EXPECT_EQ(s.Form->EntryCounter->Caption(), "1/1");
  // Closing without a change asks for a save, which writes the whole entry.
  bool canClose = true;
  // Called directly, as no window is open to be closed. Nothing was edited, so the question can
  // only come from the dropped entry; after a Yes, canClose has to stay true.
  s.Form->FormCloseQuery(s.Form, canClose);
  EXPECT_TRUE(canClose);
  ASSERT_EQ(s.Backend.Boxes.size(), 2u);
  // Reads the file back from disk to show that the save took place and left a file that loads
  // without the damaged entry.
  TCursorData saved;
  saved.LoadFromFile(path);
  EXPECT_EQ(saved.Count(), 1);
}

// "ShortHeader" has 3 of the 6 header bytes. "NoEntries" has a complete header with a count of 0,
// so reading succeeds and the failure comes from asking for an entry of an empty list. The
// function at the end names the tests after the cases; Google Test wants such names unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Editor, FailedStart,
    ::testing::Values(
        TFailedStart{"Missing", {}, "", "No such file or directory"},
        TFailedStart{"Folder", {}, "", "Is a directory", true},
        TFailedStart{"FirstEntryCut", FirstEntryCut(), "Erreur de lecture du flux",
                     "entry 1: 744 bytes wanted at byte 38, past the end at byte 682"},
        TFailedStart{
            "ShortHeader", {0, 0, 2}, "Erreur de lecture du flux", "6 bytes wanted at byte 0, past the end at byte 3"},
        TFailedStart{"NoEntries", fixtures::ByteBuilder().FileHeader(0).Get(), "Index liste hors bornes"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(Startup, UnusualEntriesStartWithoutError) {
  // 1- and 8-bit entries, and one that is not 32 x 32.
  TEditorEnvironment env;
  env.RegisterCurFiles();
  std::vector<fixtures::EntrySpec> entries(3);
  entries[0].BitCount = 8;
  entries[1].BitCount = 1;
  entries[2].Width = 16;
  entries[2].Height = 48;
  const std::string path = WriteCursor(env.Folder(), "odd.cur", entries);
  TEditorSession s(env, {path});
  EXPECT_TRUE(s.Backend.Errors.empty());
  // Two presses go from entry 0 to entry 2, the 16 x 48 one, passing through the 1-bit entry so
  // that it is displayed as well.
  s.Form->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  s.Form->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  EXPECT_EQ(s.Form->EntryCounter->Caption(), "3/3");
  // At the starting zoom of 10 this is column 30 and row 30: inside the 48 rows but beyond the 16
  // columns. The click has to be ignored rather than reach outside the image.
  s.Click(*s.Form->MagnifiedView, 300, 300);  // a pixel this entry does not have
  s.Click(*s.Form->MagnifiedView, 5, 5);
  EXPECT_TRUE(s.Backend.Errors.empty());
}

TEST(Startup, MoreEntriesThanTheUpDownHoldsStopsAtItsMaximum) {
  // 33,000 records naming one 1-bit image.
  TEditorEnvironment env;
  env.RegisterCurFiles();
  constexpr int count = 33000;
  fixtures::EntrySpec spec;
  spec.BitCount = 1;
  const std::vector<uint8_t> image = fixtures::BuildImage(spec);
  fixtures::ByteBuilder bytes;
  bytes.FileHeader(count);
  // The directory takes 6 + 16 * 33000 = 528006 bytes, and the image follows right after it. Each
  // record gives that same offset, which keeps the file small in spite of the count.
  for (int i = 0; i < count; ++i) bytes.DirEntry(32, 32, 0, 0, static_cast<uint32_t>(image.size()), 6 + 16 * count);
  bytes.Bytes(image);
  const std::string path = env.Folder().File("many.cur");
  fixtures::WriteFileBytes(path, bytes.Get());
  TEditorSession s(env, {path});
  // Errors[0] is evaluated only when the assertion fails, that is when there is an error to print,
  // so the empty list of a good run is not indexed.
  ASSERT_TRUE(s.Backend.Errors.empty()) << s.Backend.Errors[0];
  EXPECT_EQ(s.Form->EntryCounter->Caption(), "1/33000");
  EXPECT_EQ(s.Form->EntryUpDown->Max, 32767);
  // Starts one below the maximum: the first press reaches 32767 and the second must stay there
  // instead of wrapping round. The counter then shows 32767 + 1 = 32768, and the entries after
  // that are out of the arrows' reach.
  s.Form->EntryUpDown->Position = 32766;
  s.Form->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  s.Form->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  EXPECT_EQ(s.Form->EntryCounter->Caption(), "32768/33000");
}

// ---------------------------------------------------------------- association

TEST(Association, AskedWhenCurHasNoClassAndWrittenOnYes) {
  TEditorEnvironment env;
  const std::string path = WriteCursor(env.Folder(), "a.cur", {fixtures::EntrySpec{}});
  // The environment has no class for .cur this time, so the question comes, and Yes writes both
  // the registry keys and the desktop files checked below.
  TEditorSession s(env, {path}, {IDYES});
  ASSERT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_EQ(s.Backend.Boxes[0].Text, std::string("Associate CUR files to ") + TestExeName + " ?");
  EXPECT_EQ(s.Backend.Boxes[0].Caption, "Confirmation");
  EXPECT_EQ(s.Backend.Boxes[0].Flags, MB_YESNO);

  // The "?" default is a value none of these keys should hold, so a key that was not written shows
  // up as a mismatch.
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, ".cur", "", "?"), "curfile");
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, "curfile\\DefaultIcon", "", "?"), "%1");
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, "curfile\\shell\\open\\command", "", "?"),
            std::string("\"") + TestExeName + "\" \"%1\"");

  std::string desktop;
  ASSERT_TRUE(ReadFileText(env.DataHome() + "/applications/tandor.desktop", desktop));
  // The search text begins with a line break, so it matches only at the start of a line and not
  // inside the value of another key.
  EXPECT_NE(desktop.find(std::string("\nExec=\"") + TestExeName + "\" %f\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nMimeType=image/x-win-bitmap;"), std::string::npos) << desktop;
  // The copy hides the installed entry of the same name, so it keeps its
  // icon and its menu category.
  EXPECT_NE(desktop.find("\nIcon=tandor\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nCategories=Graphics;"), std::string::npos) << desktop;
  EXPECT_EQ(desktop.find("NoDisplay"), std::string::npos) << desktop;
  std::string mimeApps;
  ASSERT_TRUE(ReadFileText(env.ConfigHome() + "/mimeapps.list", mimeApps));
  EXPECT_EQ(mimeApps, "[Default Applications]\nimage/x-win-bitmap=tandor.desktop;\n");

  // Registered now: the next start asks nothing.
  TEditorSession again(env, {path});
  EXPECT_TRUE(again.Backend.Boxes.empty());
}

TEST(Association, NoWritesNothingAndAsksAgain) {
  TEditorEnvironment env;
  const std::string path = WriteCursor(env.Folder(), "a.cur", {fixtures::EntrySpec{}});
  {
    TEditorSession s(env, {path}, {IDNO});
    ASSERT_EQ(s.Backend.Boxes.size(), 1u);
    EXPECT_TRUE(s.Backend.Errors.empty());
  }
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, ".cur", "", "none"), "none");
  // Looks at the folder itself, not just the desktop entry: a No must not even create the folders.
  EXPECT_FALSE(FileExists(env.DataHome()));
  EXPECT_FALSE(FileExists(env.ConfigHome() + "/mimeapps.list"));
  // The refusal is not stored anywhere, so the same environment asks once more.
  TEditorSession again(env, {path}, {IDNO});
  EXPECT_EQ(again.Backend.Boxes.size(), 1u);
}

TEST(Association, AnyClassNamedMeansNoQuestion) {
  TEditorEnvironment env;
  ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, ".cur", "", "otherapp.cursor"));
  const std::string path = WriteCursor(env.Folder(), "a.cur", {fixtures::EntrySpec{}});
  // IDYES is given although no box is expected: if the question did come, the association would be
  // written and the checks below would find the other program's class replaced.
  TEditorSession s(env, {path}, {IDYES});
  EXPECT_TRUE(s.Backend.Boxes.empty());
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, ".cur", "", ""), "otherapp.cursor");
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, "curfile\\DefaultIcon", "", "none"), "none");
}

TEST(Association, EmptyClassValueAsksAgain) {
  TEditorEnvironment env;
  // The value exists but is empty. Start-up goes by the text it reads, so this counts as no class,
  // just like a missing value.
  ASSERT_TRUE(SetRegString(HKEY_CLASSES_ROOT, ".cur", "", ""));
  const std::string path = WriteCursor(env.Folder(), "a.cur", {fixtures::EntrySpec{}});
  TEditorSession s(env, {path}, {IDNO});
  EXPECT_EQ(s.Backend.Boxes.size(), 1u);
}

TEST(Association, MimeAppsKeepsEveryOtherLine) {
  TEditorEnvironment env;
  MakeFolder(env.ConfigHome());
  const std::string before =
      "# my defaults\n"
      "[Added Associations]\n"
      "image/x-win-bitmap=gimp.desktop;\n"
      "\n"
      "[Default Applications]\n"
      "text/plain=gedit.desktop;\n"
      "image/x-win-bitmap=gimp.desktop;tandor.desktop;\n"
      "\n"
      "[Removed Associations]\n"
      "image/png=eog.desktop;\n";
  fixtures::WriteFileBytes(env.ConfigHome() + "/mimeapps.list", std::vector<uint8_t>(before.begin(), before.end()));
  const std::string path = WriteCursor(env.Folder(), "a.cur", {fixtures::EntrySpec{}});
  TEditorSession s(env, {path}, {IDYES});
  std::string after;
  ASSERT_TRUE(ReadFileText(env.ConfigHome() + "/mimeapps.list", after));
  // The editor's entry moves to the front of the default list and is not added a second time, and
  // the other program stays behind it as the next choice. The same key under Added Associations
  // belongs to another group and keeps its value.
  EXPECT_EQ(after,
            "# my defaults\n"
            "[Added Associations]\n"
            "image/x-win-bitmap=gimp.desktop;\n"
            "\n"
            "[Default Applications]\n"
            "text/plain=gedit.desktop;\n"
            "image/x-win-bitmap=tandor.desktop;gimp.desktop;\n"
            "\n"
            "[Removed Associations]\n"
            "image/png=eog.desktop;\n");
}

// Before and After are the whole text of a mimeapps.list, so line breaks and blank lines count in
// the comparison.
struct TMimeAppsCase {
  const char* Name;
  const char* Before;
  const char* After;
};

class MimeApps : public ::testing::TestWithParam<TMimeAppsCase> {};

TEST_P(MimeApps, SetsTheDefaultForCursors) { EXPECT_EQ(MimeAppsWithDefault(GetParam().Before), GetParam().After); }

// "OtherGroupOnly" ends without a line break, which has to be added before the new group. In
// "GroupWithoutKey" the key goes after the group's last line, ahead of the blank line.
// "RepeatedKey" accepts blanks around the equals sign and keeps the first line's list; the second
// line goes, and y.desktop with it.
INSTANTIATE_TEST_SUITE_P(
    Editor, MimeApps,
    ::testing::Values(
        TMimeAppsCase{"Empty", "", "[Default Applications]\nimage/x-win-bitmap=tandor.desktop;\n"},
        TMimeAppsCase{"OtherGroupOnly", "[Added Associations]\na/b=x.desktop;",
                      "[Added Associations]\na/b=x.desktop;\n\n[Default Applications]\n"
                      "image/x-win-bitmap=tandor.desktop;\n"},
        TMimeAppsCase{"GroupWithoutKey", "[Default Applications]\na/b=x.desktop;\n\n[Other]\nk=v\n",
                      "[Default Applications]\na/b=x.desktop;\nimage/x-win-bitmap=tandor.desktop;\n\n[Other]\nk=v\n"},
        TMimeAppsCase{"RepeatedKey",
                      "[Default Applications]\nimage/x-win-bitmap = tandor.desktop;\nimage/x-win-bitmap=y.desktop\n",
                      "[Default Applications]\nimage/x-win-bitmap=tandor.desktop;\n"},
        TMimeAppsCase{"SameKeyInOtherGroupKept",
                      "[Added Associations]\nimage/x-win-bitmap=z.desktop;\n[Default Applications]\n",
                      "[Added Associations]\nimage/x-win-bitmap=z.desktop;\n[Default Applications]\n"
                      "image/x-win-bitmap=tandor.desktop;\n"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TExecCase {
  const char* Name;
  const char* Path;
  const char* Exec;
};

class DesktopExec : public ::testing::TestWithParam<TExecCase> {};

TEST_P(DesktopExec, QuotesThePath) { EXPECT_EQ(DesktopExecLine(GetParam().Path), GetParam().Exec); }

// Two layers of escaping apply. Inside the quotes a reserved character gets a backslash, and that
// backslash is doubled because the value is itself an escaped string. So a quote, backtick or
// dollar has two backslashes before it in the file, and one backslash in the path becomes four. A
// percent sign is doubled, since a single one starts a field code such as %f.
INSTANTIATE_TEST_SUITE_P(Editor, DesktopExec,
                         ::testing::Values(TExecCase{"Plain", "/usr/bin/tandor", "\"/usr/bin/tandor\" %f"},
                                           TExecCase{"Blank", "/opt/my apps/tandor", "\"/opt/my apps/tandor\" %f"},
                                           TExecCase{"Reserved", "/a\"b`c$d", "\"/a\\\\\"b\\\\`c\\\\$d\" %f"},
                                           TExecCase{"Backslash", "/a\\b", "\"/a\\\\\\\\b\" %f"},
                                           TExecCase{"Percent", "/50%/t", "\"/50%%/t\" %f"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// A path holding a control character the format cannot escape would be
// written as another path (or break the file): no association is written.
TEST(DesktopAssociation, PathsWithControlCharactersAreNotWritten) {
  TEditorEnvironment env;
  // The first literal is split because a hex escape takes as many hex digits as follow: written in
  // one piece, the b would become part of the character's number.
  for (const std::string path : {std::string("/opt/a\x01"
                                             "b/tandor"),
                                 std::string("/opt/a\x1b[31m/tandor"), std::string("/opt/a\x7f")}) {
    EXPECT_FALSE(WriteDesktopAssociation(path)) << path;
    // Checked besides the result, so that a refusal after the entry was already written would fail
    // too.
    EXPECT_FALSE(FileExists(env.DataHome() + "/applications/tandor.desktop")) << path;
  }
  EXPECT_TRUE(DesktopEntryCanRun("/opt/a\tb\nc/tandor"));  // escaped as \t and \n
}

// ---------------------------------------------------------------- registry

TEST(RegStrings, RoundTripAndDefaults) {
  TEditorEnvironment env;
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, "nokey", "", "dflt"), "dflt");
  // An empty name stands for the key's default value. Neither "k" nor "sub" exists yet, so writing
  // has to create the path to it.
  EXPECT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "k\\sub", "", "value one"));
  EXPECT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "k\\sub", "named", "two"));
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, "k\\sub", "", "dflt"), "value one");
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, "k\\sub", "named", "dflt"), "two");
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, "k\\sub", "missing", "dflt"), "dflt");
  EXPECT_TRUE(SetRegString(HKEY_CLASSES_ROOT, "k\\sub", "", ""));
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, "k\\sub", "", "dflt"), "");  // an empty value is not missing
  // Kept in the per-user file under XDG_CONFIG_HOME.
  EXPECT_EQ(RegistryFilePath().rfind(env.ConfigHome() + "/tandor/", 0), 0u) << RegistryFilePath();
  EXPECT_TRUE(FileExists(RegistryFilePath()));
}

// The value's data as the registry file holds it, and what GetRegString
// makes of it: the last byte (the terminating zero) is cut, data of size 0
// gives an empty text, and the type is not looked at.
struct TRegDataCase {
  const char* Name;
  const char* Line;  // the default value's line in the registry file
  // A std::string and not a char pointer, because the expected text of one case contains zero
  // bytes.
  std::string Text;
  bool Asks;  // whether start-up offers the association
};

class RegStringData : public ::testing::TestWithParam<TRegDataCase> {};

TEST_P(RegStringData, CutsTheLastByte) {
  TEditorEnvironment env;
  MakeFolder(env.ConfigHome() + "/tandor");
  // The file is written by hand so that the value can have types and sizes which a plain string
  // written by SetRegString would not have.
  const std::string file = std::string("REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.cur]\n") + GetParam().Line + "\n";
  fixtures::WriteFileBytes(RegistryFilePath(), std::vector<uint8_t>(file.begin(), file.end()));
  // The default differs from all the expected texts, so a value that was not found cannot pass for
  // an empty one.
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, ".cur", "", "default"), GetParam().Text);
  const std::string path = WriteCursor(env.Folder(), "a.cur", {fixtures::EntrySpec{}});
  TEditorSession s(env, {path}, {IDNO});
  EXPECT_EQ(s.Backend.Boxes.size(), GetParam().Asks ? 1u : 0u);
}

// The bytes 61,62,63 are "abc" and lose the c, although it is no terminating zero. The dword
// 00000061 is stored lowest byte first as 61 00 00 00, and cutting one byte leaves "a" and two
// zeros. That text is not empty, so start-up takes it for a class and does not ask; the cases that
// come out empty do ask.
INSTANTIATE_TEST_SUITE_P(Editor, RegStringData,
                         ::testing::Values(TRegDataCase{"Text", "@=\"curfile\"", "curfile", false},
                                           TRegDataCase{"SizeZero", "@=hex(1):", "", true},
                                           TRegDataCase{"OnlyTheZero", "@=hex(1):00", "", true},
                                           TRegDataCase{"NoTerminatingZero", "@=hex(1):61,62,63", "ab", false},
                                           TRegDataCase{"OneByte", "@=hex(1):61", "", true},
                                           TRegDataCase{"OtherType", "@=dword:00000061", std::string("a\0\0", 3),
                                                        false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(RegStrings, GetDoesNotCreateTheKey) {
  TEditorEnvironment env;
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, ".cur", "", "x"), "x");
  // Reading a missing value gives the default and must leave no file behind, or a mere look at the
  // setting would change the user's configuration.
  EXPECT_FALSE(FileExists(RegistryFilePath()));
}

TEST(RegStrings, DamagedFileReadsAsEmptyAndStartAsks) {
  TEditorEnvironment env;
  MakeFolder(env.ConfigHome() + "/tandor");
  // Control bytes, a bracket that is not closed and a string cut off after its opening quote: none
  // of it forms a key or a value.
  const std::string junk = "\x01\x02not a registry [\n@=\"";
  fixtures::WriteFileBytes(RegistryFilePath(), std::vector<uint8_t>(junk.begin(), junk.end()));
  EXPECT_EQ(GetRegString(HKEY_CLASSES_ROOT, ".cur", "", "x"), "x");
  const std::string path = WriteCursor(env.Folder(), "a.cur", {fixtures::EntrySpec{}});
  // Damage to the registry file is handled like a missing class: the question is asked, and no
  // error is shown.
  TEditorSession s(env, {path}, {IDNO});
  EXPECT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_TRUE(s.Backend.Errors.empty());
}

TEST(RegStrings, UnwritableConfigFailsQuietly) {
  TEditorEnvironment env;
  // A file where the folder should be: nothing can be created below it.
  fixtures::WriteFileBytes(env.ConfigHome(), {'x'});
  EXPECT_FALSE(SetRegString(HKEY_CLASSES_ROOT, ".cur", "", "curfile"));
  const std::string path = WriteCursor(env.Folder(), "a.cur", {fixtures::EntrySpec{}});
  // The answer is Yes, but the class cannot be stored. The failure must not stop the start: no
  // error appears and the cursor file still opens, as the counter shows.
  TEditorSession s(env, {path}, {IDYES});
  EXPECT_EQ(s.Backend.Boxes.size(), 1u);
  EXPECT_TRUE(s.Backend.Errors.empty());
  EXPECT_EQ(s.Form->EntryCounter->Caption(), "1/1");
}

}  // namespace
}  // namespace tandor::testing
