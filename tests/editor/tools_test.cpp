// The window's drawing tools, wired to the document's operations: keys and
// buttons select them, each press to release is one undo step (a shape's
// preview is no step until the release), the colour rules through the
// window, the colour dialog, the palette grid, the selection with the
// clipboard's image/png, and the Image menu's transforms.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/formats/png_codec.h"
#include "editor/tools.h"
#include "platform/keys.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/tool_cells.h"
#include "tests/editor/view_expectations.h"
#include "tests/fixtures/allocation_meter.h"
#include "tests/fixtures/png_fixtures.h"

namespace tandor::testing {
namespace {

using TFormAnswer = THeadlessBackend::TFormAnswer;

constexpr TRgba Red{255, 0, 0, 255};
constexpr TRgba Clear{0, 0, 0, 0};

class Tools : public ::testing::Test {
protected:
  // A new Side x Side cursor of Bits bits, all transparent.
  void Start(int Bits = 32, int Side = 8) {
    env.RegisterCurFiles();
    path = env.Folder().File("new.cur");
    session = std::make_unique<TEditorSession>(
        env, std::vector<std::string>{"--new", path, "--size", std::to_string(Side), "--bits", std::to_string(Bits)});
    f = session->Form;
    ASSERT_TRUE(session->Backend.Errors.empty());
  }
  const TCursorEntry& Entry() { return f->Cursors()->GetEntry(f->Index()); }
  int Mid(int Cell) { return Cell * f->Zoom() + f->Zoom() / 2; }
  void Press(int X, int Y) { session->Press(*f->MagnifiedView, Mid(X), Mid(Y)); }
  void Move(int X, int Y) { session->Move(*f->MagnifiedView, Mid(X), Mid(Y)); }
  void Release(int X, int Y) { session->Release(*f->MagnifiedView, Mid(X), Mid(Y)); }
  void Key(uint16_t Key, TShiftState Shift = 0) { ASSERT_TRUE(f->KeyDown(Key, Shift)) << Key; }
  // The cells whose pixel is Color.
  TCells CellsOf(TRgba Color) {
    TCells cells;
    for (int y = 0; y < Entry().Height(); ++y)
      for (int x = 0; x < Entry().Width(); ++x)
        if (Entry().PixelAt(x, y) == Color) cells.insert({x, y});
    return cells;
  }
  // Every pixel of the entry is transparent.
  bool Blank() { return CellsOf(Clear).size() == static_cast<size_t>(Entry().Width() * Entry().Height()); }
  bool CanUndo() { return f->History().CanUndo(); }

  TEditorEnvironment env;
  std::string path;
  std::unique_ptr<TEditorSession> session;
  TForm1* f = nullptr;
};

TEST_F(Tools, KeysAndButtonsSelectToolsShownInHintsAndMenu) {
  Start();
  for (const TToolInfo& info : ToolInfos()) {
    SCOPED_TRACE(info.Caption);
    Key(static_cast<uint16_t>(info.Key));
    EXPECT_STREQ(f->Tools().Tool().Caption, info.Caption);
    const TMenuItem* item = f->Menu()->Find(std::string("Tools/") + info.Caption);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->Checked);
    EXPECT_EQ(item->Label(), std::string(info.Caption) + "\t" + info.Key);
    const TControl* button = f->FindControl(std::string("Tool") + info.Caption);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->Hint.find(std::string("(") + info.Key + ")"), std::string::npos) << button->Hint;
  }
  // A press on a button selects its tool too.
  session->Click(*f->FindControl("ToolFill"), 5, 5);
  EXPECT_STREQ(f->Tools().Tool().Caption, "Fill");
}

struct TToolCase {
  const char* Name;
  char Key;
  TShiftState Shift;
  std::vector<std::pair<int, int>> Path;  // press, moves, release (where the last move was)
  TCells Painted;                         // in red, all else transparent
};

class ToolTable : public Tools, public ::testing::WithParamInterface<TToolCase> {};

