// Painting on the magnified view in both modes, the mode circles and the
// palette presses.
#include <gtest/gtest.h>

#include "render/display_colors.h"
#include "render/draw_entry.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/view_expectations.h"
#include "document/formats/bmp_image.h"
#include "document/standard_colors.h"
#include "editor/tools.h"

namespace tandor::testing {
namespace {

// Mask bit and colour index stored for pixel (X, Y) of an entry.
int StoredMask(const TCursorEntry& Entry, int X, int Y) {
  const int p = (31 - Y) * 32 + X;
  return (TBmpImage::Of(Entry.Image()).AndBits()[static_cast<size_t>(p / 8)] >> (7 - p % 8)) & 1;
}

int StoredIndex(const TCursorEntry& Entry, int X, int Y) {
  const int bits = TBmpImage::Of(Entry.Image()).BitmapHeader().biBitCount;
  const int q = ((31 - Y) * 32 + X) * bits;
  return (TBmpImage::Of(Entry.Image()).XorBits()[static_cast<size_t>(q / 8)] >> (8 - bits - q % 8)) & ((1 << bits) - 1);
}

class Painting : public ::testing::Test {
protected:
  void Start(std::vector<fixtures::EntrySpec> Entries) {
    env.RegisterCurFiles();
    path = WriteCursor(env.Folder(), "paint.cur", Entries);
    session = std::make_unique<TEditorSession>(env, std::vector<std::string>{path});
    f = session->Form;
    ASSERT_TRUE(session->Backend.Errors.empty());
  }
  const TCursorEntry& Entry() { return f->Cursors()->GetEntry(f->Index()); }
  // Drawing the entry anew gives exactly what painting put in ActualSize.
  void ExpectRedrawEqualsImage1() {
    TBitmap redraw(32, 32);
    DrawEntry(*f->Cursors(), f->Index(), redraw.Canvas());
    EXPECT_EQ(CompareBitmaps(f->ActualSize->Bitmap, redraw), "");
  }
  void SelectPaletteIndex(int Index) {
    session->Click(*f->Palette, 16 * (Index % 2) + 8, 16 * (Index / 2) + 8);
    ASSERT_EQ(f->SelectedColor(), Index);
  }

  TEditorEnvironment env;
  std::string path;
  std::unique_ptr<TEditorSession> session;
  TForm1* f = nullptr;
};

struct TPaintCase {
  const char* Name;
  uint16_t BitCount;
  int Mode;
  int Color;
  TMouseButton Button;
};

class PaintOneCell : public Painting, public ::testing::WithParamInterface<TPaintCase> {};

TEST_P(PaintOneCell, GoesToImage1TheCellAndTheEntry) {
  const TPaintCase& c = GetParam();
  fixtures::EntrySpec spec;
  spec.BitCount = c.BitCount;
  spec.Index = [](int, int) { return 1; };  // every pixel differs from what is painted
  spec.Masked = [](int X, int) { return X == 3; };
  Start({spec});
  session->Click(c.Mode == 0 ? static_cast<const TControl&>(*f->TransparentCircle) : *f->XorCircle, 8, 8);
  ASSERT_EQ(static_cast<int>(f->MaskMode()), c.Mode);
  EXPECT_EQ(f->TransparentCircle->Pen.Color, c.Mode == 0 ? clWhite : clBlack);
  EXPECT_EQ(f->XorCircle->Pen.Color, c.Mode == 1 ? clWhite : clBlack);
  if (c.Color != 0) SelectPaletteIndex(c.Color);

  const TBitmap before = f->MagnifiedView->Bitmap;
  session->Press(*f->MagnifiedView, 10 * 3 + 4, 10 * 4 + 9, c.Button);  // cell (3, 4)
  EXPECT_TRUE(f->Drawing());
  session->Release(*f->MagnifiedView, 10 * 3 + 4, 10 * 4 + 9, c.Button);
  EXPECT_FALSE(f->Drawing());
  EXPECT_TRUE(f->Modified());

  const TColor expected = c.Mode == 1 ? (c.Color == 0 ? TransparentColor : InvertColor) : FixtureColor(c.Color);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(3, 4), expected);
  // The cell except its first column and row; nothing else changed.
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool inside = x >= 31 && x <= 39 && y >= 41 && y <= 49;
      ASSERT_EQ(f->MagnifiedView->Bitmap.Pixel(x, y), inside ? expected : before.Pixel(x, y)) << x << "," << y;
    }
  EXPECT_EQ(StoredMask(Entry(), 3, 4), c.Mode);
  EXPECT_EQ(StoredIndex(Entry(), 3, 4), c.Color);
  EXPECT_EQ(StoredMask(Entry(), 3, 5), 1);  // neighbours keep theirs
  EXPECT_EQ(StoredIndex(Entry(), 3, 5), 1);
  EXPECT_EQ(StoredIndex(Entry(), 2, 4), 1);
  ExpectRedrawEqualsImage1();
}

