// The menu bar of the window: every item's key, the File menu's items with
// scripted dialog answers (new, open, save as .cur / .ico, PNG import and
// export, close and quit with the close question), start-up without a
// file, the status line, the backdrops and resizing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/cursor_data.h"
#include "document/formats/png_codec.h"
#include "platform/keys.h"
#include "render/display_colors.h"
#include "tests/editor/editor_harness.h"
#include "tests/fixtures/allocation_meter.h"
#include "tests/fixtures/png_fixtures.h"

namespace tandor::testing {
namespace {

using TFileAnswer = THeadlessBackend::TFileAnswer;
using TFormAnswer = THeadlessBackend::TFormAnswer;

// Drives the window's menu bar on a headless backend. A test queues answers for message boxes,
// file dialogs and forms, chooses an item by path or key, then reads the document, the files
// written and the backend's record of the dialogs shown. Answers have to be queued before the item
// is chosen, since the dialogs are answered while the command runs. Start opens the file first; f
// and backend() depend on its session.
class Menus : public ::testing::Test {
protected:
  void Start(const std::vector<fixtures::EntrySpec>& Entries = ThreeEntries()) {
    env.RegisterCurFiles();
    path = WriteCursor(env.Folder(), "three.cur", Entries);
    session = std::make_unique<TEditorSession>(env, std::vector<std::string>{path});
    f = session->Form;
  }
  // One stroke on the magnified view: the document differs from its file.
  void Change() {
    // At zoom 10 the point (15, 15) falls in cell (1, 1).
    session->Click(*f->MagnifiedView, 15, 15);
    ASSERT_TRUE(f->Modified());
  }
  // Item is a path of menu and item text, such as "File/Quit", spelled as in the menu, with the
  // single character "…" where it has one. Returns what the menu's Click returns.
  bool Choose(const std::string& Item) { return f->Menu()->Click(Item); }
  // Goes through session on each call, so Start must have run.
  THeadlessBackend& backend() { return session->Backend; }

  // Outlives session, which is built on it, because members are destroyed in reverse order.
  TEditorEnvironment env;
  std::string path;
  std::unique_ptr<TEditorSession> session;
  TForm1* f = nullptr;
};

TEST_F(Menus, EveryItemShowsItsKey) {
  Start();
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"File/New…", "New…\tCtrl+N"},
      {"File/Open…", "Open…\tCtrl+O"},
      {"File/Save", "Save\tCtrl+S"},
      {"File/Save As…", "Save As…\tCtrl+Shift+S"},
      {"File/Import PNG…", "Import PNG…\tCtrl+I"},
      {"File/Export PNG…", "Export PNG…\tCtrl+E"},
      {"File/Close", "Close\tCtrl+W"},
      {"File/Quit", "Quit\tCtrl+Q"},
      {"Edit/Undo", "Undo\tCtrl+Z"},
      {"Edit/Redo", "Redo\tCtrl+Y"},
      {"Edit/Cut", "Cut\tCtrl+X"},
      {"Edit/Delete", "Delete\tDelete"},
      {"Image/Previous entry", "Previous entry\tPage Up"},
      {"Image/Next entry", "Next entry\tPage Down"},
      {"View/Zoom in", "Zoom in\t+"},
      {"View/Zoom out", "Zoom out\t-"},
      {"View/Show grid", "Show grid\tG"},
      {"Help/Keys", "Keys\tF1"},
  };
  // A label is the item's text, a tab and its key; Find takes the path without the key.
  for (const auto& [item, label] : labels) {
    const TMenuItem* found = f->Menu()->Find(item);
    ASSERT_NE(found, nullptr) << item;
    EXPECT_EQ(found->Label(), label);
  }
  // Without a selection only Paste and Select All are enabled.
  for (const char* item : {"Edit/Cut", "Edit/Copy", "Edit/Delete"})
    EXPECT_FALSE(f->Menu()->Find(item)->Enabled) << item;
  for (const char* item : {"Edit/Paste", "Edit/Select All"}) EXPECT_TRUE(f->Menu()->Find(item)->Enabled) << item;
  // Help > Keys lists the keys of the menus.
  ASSERT_TRUE(f->KeyDown(VK_F1, 0));
  ASSERT_EQ(backend().Boxes.size(), 1u);
  EXPECT_EQ(backend().Boxes[0].Caption, "Keys");
  // Redo has two keys. The menu label has room for Ctrl+Y, while the list of keys names both.
  EXPECT_NE(backend().Boxes[0].Text.find("Redo: Ctrl+Y, Ctrl+Shift+Z"), std::string::npos);
  EXPECT_TRUE(Choose("Help/About"));
  EXPECT_EQ(backend().Boxes.back().Caption, "About");
}