// Each tool on a blank 8 x 8 entry: the pixels it paints, one undo step
// from press to release, and undo gives the blank entry back.
TEST_P(ToolTable, PaintsOneStepUndone) {
  Start();
  const TToolCase& c = GetParam();
  f->Tools().SetColor(Red);
  Key(static_cast<uint16_t>(c.Key));
  const auto& path = c.Path;
  session->Press(*f->MagnifiedView, Mid(path.front().first), Mid(path.front().second), TMouseButton::mbLeft);
  for (size_t i = 1; i + 1 < path.size(); ++i)
    f->MouseMove(f->MagnifiedView->Left() + Mid(path[i].first), f->MagnifiedView->Top() + Mid(path[i].second), c.Shift);
  f->MouseUp(f->MagnifiedView->Left() + Mid(path.back().first), f->MagnifiedView->Top() + Mid(path.back().second),
             TMouseButton::mbLeft, c.Shift);
  EXPECT_EQ(CellsOf(Red), c.Painted);
  EXPECT_EQ(CellsOf(Red).size() + CellsOf(Clear).size(), 64u);
  // The magnified view shows each painted cell.
  for (const auto& [x, y] : c.Painted)
    EXPECT_EQ(f->MagnifiedView->Bitmap.Pixel(Mid(x), Mid(y)), (TColor{255, 0, 0})) << x << "," << y;
  ASSERT_TRUE(CanUndo());
  Key('Z', ssCtrl);
  EXPECT_TRUE(Blank());
  EXPECT_FALSE(CanUndo());
}