INSTANTIATE_TEST_SUITE_P(Editor, PaintOneCell,
                         ::testing::Values(TPaintCase{"OpaqueColourZero", 4, 0, 0, TMouseButton::mbLeft},
                                           TPaintCase{"OpaqueColourFive", 4, 0, 5, TMouseButton::mbLeft},
                                           TPaintCase{"TransparentPixel", 4, 1, 0, TMouseButton::mbLeft},
                                           TPaintCase{"XorPixel", 4, 1, 5, TMouseButton::mbRight},
                                           TPaintCase{"OneBitOpaque", 1, 0, 0, TMouseButton::mbMiddle},
                                           TPaintCase{"TwoBitXor", 2, 1, 3, TMouseButton::mbLeft},
                                           TPaintCase{"EightBitOpaque", 8, 0, 14, TMouseButton::mbLeft}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Painting, PressesPaintTheirCellAndIgnoreOutside) {
  Start(ThreeEntries());
  SelectPaletteIndex(9);
  const TBitmap before = f->ActualSize->Bitmap;
  // Each a stroke of its own, so that no line joins them; given to the
  // handlers as the captured press delivers them (the form would route a
  // press beside the view to the rulers).
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{15, 15},       // cell (1, 1)
                                                             {325, 15},      // column 32: ignored
                                                             {15, 320},      // row 32: ignored
                                                             {-9, 25},       // less than a cell left: column 0
                                                             {-10, 25},      // a whole cell left: ignored
                                                             {25, -3},       // less than a cell above: row 0
                                                             {319, 319}}) {  // (31, 31)
    f->MagnifiedViewMouseDown(f->MagnifiedView, TMouseButton::mbLeft, ssLeft, x, y);
    f->MagnifiedViewMouseUp(f->MagnifiedView, TMouseButton::mbLeft, 0, x, y);
  }
  session->Move(*f->MagnifiedView, 105, 105);  // after the release: nothing
  const std::vector<std::pair<int, int>> painted = {{1, 1}, {0, 2}, {2, 0}, {31, 31}};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool isPainted = std::find(painted.begin(), painted.end(), std::make_pair(x, y)) != painted.end();
      ASSERT_EQ(f->ActualSize->Bitmap.Pixel(x, y), isPainted ? FixtureColor(9) : before.Pixel(x, y)) << x << "," << y;
    }
  ExpectRedrawEqualsImage1();
  // The grid and the hotspot frame (0, 0) are not painted over.
  EXPECT_EQ(CompareBitmaps(f->MagnifiedView->Bitmap, ExpectedMagnified(f->ActualSize->Bitmap, 10, true, 0, 0)), "");
}

TEST_F(Painting, MovesWithoutAPressPaintNothing) {
  Start(ThreeEntries());
  const TBitmap before = f->ActualSize->Bitmap;
  session->Move(*f->MagnifiedView, 15, 15);
  EXPECT_EQ(CompareBitmaps(f->ActualSize->Bitmap, before), "");
  EXPECT_FALSE(f->Modified());
}