TEST(MenusStartUp, WithoutAFileTheOpenDialogChoosesIt) {
  TEditorEnvironment env;
  env.RegisterCurFiles();
  const std::string path = WriteCursor(env.Folder(), "chosen.cur", ThreeEntries());
  // Never written, so the first answer names a file that cannot be read.
  const std::string missing = env.Folder().File("missing.cur");
  // A file that cannot be read is reported, and the dialog comes again.
  TEditorSession s(env, {}, {}, {TFileAnswer::Choose(missing), TFileAnswer::Choose(path)});
  // Both dialogs have come by the time the session is built, before Run is called.
  ASSERT_EQ(s.Backend.FileDialogs.size(), 2u);
  EXPECT_EQ(s.Backend.FileDialogs[0].Title, "Open");
  // Every kind tandor opens, then each alone; X cursors, without an
  // extension of their own, with all files.
  std::vector<std::string> patterns;
  for (const TFileFilter& filter : s.Backend.FileDialogs[0].Filters) patterns.push_back(filter.Pattern);
  EXPECT_EQ(patterns, (std::vector<std::string>{"*.{cur,ico,ani}", "*.cur", "*.ico", "*.ani", "*"}));
  // One error, for the missing file; the second choice loads without another.
  ASSERT_EQ(s.Backend.Errors.size(), 1u);
  EXPECT_EQ(s.Form->Caption(), path);
  EXPECT_EQ(s.Form->Cursors()->Count(), 3);
  bool shown = false;
  // The backend calls this during Run, so the flag tells whether the window's session really took
  // place.
  s.Backend.Session = [&](TForm&) { shown = true; };
  EXPECT_EQ(s.Application->Run(), 0);
  EXPECT_TRUE(shown);
}

TEST(MenusStartUp, WithoutAFileCancellingEndsWithZero) {
  TEditorEnvironment env;
  env.RegisterCurFiles();
  TEditorSession s(env, {}, {}, {TFileAnswer::Cancel()});
  EXPECT_EQ(s.Backend.FileDialogs.size(), 1u);
  EXPECT_TRUE(s.Application->Terminated());
  // Cancelling counts as a normal end: Run still returns 0 although the application has already
  // terminated.
  EXPECT_EQ(s.Application->Run(), 0);
}

TEST_F(Menus, NewMakesAnUntitledDocumentSavedThroughSaveAs) {
  Start();
  Change();
  // The stroke made by Change is unsaved, so New asks first; IDNO lets it go on and drops the
  // stroke.
  backend().Answers = {IDNO};  // the close question first: do not save
  // The answers go to the fields in order: a side of 48 pixels, then 32 bits per pixel.
  backend().FormAnswers.push_back(TFormAnswer::Fill({"48", "32"}));
  ASSERT_TRUE(f->KeyDown('N', ssCtrl));
  ASSERT_EQ(backend().Boxes.size(), 1u);
  ASSERT_EQ(backend().FormDialogs.size(), 1u);
  EXPECT_EQ(backend().FormDialogs[0].Fields[0].Value, 32);  // proposed: the --new defaults
  // The value of a choice field is an index into its Choices, so the text is looked up before it
  // is compared with "4".
  EXPECT_EQ(backend().FormDialogs[0].Fields[1].Choices[backend().FormDialogs[0].Fields[1].Value], "4");
  EXPECT_EQ(f->Caption(), TForm1::UntitledCaption);
  ASSERT_EQ(f->Cursors()->Count(), 1);
  EXPECT_EQ(f->Cursors()->GetEntry(0).Width(), 48);
  EXPECT_EQ(f->Cursors()->GetEntry(0).BitCount(), 32);
  EXPECT_FALSE(f->Modified());
  // The history starts afresh with the new document, so Undo cannot reach back into the one
  // replaced.
  EXPECT_FALSE(f->History().CanUndo());
  // Save on an untitled document asks for the name.
  const std::string saved = env.Folder().File("new.cur");
  backend().FileAnswers.push_back(TFileAnswer::Choose(saved));
  ASSERT_TRUE(f->KeyDown('S', ssCtrl));
  EXPECT_EQ(backend().FileDialogs.back().Title, "Save As");
  EXPECT_EQ(f->Caption(), saved);
  // Read back into a separate object, so the check rests on the file's bytes and not on what the
  // window holds.
  TCursorData back;
  back.LoadFromFile(saved);
  EXPECT_EQ(back.GetEntry(0).Width(), 48);
  // A cancelled New changes nothing.
  EXPECT_TRUE(Choose("File/New…"));
  // No form answer is queued any more, so this second dialog comes back cancelled.
  EXPECT_EQ(f->Caption(), saved);
}