INSTANTIATE_TEST_SUITE_P(
    Editor, ToolTable,
    ::testing::Values(TToolCase{"Pencil",
                                'B',
                                0,
                                {{1, 1}, {3, 1}, {3, 2}, {3, 2}},
                                [] {
                                  auto c = Row(1, 1, 3);
                                  c.insert({3, 2});
                                  return c;
                                }()},
                      TToolCase{"Fill", 'F', 0, {{4, 4}, {4, 4}}, Box(0, 0, 7, 7, true)},
                      TToolCase{"Line", 'L', 0, {{0, 0}, {5, 5}, {3, 3}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
                      TToolCase{"Rectangle", 'R', 0, {{1, 1}, {6, 6}, {4, 3}}, Box(1, 1, 4, 3, false)},
                      TToolCase{"FilledRectangle", 'R', ssShift, {{1, 1}, {4, 3}}, Box(1, 1, 4, 3, true)},
                      TToolCase{"EllipseOfTwoByTwo", 'O', 0, {{2, 2}, {3, 3}}, Box(2, 2, 3, 3, true)},
                      TToolCase{"EllipseOfOneRow", 'O', ssShift, {{1, 5}, {6, 5}}, Row(5, 1, 6)}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A shape is a preview until the release: the entry shows it, no step is
// recorded, and each move draws it anew from the pixels of the press.
// The strip, however many rows of tools the table gives it, lies above the
// status line in the window and in the smallest the window may be made.
TEST_F(Tools, StripFitsTheSmallestWindow) {
  Start();
  std::vector<const TControl*> strip = {f->FindControl("CurrentColor"), f->FindControl("PaletteGrid")};
  for (const TToolInfo& info : ToolInfos()) strip.push_back(f->FindControl(std::string("Tool") + info.Caption));
  const TForm& form = *f;
  for (const TControl* control : strip) {
    ASSERT_NE(control, nullptr);
    SCOPED_TRACE(control->Name());
    EXPECT_LE(control->Top() + control->Height(), f->ClientHeight - TForm1::StatusLineHeight);
    EXPECT_LE(control->Top() + control->Height(), form.MinClientHeight - TForm1::StatusLineHeight);
  }
}

TEST_F(Tools, ShapePreviewIsNoStepUntilTheRelease) {
  Start();
  f->Tools().SetColor(Red);
  Key('R');
  Press(0, 0);
  Move(6, 6);
  EXPECT_EQ(CellsOf(Red), Box(0, 0, 6, 6, false));
  EXPECT_FALSE(CanUndo());
  Move(2, 2);
  EXPECT_EQ(CellsOf(Red), Box(0, 0, 2, 2, false));
  EXPECT_EQ(f->MagnifiedView->Bitmap.Pixel(Mid(6), Mid(6)), f->MagnifiedView->Bitmap.Pixel(Mid(7), Mid(7)));
  EXPECT_FALSE(CanUndo());
  Release(2, 2);
  EXPECT_TRUE(CanUndo());
  Key('Z', ssCtrl);
  EXPECT_TRUE(Blank());
}

TEST_F(Tools, EraserAndAlphaZeroErase) {
  Start();
  f->Tools().SetColor(Red);
  Key('F');
  Press(0, 0);
  Release(0, 0);
  Key('E');
  Press(1, 1);
  Move(3, 1);
  Release(3, 1);
  EXPECT_EQ(CellsOf(Clear), Row(1, 1, 3));
  // Alpha 0 with the pencil erases too.
  f->Tools().SetColor(TRgba{10, 20, 30, 0});
  Key('B');
  Press(5, 5);
  Release(5, 5);
  auto cleared = Row(1, 1, 3);
  cleared.insert({5, 5});
  EXPECT_EQ(CellsOf(Clear), cleared);
}

struct TColorRuleCase {
  const char* Name;
  int Bits;
  TRgba Painted;
  TRgba Stored;
};

class ColorRules : public Tools, public ::testing::WithParamInterface<TColorRuleCase> {};

// Painting an RGBA colour through the window: palette entries take the
// nearest palette colour, opaque; 32-bit entries the exact RGBA; alpha 0
// erases. The line tool and the fill paint as the pencil does.
TEST_P(ColorRules, PencilLineAndFillPaintByTheEntrysRules) {
  Start(GetParam().Bits);
  f->Tools().SetColor(GetParam().Painted);
  EXPECT_FALSE(f->Tools().FromPalette());
  for (char key : {'B', 'L', 'F'}) {
    SCOPED_TRACE(key);
    Key(static_cast<uint16_t>(key));
    Press(2, 2);
    Release(2, 2);
    EXPECT_EQ(Entry().PixelAt(2, 2), GetParam().Stored);
    // Erasing the blank entry is no step: Undo is disabled then.
    if (CanUndo()) Key('Z', ssCtrl);
  }
}

INSTANTIATE_TEST_SUITE_P(Editor, ColorRules,
                         ::testing::Values(TColorRuleCase{"FourBitsNearest", 4, {200, 10, 10, 128}, {255, 0, 0, 255}},
                                           TColorRuleCase{"OneBitNearest", 1, {90, 90, 90, 255}, {0, 0, 0, 255}},
                                           TColorRuleCase{
                                               "ThirtyTwoBitsExact", 32, {200, 10, 10, 128}, {200, 10, 10, 128}},
                                           TColorRuleCase{"AlphaZeroErases", 32, {200, 10, 10, 0}, {0, 0, 0, 0}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Tools, EyedropperTakesRgbaOrThePaletteIndex) {
  Start(32);
  const TRgba half{10, 200, 30, 128};
  f->Tools().SetColor(half);
  Press(3, 3);
  Release(3, 3);
  f->Tools().SetColor(Red);
  Key('I');
  Press(3, 3);
  Release(3, 3);
  EXPECT_EQ(f->Tools().Color(), half);
  EXPECT_FALSE(CanUndo() && f->History().CanRedo());
  // The status line shows the pixel's RGBA under the pointer.
  Move(3, 3);
  EXPECT_NE(f->StatusLine->Caption().find("3, 3  #0AC81E80"), std::string::npos) << f->StatusLine->Caption();

  Start(4);
  session->Click(*f->Palette, 8, 16 * 4 + 8);  // palette index 8
  Press(1, 1);
  Release(1, 1);
  session->Click(*f->Palette, 8, 8);
  Key('I');
  Press(1, 1);
  Release(1, 1);
  EXPECT_TRUE(f->Tools().FromPalette());
  EXPECT_EQ(f->SelectedColor(), 8);
}

// The colour dialog: the hex field first, then red, green, blue, alpha,
// hue, saturation, value; Escape (a cancel) keeps the colour.
TEST_F(Tools, ColourDialogTakesHexOrChannels) {
  Start();
  auto& backend = session->Backend;
  backend.FormAnswers = {
      TFormAnswer::Fill({"#11223380"}), TFormAnswer::Cancel(), TFormAnswer::Fill({"", "1", "2", "3", "4"}),
      TFormAnswer::Fill({"", "", "", "", "255", "120", "100", "100"}), TFormAnswer::Fill({"#12345"})};
  Key('C');
  ASSERT_EQ(backend.FormDialogs.size(), 1u);
  EXPECT_EQ(backend.FormDialogs[0].Caption, "Colour");
  EXPECT_EQ(backend.FormDialogs[0].Fields[0].Kind, TDialogField::TKind::Text);
  EXPECT_EQ(f->Tools().Color(), (TRgba{0x11, 0x22, 0x33, 0x80}));
  Key('C');
  EXPECT_EQ(f->Tools().Color(), (TRgba{0x11, 0x22, 0x33, 0x80}));
  Key('C');
  EXPECT_EQ(f->Tools().Color(), (TRgba{1, 2, 3, 4}));
  Key('C');
  EXPECT_EQ(f->Tools().Color(), (TRgba{0, 255, 0, 255}));
  Key('C');
  ASSERT_EQ(backend.Errors.size(), 1u);
  EXPECT_NE(backend.Errors[0].find("#12345"), std::string::npos);
  EXPECT_EQ(f->Tools().Color(), (TRgba{0, 255, 0, 255}));
  // The swatch shows the colour over the checkerboard.
  const TControl* swatch = f->FindControl("CurrentColor");
  ASSERT_NE(swatch, nullptr);
  EXPECT_EQ(static_cast<const TImage*>(swatch)->Bitmap.Pixel(10, 10), (TColor{0, 255, 0}));
  EXPECT_EQ(HexText(TRgba{0xAB, 0, 0xFF, 0x01}), "#AB00FF01");
}

// The palette grid shows all 256 colours of an 8-bit entry; a click picks
// one, a double click edits it as one step.
TEST_F(Tools, PaletteGridPicksAndEditsAnyOfTheColours) {
  Start(8);
  auto* grid = static_cast<TImage*>(f->FindControl("PaletteGrid"));
  ASSERT_NE(grid, nullptr);
  const int index = 200, x = (index % PaletteGridColumns) * PaletteGridCell + 3,
            y = (index / PaletteGridColumns) * PaletteGridCell + 3;
  EXPECT_EQ(grid->Bitmap.Pixel(x, y), Entry().PaletteColor(index));
  session->Click(*grid, x, y);
  EXPECT_EQ(f->SelectedColor(), index);
  EXPECT_TRUE(f->Tools().FromPalette());
  const TColor before = Entry().PaletteColor(index);
  session->Backend.FormAnswers = {TFormAnswer::Fill({"#102030FF"})};
  f->MouseDown(grid->Left() + x, grid->Top() + y, TMouseButton::mbLeft, ssDouble);
  f->MouseUp(grid->Left() + x, grid->Top() + y, TMouseButton::mbLeft, 0);
  EXPECT_EQ(Entry().PaletteColor(index), (TColor{0x10, 0x20, 0x30}));
  EXPECT_EQ(grid->Bitmap.Pixel(x, y), (TColor{0x10, 0x20, 0x30}));
  Key('Z', ssCtrl);
  EXPECT_EQ(Entry().PaletteColor(index), before);
  EXPECT_FALSE(CanUndo());
}

TEST_F(Tools, SelectionMovesDeletesAndCopiesAsPng) {
  Start();
  f->Tools().SetColor(Red);
  Key('R');
  Press(1, 1);
  Release(2, 2);
  EXPECT_FALSE(f->Menu()->Find("Edit/Copy")->Enabled);
  Key('M');
  Press(1, 1);
  Move(2, 2);
  Release(2, 2);
  EXPECT_TRUE(f->Tools().Selection() == (TArea{1, 1, 2, 2}));
  EXPECT_TRUE(f->Menu()->Find("Edit/Copy")->Enabled);
  // Copy: the clipboard holds the selection as image/png.
  Key('C', ssCtrl);
  const std::vector<uint8_t> png = session->Backend.ClipboardStore.GetPng();
  ASSERT_FALSE(png.empty());
  const TPicture copied = DecodePng(png.data(), png.size(), 256, 1);
  ASSERT_EQ(copied.Width, 2);
  ASSERT_EQ(copied.Height, 2);
  for (const TRgba& pixel : copied.Pixels) EXPECT_EQ(pixel, Red);
  // A drag inside moves it: one step.
  Press(1, 1);
  Move(3, 2);
  EXPECT_EQ(CellsOf(Red), Box(3, 2, 4, 3, true));
  Release(4, 3);
  EXPECT_EQ(CellsOf(Red), Box(4, 3, 5, 4, true));
  EXPECT_TRUE(f->Tools().Selection() == (TArea{4, 3, 2, 2}));
  Key('Z', ssCtrl);
  EXPECT_EQ(CellsOf(Red), Box(1, 1, 2, 2, true));
  // Delete clears it; Escape drops the selection.
  Key('A', ssCtrl);
  Key(VK_DELETE);
  EXPECT_TRUE(Blank());
  Key(VK_ESCAPE);
  EXPECT_TRUE(f->Tools().Selection().Empty());
  EXPECT_FALSE(f->Menu()->Find("Edit/Cut")->Enabled);
}

// The selection's frame, gone when the selection is dropped, moved or a
// paste put down, leaves the magnified view as drawn anew: cells, grid
// lines and the hotspot frame.
class SelectionFrame;
struct TFrameCase {
  const char* Name;
  std::function<void(SelectionFrame&)> Act;
};

class SelectionFrame : public Tools, public ::testing::WithParamInterface<TFrameCase> {
public:
  using Tools::Key;
  using Tools::Move;
  using Tools::Press;
  using Tools::Release;
  using Tools::session;
  void Select(int X1, int Y1, int X2, int Y2) {
    Key('M');
    Press(X1, Y1);
    Move(X2, Y2);
    Release(X2, Y2);
  }
};

TEST_P(SelectionFrame, LeavesTheViewAsRedrawn) {
  Start(32, 32);
  f->Tools().SetColor(Red);
  Press(4, 4);
  Release(4, 4);
  GetParam().Act(*this);
  EXPECT_TRUE(f->Tools().Selection().Empty());
  EXPECT_EQ(CompareBitmaps(f->MagnifiedView->Bitmap, ExpectedMagnified(f->ActualSize->Bitmap, f->Zoom(), true, 0, 0)),
            "");
}

INSTANTIATE_TEST_SUITE_P(
    Editor, SelectionFrame,
    ::testing::Values(TFrameCase{"Dropped",
                                 [](SelectionFrame& T) {
                                   T.Select(2, 2, 6, 5);
                                   T.Key(VK_ESCAPE);
                                 }},
                      TFrameCase{"MovedAndPutDown",
                                 [](SelectionFrame& T) {
                                   T.Select(2, 2, 6, 5);
                                   T.Press(4, 4);
                                   T.Move(9, 8);
                                   T.Release(9, 8);
                                   T.Key(VK_ESCAPE);
                                 }},
                      TFrameCase{"PastePutDown",
                                 [](SelectionFrame& T) {
                                   TPicture picture(4, 3);
                                   for (TRgba& pixel : picture.Pixels) pixel = TRgba{0, 0, 255, 255};
                                   T.session->Backend.ClipboardStore.SetPng(EncodePng(picture));
                                   T.Key('V', ssCtrl);
                                   T.Press(1, 1);
                                   T.Move(3, 6);
                                   T.Release(3, 6);
                                   T.Key(VK_ESCAPE);
                                 }}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A picture larger than the entry floats whole: it is moved with the
// selection tool, cut only where it lies when put down (one step).
TEST_F(Tools, PasteFloatsAndIsCutWhenPutDown) {
  Start();
  TPicture picture(12, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      picture.At(x, y) = TRgba{static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 20), 7, 255};
  session->Backend.ClipboardStore.SetPng(EncodePng(picture));
  Key('V', ssCtrl);
  EXPECT_TRUE(f->Tools().Floating());
  EXPECT_STREQ(f->Tools().Tool().Caption, "Select");
  EXPECT_FALSE(CanUndo());
  EXPECT_EQ(Entry().PixelAt(7, 7), picture.At(7, 7));
  // Dragged 3 left and 2 up: pixels beyond the entry's edge come in.
  Press(5, 5);
  Move(2, 3);
  Release(2, 3);
  EXPECT_EQ(Entry().PixelAt(0, 0), picture.At(3, 2));
  EXPECT_EQ(Entry().PixelAt(7, 7), picture.At(10, 9));
  EXPECT_FALSE(CanUndo());
  Key(VK_ESCAPE);
  EXPECT_FALSE(f->Tools().Floating());
  ASSERT_TRUE(CanUndo());
  Key('Z', ssCtrl);
  EXPECT_TRUE(Blank());
  // A clipboard without a picture is an error shown, not a change.
  session->Backend.ClipboardStore.SetPng({});
  Key('V', ssCtrl);
  EXPECT_EQ(session->Backend.Errors.size(), 1u);
  EXPECT_TRUE(Blank());
}

// 144 bytes whose tEXt chunk claims 1.9 GB, offered by another program: an
// error box, and nothing near that allocated for it.
TEST_F(Tools, PasteOfAPngClaimingAHugeChunkAllocatesLittle) {
  if (!fixtures::TAllocationMeter::CanCount()) GTEST_SKIP() << "allocations are counted in sanitizer builds";
  constexpr uint32_t HugeTextClaim = 0x74000025;
  constexpr size_t ClaimingPngSize = 144;
  constexpr size_t SmallPeakBytes = size_t{1} << 20;
  Start();
  session->Backend.ClipboardStore.SetPng(fixtures::PngClaimingMissingText(HugeTextClaim, ClaimingPngSize));
  const size_t peak = fixtures::TAllocationMeter::PeakOf([&] { Key('V', ssCtrl); });
  EXPECT_LT(peak, SmallPeakBytes);
  EXPECT_FALSE(f->Tools().Floating());
  ASSERT_EQ(session->Backend.Errors.size(), 1u);
  EXPECT_NE(session->Backend.Errors[0].find("its PNG stream runs past the end"), std::string::npos)
      << session->Backend.Errors[0];
}

TEST_F(Tools, ImageMenuFlipsTurnsAndShiftsOneStepEach) {
  Start();
  f->Tools().SetColor(Red);
  Press(0, 0);
  Release(0, 0);
  const std::vector<std::pair<const char*, std::pair<int, int>>> moves = {{"Image/Flip horizontally", {7, 0}},
                                                                          {"Image/Flip vertically", {7, 7}},
                                                                          {"Image/Rotate 90° left", {7, 0}},
                                                                          {"Image/Rotate 90° right", {7, 7}}};
  for (const auto& [item, cell] : moves) {
    ASSERT_TRUE(f->Menu()->Click(item)) << item;
    EXPECT_EQ(CellsOf(Red), (TCells{cell})) << item;
  }
  // Ctrl with the arrows shifts by one pixel, wrapping around.
  Key(VK_RIGHT, ssCtrl);
  EXPECT_EQ(CellsOf(Red), (TCells{{0, 7}}));
  Key(VK_DOWN, ssCtrl);
  EXPECT_EQ(CellsOf(Red), (TCells{{0, 0}}));
  Key(VK_LEFT, ssCtrl);
  Key(VK_UP, ssCtrl);
  EXPECT_EQ(CellsOf(Red), (TCells{{7, 7}}));
  for (int i = 0; i < 8; ++i) Key('Z', ssCtrl);
  EXPECT_EQ(CellsOf(Red), (TCells{{0, 0}}));
}

}  // namespace
}  // namespace tandor::testing