TEST_F(Painting, ZoomOnePaintsImage1AndTheEntryOnly) {
  Start(ThreeEntries());
  for (int i = 0; i < 9; ++i) f->ZoomOutButton->Click();
  SelectPaletteIndex(7);
  const TBitmap view = f->MagnifiedView->Bitmap;
  session->Click(*f->MagnifiedView, 3, 4);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(3, 4), FixtureColor(7));
  EXPECT_EQ(StoredIndex(Entry(), 3, 4), 7);
  EXPECT_EQ(CompareBitmaps(f->MagnifiedView->Bitmap, view), "");
  SelectPaletteIndex(3);
  const TBitmap image = f->ActualSize->Bitmap;
  session->Press(*f->MagnifiedView, 29, 4);
  session->Move(*f->MagnifiedView, 33, 4);  // the line ends at the image's edge
  session->Release(*f->MagnifiedView, 33, 4);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(28, 4), image.Pixel(28, 4));
  for (int x = 29; x < 32; ++x) EXPECT_EQ(f->ActualSize->Bitmap.Pixel(x, 4), FixtureColor(3)) << x;
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(31, 5), image.Pixel(31, 5));
}

// A press on the classic palette makes its colour the one that paints,
// also after a straight colour was chosen (the colour dialog, the
// eyedropper on a 32-bit pixel).
TEST_F(Painting, PalettePressPaintsItsColourAfterAStraightOne) {
  Start(ThreeEntries());
  f->Tools().SetColor(TRgba{255, 0, 0, 255});
  SelectPaletteIndex(7);
  session->Click(*f->MagnifiedView, 10 * 3 + 4, 10 * 4 + 4);  // cell (3, 4)
  EXPECT_EQ(StoredIndex(Entry(), 3, 4), 7);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(3, 4), FixtureColor(7));
}

// After a straight colour from the colour dialog or the eyedropper, a
// press on the classic palette makes the colour pressed the one that
// paints, on palette and 32-bit entries.
struct TStraightThenPaletteCase {
  const char* Name;
  uint16_t BitCount;
  bool Eyedropper;  // else the colour dialog
};

class StraightThenPalette : public Painting, public ::testing::WithParamInterface<TStraightThenPaletteCase> {};

TEST_P(StraightThenPalette, PalettePressPaints) {
  const TStraightThenPaletteCase& c = GetParam();
  fixtures::EntrySpec spec;
  spec.BitCount = c.BitCount;
  Start({spec});
  constexpr int Red = 9;  // of the fixture palette and the standard colours
  const TColor red = c.BitCount == 32 ? StandardColor(Red) : FixtureColor(Red);
  if (c.Eyedropper) {
    ASSERT_TRUE(f->KeyDown('I', 0));
    session->Click(*f->MagnifiedView, 10 * 6 + 4, 10 * 6 + 4);  // cell (6, 6)
  } else {
    session->Backend.FormAnswers = {THeadlessBackend::TFormAnswer::Fill({"#00FF00FF"})};
    ASSERT_TRUE(f->KeyDown('C', 0));
  }
  ASSERT_TRUE(session->Backend.Errors.empty());
  ASSERT_TRUE(f->KeyDown('B', 0));
  SelectPaletteIndex(Red);
  session->Click(*f->MagnifiedView, 10 * 3 + 4, 10 * 4 + 4);  // cell (3, 4)
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(3, 4), red);
  EXPECT_EQ(Entry().PixelAt(3, 4), (TRgba{red.R, red.G, red.B, 255}));
  ExpectRedrawEqualsImage1();
}