TEST_F(Menus, OpenAsksTheCloseQuestionFirst) {
  Start();
  const std::string other = WriteCursor(env.Folder(), "other.cur", {fixtures::EntrySpec{}});
  Change();
  // First round: the question is cancelled, so neither the dialog nor the document may change.
  backend().Answers = {IDCANCEL};
  ASSERT_TRUE(f->KeyDown('O', ssCtrl));
  EXPECT_TRUE(backend().FileDialogs.empty());  // cancelled: no dialog
  EXPECT_EQ(f->Caption(), path);
  // Second round: the stroke is still unsaved, so the question comes again; this time the answer
  // lets the dialog open.
  backend().Answers = {IDNO};
  backend().FileAnswers.push_back(TFileAnswer::Choose(other));
  ASSERT_TRUE(f->KeyDown('O', ssCtrl));
  EXPECT_EQ(f->Caption(), other);
  EXPECT_EQ(f->Cursors()->Count(), 1);
  // The counter follows the new document: one entry in place of three.
  EXPECT_EQ(f->EntryCounter->Caption(), "1/1");
  EXPECT_FALSE(f->Modified());
  EXPECT_FALSE(f->History().CanUndo());
}

// One way of naming the file in Save As and what should come of it.
struct TSaveAsCase {
  const char* Name;
  const char* Chosen;  // the name typed
  int Filter;          // the filter chosen
  // The name expected on disk, with the extension added where the typed name has none.
  const char* Written;
  uint16_t Type;  // the file's type field
};

class SaveAs : public Menus, public ::testing::WithParamInterface<TSaveAsCase> {};

// An extension in the typed name wins over the filter: "copy.cur" with filter 1, the icon one, is
// still written as a cursor. Without an extension the filter decides and adds its own, so "copy"
// with filter 1 becomes "copy.ico".
TEST_P(SaveAs, TheExtensionOrFilterGivesTheType) {
  Start();
  backend().FileAnswers.push_back(TFileAnswer::Choose(env.Folder().File(GetParam().Chosen), GetParam().Filter));
  ASSERT_TRUE(f->KeyDown('S', ssCtrl | ssShift));
  const std::string written = env.Folder().File(GetParam().Written);
  EXPECT_EQ(f->Caption(), written);
  const std::vector<uint8_t> bytes = fixtures::ReadFileBytes(written);
  // Guards the reads of bytes 2 and 3 below, which would run past the end of a shorter file.
  ASSERT_GE(bytes.size(), 6u);
  // The type is stored low byte first: bytes 2 and 0 give 2, a cursor; 1 and 0 give 1, an icon.
  EXPECT_EQ(bytes[2] | bytes[3] << 8, GetParam().Type);
  // Reopened: the same entries.
  TCursorData back;
  back.LoadFromFile(written);
  ASSERT_EQ(back.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    // Compared with the entries still open in the window, so saving as another type may not alter
    // a pixel.
    EXPECT_EQ(back.GetEntry(i).Picture().Pixels, f->Cursors()->GetEntry(i).Picture().Pixels) << i;
  }
  EXPECT_FALSE(f->Modified());
}

