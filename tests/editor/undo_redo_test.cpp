// Undo and redo in the window: strokes and hotspot moves across entries and
// zooms, the saved state, Ctrl+S, presses that change nothing, and the keys.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>

#include "document/formats/png_codec.h"
#include "document/operations/stroke_line.h"
#include "platform/keys.h"
#include "render/draw_entry.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/view_expectations.h"

namespace tandor::testing {
namespace {

// Each test opens a fresh three-entry cursor file in a headless session and drives the window by
// simulated clicks and keys. The tests then compare three things: the stored pixels, what the
// window shows and the bytes on disk.
class UndoRedo : public ::testing::Test {
protected:
  void SetUp() override {
    env.RegisterCurFiles();
    path = WriteCursor(env.Folder(), "undo.cur", ThreeEntries());
    // Read before the window opens the file, so a later comparison with it shows whether anything
    // was written.
    original = fixtures::ReadFileBytes(path);
    session = std::make_unique<TEditorSession>(env, std::vector<std::string>{path});
    f = session->Form;
    // A fatal failure here makes googletest skip the test body, so no test runs on a form that
    // opened with an error.
    ASSERT_TRUE(session->Backend.Errors.empty());
  }
  // The result tells whether the form took the key; tests rely on false for disabled commands and
  // unknown keys.
  bool Key(uint16_t Code, TShiftState Shift = 0) { return f->KeyDown(Code, Shift); }
  // The palette is two columns of 16-pixel squares and the click lands in the middle of one: index
  // 9 is column 1, row 4, so (24, 72).
  void SelectPaletteIndex(int Index) { session->Click(*f->Palette, 16 * (Index % 2) + 8, 16 * (Index / 2) + 8); }
  // A press at cell From, one move to cell To, the release.
  void Stroke(TCell From, TCell To) {
    // Read at each stroke because tests change the zoom in between. The half cell aims at the
    // middle: cell 3 is pixel 35 at zoom 10 and 17 at zoom 5.
    const int z = f->Zoom();
    session->Press(*f->MagnifiedView, From.X * z + z / 2, From.Y * z + z / 2);
    // There is one move only, however far apart the cells are, so the cells between them are
    // painted only if the window joins the two points by a line.
    session->Move(*f->MagnifiedView, To.X * z + z / 2, To.Y * z + z / 2);
    session->Release(*f->MagnifiedView, To.X * z + z / 2, To.Y * z + z / 2);
  }
  // Returns a copy, so a state taken before an edit stays as it was and can be compared after
  // undo.
  std::vector<uint8_t> State(int32_t Entry) { return f->Cursors()->GetEntry(Entry).PixelState(); }
  // The window shows entry Entry as a fresh navigation would.
  void ExpectShown(int32_t Entry) {
    // A fatal failure here leaves only this helper, not the test that called it.
    ASSERT_EQ(f->Index(), Entry);
    EXPECT_EQ(f->EntryUpDown->Position, Entry);
    EXPECT_EQ(f->EntryCounter->Caption(), std::to_string(Entry + 1) + "/3");
    // The entry is drawn again from the document, so a view left stale by undo or redo differs
    // from it. CompareBitmaps gives an empty text when the two are equal.
    TBitmap redraw(32, 32);
    DrawEntry(*f->Cursors(), Entry, redraw.Canvas());
    EXPECT_EQ(CompareBitmaps(f->ActualSize->Bitmap, redraw), "");
    const TPoint hot = f->Cursors()->GetHotSpot(Entry);
    EXPECT_EQ(f->HotX(), hot.X);
    EXPECT_EQ(f->HotY(), hot.Y);
    // The expected picture is built from the actual-size bitmap, which was checked against the
    // document just above. A difference found only here therefore lies in the magnifying, the grid
    // or the hotspot frame.
    EXPECT_EQ(CompareBitmaps(f->MagnifiedView->Bitmap,
                             ExpectedMagnified(f->ActualSize->Bitmap, f->Zoom(), f->ShowGrid->Checked(), hot.X, hot.Y)),
              "");
  }