INSTANTIATE_TEST_SUITE_P(Editor, StraightThenPalette,
                         ::testing::Values(TStraightThenPaletteCase{"DialogOnFourBits", 4, false},
                                           TStraightThenPaletteCase{"DialogOnThirtyTwoBits", 32, false},
                                           TStraightThenPaletteCase{"EyedropperOnFourBits", 4, true},
                                           TStraightThenPaletteCase{"EyedropperOnThirtyTwoBits", 32, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The view after painting equals the view drawn anew from the entry, at
// every zoom with the grid on and off (the grid keeps only its lines).
struct TRedrawCase {
  const char* Name;
  int Zoom;
  bool Grid;
};

class PaintedAsRedrawn : public Painting, public ::testing::WithParamInterface<TRedrawCase> {};

TEST_P(PaintedAsRedrawn, ViewEqualsItsRedraw) {
  Start(ThreeEntries());
  const TRedrawCase& c = GetParam();
  if (!c.Grid) f->ShowGrid->Click();
  f->SetZoom(c.Zoom);
  SelectPaletteIndex(2);
  // A stroke over a row, through the hotspot's neighbours, and one cell.
  session->Press(*f->MagnifiedView, 0, c.Zoom);
  session->Move(*f->MagnifiedView, 6 * c.Zoom, c.Zoom);
  session->Release(*f->MagnifiedView, 6 * c.Zoom, c.Zoom);
  session->Click(*f->MagnifiedView, 4 * c.Zoom + c.Zoom / 2, 4 * c.Zoom + c.Zoom / 2);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(4, 4), FixtureColor(2));
  if (!c.Grid) {
    // The whole cell, its first column and row too.
    EXPECT_EQ(f->MagnifiedView->Bitmap.Pixel(4 * c.Zoom, 4 * c.Zoom), FixtureColor(2));
    EXPECT_EQ(f->MagnifiedView->Bitmap.Pixel(5 * c.Zoom - 1, 5 * c.Zoom - 1), FixtureColor(2));
  }
  const TBitmap shown = session->Screenshot();
  f->ShowGridClick(f->ShowGrid);
  EXPECT_EQ(CompareBitmaps(shown, session->Screenshot()), "");
  EXPECT_EQ(CompareBitmaps(f->MagnifiedView->Bitmap, ExpectedMagnified(f->ActualSize->Bitmap, c.Zoom, c.Grid, 0, 0)), "");
}

INSTANTIATE_TEST_SUITE_P(Editor, PaintedAsRedrawn,
                         ::testing::Values(TRedrawCase{"ZoomOneGridOff", 1, false},
                                           TRedrawCase{"ZoomOneGridOn", 1, true},
                                           TRedrawCase{"ZoomTwoGridOff", 2, false},
                                           TRedrawCase{"ZoomTenGridOff", 10, false},
                                           TRedrawCase{"ZoomThreeGridOn", 3, true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Painting, ModeSurvivesNavigationAndZoom) {
  Start(ThreeEntries());
  session->Click(*f->XorCircle, 8, 8);
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  f->ZoomOutButton->Click();
  EXPECT_EQ(f->MaskMode(), TPaintMode::Masked);
  EXPECT_EQ(f->XorCircle->Pen.Color, clWhite);
  session->Click(*f->TransparentCircle, 8, 8);
  session->Click(*f->TransparentCircle, 8, 8);
  EXPECT_EQ(f->MaskMode(), TPaintMode::Opaque);
  EXPECT_EQ(f->TransparentCircle->Pen.Color, clWhite);
  EXPECT_EQ(f->XorCircle->Pen.Color, clBlack);
  EXPECT_FALSE(f->Modified());
}

struct TPalettePress {
  const char* Name;
  uint16_t BitCount;
  int X, Y;
  int Selected;  // after a press starting from index 0
};

class PalettePress : public Painting, public ::testing::WithParamInterface<TPalettePress> {};

TEST_P(PalettePress, SelectsOnlyExistingColours) {
  fixtures::EntrySpec spec;
  spec.BitCount = GetParam().BitCount;
  Start({spec});
  session->Click(*f->Palette, GetParam().X, GetParam().Y);
  EXPECT_EQ(f->SelectedColor(), GetParam().Selected);
}

INSTANTIATE_TEST_SUITE_P(
    Editor, PalettePress,
    ::testing::Values(TPalettePress{"FirstPixel", 4, 0, 0, 0}, TPalettePress{"SharedBorderGoesRight", 4, 16, 0, 1},
                      TPalettePress{"LastCell", 4, 31, 127, 15}, TPalettePress{"ColumnThirtyTwo", 4, 32, 8, 0},
                      TPalettePress{"RowOneTwentyEight", 4, 8, 128, 0}, TPalettePress{"TwoColoursSecond", 1, 24, 15, 1},
                      TPalettePress{"TwoColoursBelowFirstRow", 1, 24, 16, 0},
                      TPalettePress{"ManyColoursRowEight", 8, 20, 128, 17}),
    [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor::testing