INSTANTIATE_TEST_SUITE_P(Editor, SaveAs,
                         ::testing::Values(TSaveAsCase{"Ico", "copy.ico", 0, "copy.ico", 1},
                                           TSaveAsCase{"Cur", "copy.cur", 1, "copy.cur", 2},
                                           TSaveAsCase{"UpperCaseIco", "COPY.ICO", 0, "COPY.ICO", 1},
                                           TSaveAsCase{"IcoFilter", "copy", 1, "copy.ico", 1},
                                           TSaveAsCase{"CurFilter", "copy", 0, "copy.cur", 2}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Menus, ImportAddsAnUndoableEntryAndExportWritesThePicture) {
  std::vector<fixtures::EntrySpec> entries = ThreeEntries();
  entries[0].Masked = [](int X, int Y) { return X == 2 && Y == 0; };  // one XOR pixel
  Start(entries);
  const auto pixel = [](int X, int Y) {
    // Each part stays within its byte for a 40 x 20 picture: 39 * 6 = 234, 19 * 12 = 228 and (39 +
    // 19) * 4 + 1 = 233, so none spills into the next.
    return static_cast<uint32_t>(X * 6) | static_cast<uint32_t>(Y * 12) << 8 | 0x40u << 16 |
           static_cast<uint32_t>((X + Y) * 4 + 1) << 24;  // no fully transparent pixel: those keep no colour
  };
  const std::vector<uint8_t> png = fixtures::BuildPng(40, 20, pixel);
  const std::string pngPath = env.Folder().File("in.png");
  fixtures::WriteFileBytes(pngPath, png);
  backend().FileAnswers.push_back(TFileAnswer::Choose(pngPath));
  ASSERT_TRUE(f->KeyDown('I', ssCtrl));
  ASSERT_EQ(f->Cursors()->Count(), 4);
  // The entry is added at the end and shown at once.
  EXPECT_EQ(f->Index(), 3);
  EXPECT_EQ(f->EntryCounter->Caption(), "4/4");
  const TCursorEntry& added = f->Cursors()->GetEntry(3);
  EXPECT_EQ(added.Width(), 40);
  EXPECT_EQ(added.Height(), 20);
  EXPECT_EQ(added.BitCount(), 32);
  // Decoded straight from the bytes in memory, apart from the window, as the measure for both the
  // import and the export.
  const TPicture expected = DecodePng(png.data(), png.size(), 256, 1);
  EXPECT_EQ(added.Picture().Pixels, expected.Pixels);
  EXPECT_TRUE(f->Modified());
  // Export of the imported entry gives its pixels back.
  const std::string out = env.Folder().File("out");
  // Given without an extension: the export adds ".png", as the read below expects.
  backend().FileAnswers.push_back(TFileAnswer::Choose(out));
  ASSERT_TRUE(f->KeyDown('E', ssCtrl));
  const std::vector<uint8_t> exported = fixtures::ReadFileBytes(out + ".png");
  EXPECT_EQ(DecodePng(exported.data(), exported.size(), 256, 1).Pixels, expected.Pixels);
  // Undone: the entry goes, the window shows the last one left.
  ASSERT_TRUE(f->KeyDown('Z', ssCtrl));
  EXPECT_EQ(f->Cursors()->Count(), 3);
  // Max is the last index, not the count: three entries give 2.
  EXPECT_EQ(f->EntryUpDown->Max, 2);
  EXPECT_EQ(f->EntryCounter->Caption(), "3/3");
  // Undoing the import brings the document back to what its file holds, so it no longer counts as
  // changed.
  EXPECT_FALSE(f->Modified());
  // The first entry exported: XOR resolved as the pointer shows it.
  f->EntryUpDown->ArrowPress(TUDBtnType::btPrev);
  f->EntryUpDown->ArrowPress(TUDBtnType::btPrev);
  ASSERT_EQ(f->Index(), 0);
  const std::string first = env.Folder().File("first.png");
  backend().FileAnswers.push_back(TFileAnswer::Choose(first));
  ASSERT_TRUE(Choose("File/Export PNG…"));
  const std::vector<uint8_t> firstBytes = fixtures::ReadFileBytes(first);
  const TPicture firstPicture = DecodePng(firstBytes.data(), firstBytes.size(), 256, 1);
  // A PNG cannot hold inverting pixels, so the export is compared with the picture after they have
  // been replaced.
  const TPicture shown = ResolveXor(f->Cursors()->GetEntry(0).Picture());
  EXPECT_EQ(firstPicture.Pixels, shown.Pixels);
  bool isXor = false;
  const TRgba xorPixel = f->Cursors()->GetEntry(0).PixelAt(2, 0, &isXor);
  // Makes sure that (2, 0) really is an XOR pixel; otherwise the last comparison would say nothing
  // about replacing one.
  ASSERT_TRUE(isXor);
  EXPECT_EQ(firstPicture.At(2, 0), XorReplacement(xorPixel));
}

TEST_F(Menus, ImportRefusesWhatIsNoPngOfAnEntrysSize) {
  Start();
  const std::string big = env.Folder().File("big.png");
  // One pixel wider than the largest side an entry can have, 256.
  fixtures::WriteFileBytes(big, fixtures::BuildPng(257, 1, [](int, int) { return 0xFF000000u; }));
  const std::string text = env.Folder().File("text.png");
  fixtures::WriteFileBytes(text, {'n', 'o', 't'});
  // Three kinds of failure: a valid PNG that is too wide, a file that is no PNG, and a path where
  // no file exists.
  for (const std::string& file : {big, text, env.Folder().File("none.png")}) {
    backend().FileAnswers.push_back(TFileAnswer::Choose(file));
    EXPECT_TRUE(Choose("File/Import PNG…"));
    EXPECT_EQ(f->Cursors()->Count(), 3) << file;
  }
  // The errors add up over the loop, one for each file refused.
  EXPECT_EQ(backend().Errors.size(), 3u);
  EXPECT_FALSE(f->Modified());
}

// 144 bytes whose tEXt chunk claims 1.9 GB: an error box, and nothing near
// that allocated for it.
constexpr uint32_t HugeTextClaim = 0x74000025;
constexpr size_t ClaimingPngSize = 144;
// 1,048,576 bytes: ample room for handling a 144-byte file, yet far below the 1,946,157,093 bytes
// that the chunk claims.
constexpr size_t SmallPeakBytes = size_t{1} << 20;

TEST_F(Menus, ImportOfAPngClaimingAHugeChunkAllocatesLittle) {
  // Without counted allocations the peak would mean nothing, so the test is skipped rather than
  // passed.
  if (!fixtures::TAllocationMeter::CanCount()) GTEST_SKIP() << "allocations are counted in sanitizer builds";
  Start();
  const std::string claims = env.Folder().File("claims.png");
  fixtures::WriteFileBytes(claims, fixtures::PngClaimingMissingText(HugeTextClaim, ClaimingPngSize));
  backend().FileAnswers.push_back(TFileAnswer::Choose(claims));
  // The import runs inside the measured call, so the peak covers reading the file, decoding it and
  // reporting the error.
  const size_t peak = fixtures::TAllocationMeter::PeakOf([&] { EXPECT_TRUE(Choose("File/Import PNG…")); });
  EXPECT_LT(peak, SmallPeakBytes);
  EXPECT_EQ(f->Cursors()->Count(), 3);
  ASSERT_EQ(backend().Errors.size(), 1u);
  // The text matters: it shows that the file was refused for the length it claims and not for some
  // other flaw.
  EXPECT_NE(backend().Errors[0].find("its PNG stream runs past the end"), std::string::npos) << backend().Errors[0];
}

TEST_F(Menus, CloseAsksThenOffersAnotherFile) {
  Start();
  Change();
  backend().Answers = {IDCANCEL};
  ASSERT_TRUE(f->KeyDown('W', ssCtrl));
  EXPECT_FALSE(f->Closed());
  // A cancelled question ends the command before the Open dialog.
  EXPECT_TRUE(backend().FileDialogs.empty());
  // No: the Open dialog; a file chosen there replaces the document.
  const std::string other = WriteCursor(env.Folder(), "other.cur", {fixtures::EntrySpec{}});
  backend().Answers = {IDNO};
  backend().FileAnswers.push_back(TFileAnswer::Choose(other));
  ASSERT_TRUE(f->KeyDown('W', ssCtrl));
  EXPECT_FALSE(f->Closed());
  // Close with another file chosen keeps the same window and changes its document.
  EXPECT_EQ(f->Caption(), other);
  // Cancelled there: the window closes without asking again.
  Change();
  // No file answer is queued this time, so the Open dialog comes back cancelled and the window
  // closes.
  backend().Answers = {IDNO};
  ASSERT_TRUE(f->KeyDown('W', ssCtrl));
  EXPECT_TRUE(f->Closed());
  // One question for each of the three Ctrl+W presses: Cancel, No, No. A fourth would mean that
  // closing the window had asked again.
  EXPECT_EQ(backend().Boxes.size(), 3u);
}

// Tried from the menu first and then by key, with the same question each time.
TEST_F(Menus, QuitIsTheWindowsClose) {
  Start();
  Change();
  backend().Answers = {IDCANCEL};
  ASSERT_TRUE(Choose("File/Quit"));
  EXPECT_FALSE(f->Closed());
  backend().Answers = {IDNO};
  ASSERT_TRUE(f->KeyDown('Q', ssCtrl));
  EXPECT_TRUE(f->Closed());
  // This sets Quit apart from Close: no other file is offered.
  EXPECT_TRUE(backend().FileDialogs.empty());
}

TEST_F(Menus, StatusLineShowsThePixelUnderThePointer) {
  std::vector<fixtures::EntrySpec> entries = ThreeEntries();
  // Makes (2, 0) an XOR pixel, so that one of the cases below shows the "XOR" mark.
  entries[0].Masked = [](int X, int Y) { return X == 2 && Y == 0; };
  Start(entries);
  const auto hex = [](TColor C, const char* Tail) {
    char text[32];
    // Writes a colour as the status line does: red 128, green and blue 0 with the tail "FF" give
    // "#800000FF". The longest text, with "FF XOR", takes 14 bytes with its end mark.
    std::snprintf(text, sizeof text, "#%02X%02X%02X%s", C.R, C.G, C.B, Tail);
    return std::string(text);
  };
  struct Case {
    // Divided by 10 these give the cell: (315, 15) is column 31, row 1.
    int X, Y;  // in the magnified view, zoom 10
    std::string Text;
  };
  const std::vector<Case> cases = {
      {5, 5, "0, 0  " + hex(FixtureColor(0), "FF") + "   hotspot 0, 0   32 x 32, 4-bit"},
      {15, 5, "1, 0  " + hex(FixtureColor(1), "FF") + "   hotspot 0, 0   32 x 32, 4-bit"},
      {25, 5, "2, 0  " + hex(FixtureColor(2), "FF XOR") + "   hotspot 0, 0   32 x 32, 4-bit"},
      {315, 15, "31, 1  " + hex(FixtureColor((31 + 2) % 16), "FF") + "   hotspot 0, 0   32 x 32, 4-bit"},
  };
  for (const Case& c : cases) {
    // Moves without pressing, so the document stays the same from case to case.
    session->Move(*f->MagnifiedView, c.X, c.Y);
    EXPECT_EQ(f->StatusLine->Caption(), c.Text);
  }
  // Another entry: its hotspot, no pixel until the pointer moves.
  ASSERT_TRUE(f->KeyDown(VK_NEXT, 0));
  // The key changes the entry without a pointer move, so the text for the old pixel must go and
  // not linger over the new entry.
  EXPECT_EQ(f->StatusLine->Caption(), "hotspot 5, 7   32 x 32, 4-bit");
}

TEST_F(Menus, BackdropsShowUnderTransparentPixels) {
  Start();
  backend().Answers = {IDNO};
  backend().FormAnswers.push_back(TFormAnswer::Fill({"32", "32"}));
  ASSERT_TRUE(Choose("File/New…"));  // all transparent
  struct Case {
    const char* Item;
    // The colours expected at (0, 0), (8, 0) and (8, 8) of the entry. The checkerboard has squares
    // of 8 pixels, so (8, 0) lies in the next, darker square and (8, 8) is light again.
    TColor At00, At80, At88;
  };
  const Case cases[] = {
      {"View/Light background", {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
      {"View/Dark background", {32, 32, 32}, {32, 32, 32}, {32, 32, 32}},
      {"View/Checkerboard background", {255, 255, 255}, {204, 204, 204}, {255, 255, 255}},
      {"View/Olive background", {128, 128, 0}, {128, 128, 0}, {128, 128, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Item);
    ASSERT_TRUE(Choose(c.Item));
    EXPECT_TRUE(f->Menu()->Find(c.Item)->Checked);
    // Taken anew for each backdrop, since the colours are read from the window as shown and not
    // from the entry.
    const TBitmap shot = session->Screenshot();
    const int left = f->ActualSize->Left(), top = f->ActualSize->Top();
    EXPECT_EQ(shot.Pixel(left, top), c.At00);
    EXPECT_EQ(shot.Pixel(left + 8, top), c.At80);
    EXPECT_EQ(shot.Pixel(left + 8, top + 8), c.At88);
    // The magnified view shows the same, a cell a pixel (inside the grid).
    EXPECT_EQ(shot.Pixel(f->MagnifiedView->Left() + 8 * 10 + 5, f->MagnifiedView->Top() + 5), c.At80);
  }
}

TEST_F(Menus, ResizingMovesOnlyTheView) {
  fixtures::EntrySpec large;
  // Large enough that the classic view cannot hold it at the zoom it opens with, so both scroll
  // bars are needed at the smallest size.
  large.Width = large.Height = 96;
  large.BitCount = 32;
  Start({large});
  const int zoom = f->Zoom();
  // Noted before the first resize, to be compared after the last.
  const int image1Top = f->ActualSize->Top(), image2Left = f->MagnifiedView->Left(), paletteTop = f->Palette->Top();
  // The smallest window: the view as in the classic one, scrolling.
  f->Resize(TForm1::MinClientWidth, TForm1::MinClientHeight);
  // Resizing keeps the zoom, although a smaller window could not show the whole entry at it.
  EXPECT_EQ(f->Zoom(), zoom);
  EXPECT_EQ(f->MagnifiedView->Width(), TForm1::ClassicViewSide);
  EXPECT_EQ(f->MagnifiedView->Height(), TForm1::ClassicViewSide);
  EXPECT_GT(f->HScroll->Width(), 0);
  EXPECT_GT(f->VScroll->Height(), 0);
  // The status line sticks to the bottom edge and spans the window's width.
  EXPECT_EQ(f->StatusLine->Top(), TForm1::MinClientHeight - TForm1::StatusLineHeight);
  EXPECT_EQ(f->StatusLine->Width(), TForm1::MinClientWidth);
  // Larger: the view grows to the whole entry, the scroll bars go.
  f->Resize(1100, 950);
  // The view stops at the entry's own size, 96 * 8 = 768 pixels at zoom 8, and does not fill the
  // rest of the window.
  EXPECT_EQ(f->MagnifiedView->Width(), 96 * zoom);
  EXPECT_EQ(f->MagnifiedView->Height(), 96 * zoom);
  // A scroll bar that is not needed is given size 0.
  EXPECT_EQ(f->HScroll->Width(), 0);
  EXPECT_EQ(f->VScroll->Height(), 0);
  EXPECT_EQ(f->StatusLine->Top(), 950 - TForm1::StatusLineHeight);
  // The classic controls stay where they were.
  EXPECT_EQ(f->ActualSize->Top(), image1Top);
  EXPECT_EQ(f->MagnifiedView->Left(), image2Left);
  EXPECT_EQ(f->Palette->Top(), paletteTop);
}

}  // namespace
}  // namespace tandor::testing