  // Declared before the session, and so destroyed after it.
  TEditorEnvironment env;
  std::string path;
  std::vector<uint8_t> original;
  std::unique_ptr<TEditorSession> session;
  // Taken from the session, which must outlive every use of it.
  TForm1* f = nullptr;
};

// Undo and Redo are enabled only with a step to take back or to do again;
// a pasted picture floating counts as one to undo.
TEST_F(UndoRedo, ItemsAreEnabledOnlyWithAStep) {
  const auto stroke = [&] { Stroke({1, 1}, {8, 4}); };
  // Code and Shift are captured by value because the returned function runs later, when the
  // parameters of this call are gone.
  const auto key = [&](uint16_t Code, TShiftState Shift) { return [&, Code, Shift] { EXPECT_TRUE(Key(Code, Shift)); }; };
  const auto paste = [&] {
    TPicture picture(2, 2);
    for (TRgba& pixel : picture.Pixels) pixel = TRgba{0, 0, 255, 255};
    session->Backend.ClipboardStore.SetPng(EncodePng(picture));
    EXPECT_TRUE(Key('V', ssCtrl));
  };
  struct TStep {
    const char* Name;
    std::function<void()> Act;
    bool Undo;
    bool Redo;
  };
  // The rows run in order, each from the state the one before left. While the paste floats, Redo
  // is off although a stroke was undone before it. Putting the paste down replaces that stroke in
  // the history, so a single undo then leaves nothing to undo. Moving to another entry keeps the
  // redo step, as the history is shared by all entries.
  const std::vector<TStep> steps = {
      {"opened", [] {}, false, false},
      {"painted", stroke, true, false},
      {"undone", key('Z', ssCtrl), false, true},
      {"redone", key('Y', ssCtrl), true, false},
      {"undone again", key('Z', ssCtrl), false, true},
      {"pasted, floating", paste, true, false},
      {"put down", key(VK_ESCAPE, 0), true, false},
      {"paste undone", key('Z', ssCtrl), false, true},
      {"another entry", key(VK_NEXT, 0), false, true},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    step.Act();
    EXPECT_EQ(f->Menu()->Find("Edit/Undo")->Enabled, step.Undo);
    EXPECT_EQ(f->Menu()->Find("Edit/Redo")->Enabled, step.Redo);
  }
}

TEST_F(UndoRedo, StrokesAcrossEntriesAndZoomsComeBackOnTheirEntry) {
  const std::vector<uint8_t> blank0 = State(0), blank2 = State(2);
  SelectPaletteIndex(9);
  Stroke({1, 1}, {8, 4});
  const std::vector<uint8_t> painted0 = State(0);
  // Without this check, a stroke that painted nothing would let the comparisons after undo pass
  // for no reason.
  ASSERT_NE(painted0, blank0);
  EXPECT_TRUE(Key(VK_NEXT));
  EXPECT_TRUE(Key(VK_NEXT));
  // The window opens at zoom 10, so five steps out give 5.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Key(VK_OEM_MINUS));
  ASSERT_EQ(f->Zoom(), 5);
  SelectPaletteIndex(4);
  Stroke({30, 2}, {3, 29});
  const std::vector<uint8_t> painted2 = State(2);
  ASSERT_NE(painted2, blank2);
  // Goes back to entry 0, so that undoing the last stroke has to bring entry 2 into view by
  // itself.
  EXPECT_TRUE(Key(VK_PRIOR));
  EXPECT_TRUE(Key(VK_PRIOR));
  EXPECT_TRUE(Key(VK_ADD));
  ASSERT_EQ(f->Zoom(), 6);
  EXPECT_EQ(f->History().StepCount(), 2u);

  EXPECT_TRUE(Key('Z', ssCtrl));  // the stroke on entry 2: shown there
  EXPECT_EQ(State(2), blank2);
  EXPECT_EQ(State(0), painted0);
  ExpectShown(2);
  // Undo changes the entry shown but not the zoom: the stroke was made at 5 and the view stays at
  // 6.
  EXPECT_EQ(f->Zoom(), 6);
  EXPECT_TRUE(f->Modified());
  EXPECT_TRUE(Key('Z', ssCtrl));
  EXPECT_EQ(State(0), blank0);
  ExpectShown(0);
  EXPECT_FALSE(f->Modified());
  // Nothing left: Undo is disabled, its key changes nothing.
  EXPECT_FALSE(f->Menu()->Find("Edit/Undo")->Enabled);
  EXPECT_FALSE(Key('Z', ssCtrl));
  ExpectShown(0);

  EXPECT_TRUE(Key('Y', ssCtrl));
  EXPECT_EQ(State(0), painted0);
  ExpectShown(0);
  // Ctrl+Shift+Z redoes, as Ctrl+Y does.
  EXPECT_TRUE(Key('Z', ssCtrl | ssShift));
  EXPECT_EQ(State(2), painted2);
  ExpectShown(2);
  EXPECT_TRUE(f->Modified());
}

TEST_F(UndoRedo, UndoOnTheShownEntryKeepsColourModeAndGrid) {
  SelectPaletteIndex(5);
  session->Click(*f->XorCircle, 8, 8);
  f->ShowGrid->Click();
  Stroke({2, 2}, {2, 9});
  f->Undo();
  EXPECT_EQ(f->SelectedColor(), 5);
  EXPECT_EQ(f->MaskMode(), TPaintMode::Masked);
  EXPECT_FALSE(f->ShowGrid->Checked());
  ExpectShown(0);
}

TEST_F(UndoRedo, HotspotMovesAreStepsWithRulersAndFrame) {
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);  // entry 1, hotspot (5, 7)
  // At zoom 10 the ruler pixel divided by 10 gives the cell: 95 is column 9, and 15 on the other
  // ruler is row 1.
  session->Click(*f->HotXRuler, 95, 3);             // column 9
  session->Click(*f->HotYRuler, 3, 15);             // row 1
  session->Click(*f->HotYRuler, 3, 15);             // the same row: no step
  EXPECT_EQ(f->History().StepCount(), 2u);
  // Leaves the entry, so the undo must return to entry 1 before its hotspot can be shown.
  f->EntryUpDown->ArrowPress(TUDBtnType::btPrev);
  f->Undo();
  ExpectShown(1);
  EXPECT_EQ(f->HotX(), 9);
  EXPECT_EQ(f->HotY(), 7);
  // Copied while the hotspot is at (9, 7), to compare with the ruler once the redos have put it at
  // (9, 1).
  const TBitmap ruler = f->HotYRuler->Surface();
  f->Undo();
  EXPECT_EQ(f->HotX(), 5);
  ExpectShown(1);
  EXPECT_FALSE(f->Modified());
  f->Redo();
  f->Redo();
  EXPECT_EQ(f->Cursors()->GetHotSpot(1).X, 9);
  EXPECT_EQ(f->Cursors()->GetHotSpot(1).Y, 1);
  f->ProcessPaints();
  EXPECT_NE(CompareBitmaps(f->HotYRuler->Surface(), ruler), "");  // the row mark moved
}

TEST_F(UndoRedo, BackToTheSavedStateCloseAsksNothing) {
  SelectPaletteIndex(3);
  // Cells 0 to 4 of row 0 hold indexes 0 to 4, so colour 3 changes all but one of them and the
  // stroke is a step.
  Stroke({0, 0}, {4, 0});
  Stroke({0, 5}, {4, 5});
  f->Undo();
  f->Undo();
  EXPECT_FALSE(f->Modified());
  EXPECT_TRUE(session->Close());
  EXPECT_TRUE(session->Backend.Boxes.empty());
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
}

TEST_F(UndoRedo, CtrlSSavesAllEntriesMarksTheStateAndKeepsTheWindow) {
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  session->Click(*f->XorCircle, 8, 8);
  SelectPaletteIndex(5);
  session->Click(*f->MagnifiedView, 35, 45);  // (3, 4) of entry 1: an XOR pixel
  EXPECT_TRUE(Key('S', ssCtrl));
  EXPECT_FALSE(f->Closed());
  EXPECT_FALSE(f->Modified());
  EXPECT_TRUE(session->Backend.Boxes.empty());
  // The expected file is built from the specification, not from the window. Cell (3, 4) held (3 +
  // 8) mod 16 = 11 and now holds 5 with its mask set; comparing all bytes also shows that the
  // other entries were saved unchanged.
  std::vector<fixtures::EntrySpec> expected = ThreeEntries();
  expected[1].Index = [](int X, int Y) { return X == 3 && Y == 4 ? 5 : (X + 2 * Y) % 16; };
  expected[1].Masked = [](int X, int Y) { return X == 3 && Y == 4; };
  const std::vector<uint8_t> saved = fixtures::BuildCursorFile(expected);
  EXPECT_EQ(fixtures::ReadFileBytes(path), saved);

  // Undone past the save: changed again; redone: the saved state.
  f->Undo();
  EXPECT_TRUE(f->Modified());
  f->Redo();
  EXPECT_FALSE(f->Modified());
  EXPECT_TRUE(session->Close());
  EXPECT_TRUE(session->Backend.Boxes.empty());
  EXPECT_EQ(fixtures::ReadFileBytes(path), saved);
}

TEST_F(UndoRedo, FailingCtrlSShowsTheErrorAndKeepsTheEdits) {
  SelectPaletteIndex(3);
  Stroke({0, 0}, {4, 0});
  const int fd = ::open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // A flock lock belongs to the open file description, so this one conflicts with another opening
  // of the file even within the same process. It must be held until the save has been tried.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // The key counts as taken even though the save fails; the failure shows in the error list and in
  // Modified staying true.
  EXPECT_TRUE(Key('S', ssCtrl));
  ASSERT_EQ(session->Backend.Errors.size(), 1u);
  EXPECT_EQ(session->Backend.Errors[0], "Ne peut créer le fichier " + path +
                                            "\nthe file is in use by another program: use Save As to save elsewhere");
  EXPECT_TRUE(f->Modified());
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
  ::close(fd);
  f->Undo();  // the edits are still there to undo
  EXPECT_FALSE(f->Modified());
}

TEST_F(UndoRedo, UndoDuringAStrokeEndsItFirst) {
  const std::vector<uint8_t> before = State(0);
  SelectPaletteIndex(3);
  session->Press(*f->MagnifiedView, 15, 15);
  session->Move(*f->MagnifiedView, 95, 15);
  EXPECT_TRUE(f->Modified());
  // The button is still down. Undo first ends the press, which records the cells painted so far as
  // a step, and then takes that step back.
  f->Undo();
  EXPECT_EQ(State(0), before);
  EXPECT_FALSE(f->Drawing());
  session->Move(*f->MagnifiedView, 95, 95);  // the rest of that drag paints nothing
  session->Release(*f->MagnifiedView, 95, 95);
  EXPECT_EQ(State(0), before);
  EXPECT_FALSE(f->Modified());
  // The part painted before the undo was recorded as a step, so it can be redone.
  f->Redo();
  EXPECT_NE(State(0), before);
}

TEST_F(UndoRedo, AFastDragPaintsTheWholeLine) {
  SelectPaletteIndex(9);
  session->Press(*f->MagnifiedView, 5, 5);
  session->Move(*f->MagnifiedView, 305, 205);
  session->Release(*f->MagnifiedView, 305, 205);
  // At zoom 10 the press is in cell (0, 0) and the move ends in cell (30, 20). Every cell of the
  // line between must be painted, though no pointer event fell on them.
  for (const TCell& c : LineCellsWithin({0, 0}, {30, 20}, 32, 32))
    EXPECT_EQ(f->ActualSize->Bitmap.Pixel(c.X, c.Y), FixtureColor(9)) << c.X << "," << c.Y;
  EXPECT_EQ(f->History().StepCount(), 1u);
}

// Presses that change no stored pixel leave the document unchanged.
struct TNoOpCase {
  const char* Name;
  // Zero leaves the colour the window starts with, without a click on the palette.
  int Color;
  // 1 selects the XOR mode; any other value keeps the mode the window starts with.
  int Mode;
  // Points may lie outside the image. At zoom 10 the last column ends at pixel 319, so 325 is
  // already beyond it, while 35, 38 and 31 all fall in column 3.
  std::vector<std::pair<int, int>> Points;  // press, moves, release (view pixels)
};

class NoOpPress : public UndoRedo, public ::testing::WithParamInterface<TNoOpCase> {};

TEST_P(NoOpPress, LeavesTheDocumentUnchanged) {
  const TNoOpCase& c = GetParam();
  if (c.Mode == 1) session->Click(*f->XorCircle, 8, 8);
  if (c.Color != 0) SelectPaletteIndex(c.Color);
  const std::vector<std::pair<int, int>>& p = c.Points;
  // Straight to the handlers, as the captured press delivers them.
  f->MagnifiedViewMouseDown(f->MagnifiedView, TMouseButton::mbLeft, ssLeft, p.front().first, p.front().second);
  // Starts at 1 because the first point is the press; a case with one point has no moves and is
  // released where it was pressed.
  for (size_t i = 1; i < p.size(); ++i) f->MagnifiedViewMouseMove(f->MagnifiedView, ssLeft, p[i].first, p[i].second);
  f->MagnifiedViewMouseUp(f->MagnifiedView, TMouseButton::mbLeft, 0, p.back().first, p.back().second);
  EXPECT_FALSE(f->Modified());
  EXPECT_EQ(f->History().StepCount(), 0u);
  EXPECT_TRUE(session->Close());
  EXPECT_TRUE(session->Backend.Boxes.empty());
}

// Entry 0 holds index (X + 2 Y) mod 16 everywhere, nothing masked.
INSTANTIATE_TEST_SUITE_P(Editor, NoOpPress,
                         ::testing::Values(TNoOpCase{"SameColourClick", 0, 0, {{5, 5}}},
                                           TNoOpCase{"SameColourDragWithinItsCell", 3, 0, {{35, 5}, {38, 9}, {31, 1}}},
                                           TNoOpCase{"LeftOfTheImage", 5, 0, {{-15, 50}}},
                                           TNoOpCase{"AboveTheImage", 5, 0, {{50, -15}, {90, -25}}},
                                           TNoOpCase{"BeyondTheImage", 5, 1, {{325, 5}, {400, 400}}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(UndoRedo, KeysZoomGridAndEntries) {
  EXPECT_TRUE(Key(VK_OEM_MINUS));
  EXPECT_EQ(f->Zoom(), 9);
  EXPECT_TRUE(Key(VK_SUBTRACT));
  EXPECT_EQ(f->Zoom(), 8);
  EXPECT_TRUE(Key(VK_OEM_PLUS, ssShift));  // "+" typed with Shift
  EXPECT_TRUE(Key(VK_OEM_PLUS));           // "="
  EXPECT_TRUE(Key(VK_ADD));                // at the largest zoom: stays
  EXPECT_EQ(f->Zoom(), 10);
  EXPECT_TRUE(Key('G'));
  EXPECT_FALSE(f->ShowGrid->Checked());
  EXPECT_TRUE(Key('G', ssShift));
  EXPECT_TRUE(f->ShowGrid->Checked());
  EXPECT_TRUE(Key(VK_PRIOR));  // at the first entry: stays
  EXPECT_EQ(f->Index(), 0);
  // One press more than there are entries to go to: from entry 0 the third stays on entry 2 and is
  // still taken.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Key(VK_NEXT));
  ExpectShown(2);
  EXPECT_TRUE(Key(VK_PRIOR));
  ExpectShown(1);
  // Keys the window has no use for go on.
  EXPECT_FALSE(Key('X'));
  // Shift is allowed with G, but Alt or Ctrl makes it another key, which the form leaves alone.
  EXPECT_FALSE(Key('G', ssAlt));
  EXPECT_FALSE(Key('G', ssCtrl));
  EXPECT_FALSE(Key(VK_OEM_PLUS, ssCtrl));
  EXPECT_FALSE(f->Modified());
  // The hints name the keys.
  EXPECT_NE(f->ZoomOutButton->Hint.find("(-)"), std::string::npos);
  EXPECT_NE(f->ZoomInButton->Hint.find("(+)"), std::string::npos);
  EXPECT_NE(f->ShowGrid->Hint.find("(G)"), std::string::npos);
  EXPECT_NE(f->EntryUpDown->Hint.find("Page Up / Page Down"), std::string::npos);
  for (const char* key : {"Ctrl+Z", "Ctrl+Y", "Ctrl+S", "Ctrl+W"})
    EXPECT_NE(f->EntryCounter->Hint.find(key), std::string::npos) << key;
}

TEST_F(UndoRedo, CtrlWAndCtrlQCloseThroughTheQuestion) {
  SelectPaletteIndex(3);
  Stroke({0, 0}, {4, 0});
  // Cancel must keep the window open with its edit; the answer No, given next, closes it and
  // leaves the file as it was.
  session->Backend.Answers = {IDCANCEL};
  EXPECT_TRUE(Key('W', ssCtrl));
  EXPECT_FALSE(f->Closed());
  ASSERT_EQ(session->Backend.Boxes.size(), 1u);
  EXPECT_EQ(session->Backend.Boxes[0].Text, "Save change in " + path + " ?");
  session->Backend.Answers = {IDNO};
  EXPECT_TRUE(Key('Q', ssCtrl));
  EXPECT_TRUE(f->Closed());
  EXPECT_EQ(fixtures::ReadFileBytes(path), original);
  // The stroke was never undone, so only the closed form explains the refusal.
  EXPECT_FALSE(Key('Z', ssCtrl));  // a closed form takes no key
}

TEST_F(UndoRedo, ManyStepsStayProportionalToWhatChanged) {
  SelectPaletteIndex(3);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) Stroke({x, y}, {x, y});
  // Every cell but those holding colour 3 already: (X + 2 Y) mod 16 = 3.
  EXPECT_EQ(f->History().StepCount(), 1024u - 64u);
  // For 960 steps the bound is 192,000 bytes. Keeping the whole entry before and after each step
  // would break it: 32 x 32 cells at 4 bits are 512 bytes, so 1,024 a step.
  EXPECT_LT(f->History().MemoryBytes(), f->History().StepCount() * 200u);
}

}  // namespace
}  // namespace tandor::testing
