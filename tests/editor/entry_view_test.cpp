// Zoom, grid, palette, selection frame and navigation.
#include <gtest/gtest.h>

#include "render/display_colors.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/view_expectations.h"

namespace tandor::testing {
namespace {

// Opens a cursor file in an editor session and compares what the window draws with pictures worked
// out apart from it. Start writes the given entries to a file, opens it and sets f; the tests then
// press buttons, palette cells and rulers and read the bitmaps back. ExpectView checks the
// magnified view and Framed the palette's selection frame. Start has to run before either, because
// session and f are empty until then.
class EntryView : public ::testing::Test {
protected:
  // Returns void because ASSERT_TRUE needs that. A failed assertion leaves Start alone; the
  // calling test runs on.
  void Start(const std::vector<fixtures::EntrySpec>& Entries) {
    env.RegisterCurFiles();
    path = WriteCursor(env.Folder(), "view.cur", Entries);
    session = std::make_unique<TEditorSession>(env, std::vector<std::string>{path});
    f = session->Form;
    ASSERT_TRUE(session->Backend.Errors.empty());
  }
  // The expected picture is built from the ActualSize bitmap at the current zoom. This checks
  // magnifying, grid and hotspot frame, but not the entry's own colours, which tests compare on
  // ActualSize.
  void ExpectView(bool Grid, int HotX, int HotY) {
    EXPECT_EQ(CompareBitmaps(f->MagnifiedView->Bitmap, ExpectedMagnified(f->ActualSize->Bitmap, f->Zoom(), Grid, HotX, HotY)), "");
  }
  // True when palette cell Index has a frame of Color on all four sides.
  bool Framed(int Index, TColor Color) {
    const TBitmap& pal = f->Palette->Bitmap;
    // Two cells to a row, 16 pixels apart. Index 5 gives left 16 * 1 = 16 and top 16 * 2 = 32.
    const int left = 16 * (Index % 2);
    const int top = 16 * (Index / 2);
    // Runs to 16 inclusive: a frame is 17 pixels long, and neighbouring cells share the line
    // between them.
    for (int k = 0; k <= 16; ++k) {
      if (pal.Pixel(left + k, top) != Color || pal.Pixel(left + k, top + 16) != Color ||
          pal.Pixel(left, top + k) != Color || pal.Pixel(left + 16, top + k) != Color)
        return false;
    }
    return true;
  }

  // Declared before session, which is built on it, so that it is destroyed after session.
  TEditorEnvironment env;
  std::string path;
  std::unique_ptr<TEditorSession> session;
  // Taken from the session by Start; once session is reset, Start must set it again before use.
  TForm1* f = nullptr;
};

TEST_F(EntryView, ZoomStepsAndBounds) {
  Start(ThreeEntries());
  f->ZoomInButton->Click();  // "+" at 10
  EXPECT_EQ(f->Zoom(), 10);
  // The rulers shrink towards the view. At zoom 9 the column ruler starts at LayoutTop + 7 and is
  // 9 high, so it still ends at LayoutTop + 16, where the view begins; the row ruler runs from 47
  // to 56.
  for (int zoom = 9; zoom >= 1; --zoom) {
    f->ZoomOutButton->Click();
    SCOPED_TRACE(zoom);
    ASSERT_EQ(f->Zoom(), zoom);
    EXPECT_EQ(f->HotXRuler->Left(), 56);
    EXPECT_EQ(f->HotXRuler->Top(), TForm1::LayoutTop + 16 - zoom);
    EXPECT_EQ(f->HotXRuler->Width(), 32 * zoom);
    EXPECT_EQ(f->HotXRuler->Height(), zoom);
    EXPECT_EQ(f->HotYRuler->Left(), 56 - zoom);
    EXPECT_EQ(f->HotYRuler->Top(), TForm1::LayoutTop + 16);
    EXPECT_EQ(f->HotYRuler->Width(), zoom);
    EXPECT_EQ(f->HotYRuler->Height(), 32 * zoom);
    EXPECT_EQ(f->MagnifiedView->Left(), 56);
    EXPECT_EQ(f->MagnifiedView->Top(), TForm1::LayoutTop + 16);
    EXPECT_EQ(f->MagnifiedView->Width(), 32 * zoom);
    EXPECT_EQ(f->MagnifiedView->Height(), 32 * zoom);
    ExpectView(true, 0, 0);
  }
  f->ZoomOutButton->Click();  // "-" at 1
  EXPECT_EQ(f->Zoom(), 1);
  // One press must be enough to leave the lower bound: the press ignored at 1 may not be counted.
  f->ZoomInButton->Click();
  EXPECT_EQ(f->Zoom(), 2);
}

TEST_F(EntryView, ZoomOneGridIsBlackButTheHotspotMark) {
  std::vector<fixtures::EntrySpec> entries(1);
  entries[0].HotSpotX = 5;
  entries[0].HotSpotY = 7;
  Start(entries);
  // Nine presses take the zoom from 10 to 1.
  for (int i = 0; i < 9; ++i) f->ZoomOutButton->Click();
  ASSERT_EQ(f->Zoom(), 1);
  const TBitmap& view = f->MagnifiedView->Bitmap;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // At zoom 1 a cell is one pixel wide. The frame of cell (5, 7) runs from its own lines to
      // those of the next cell, x 5 to 6 and y 7 to 8, which makes four white pixels.
      const bool mark = (x == 5 || x == 6) && (y == 7 || y == 8);
      ASSERT_EQ(view.Pixel(x, y), mark ? clWhite : clBlack) << x << "," << y;
    }
}

TEST_F(EntryView, GridOffShowsPlainCellsAndRulersStillShowTheHotspot) {
  Start(ThreeEntries());
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);  // hotspot (5, 7)
  f->ShowGrid->Click();
  ASSERT_FALSE(f->ShowGrid->Checked());
  ExpectView(false, 5, 7);
  // The rulers are read through their painted surface, so pending painting is carried out before
  // the pixels are looked at.
  session->Form->ProcessPaints();
  EXPECT_EQ(f->HotXRuler->Surface().Pixel(55, 6), clBlack);
  EXPECT_EQ(f->HotYRuler->Surface().Pixel(6, 75), clBlack);
  // Zooming keeps the grid off.
  f->ZoomOutButton->Click();
  ExpectView(false, 5, 7);
  f->ShowGrid->Click();
  ExpectView(true, 5, 7);
}

struct TPaletteCase {
  const char* Name;
  uint16_t BitCount;
  // Rows of two cells, 16 pixels each, plus the closing line: 16 colours give 8 * 16 + 1 = 129.
  int Height;
};

// Joins both bases so that a TEST_P can use Start and Framed together with GetParam.
class PaletteGeometry : public EntryView, public ::testing::WithParamInterface<TPaletteCase> {};

TEST_P(PaletteGeometry, CellsAndSize) {
  fixtures::EntrySpec spec;
  spec.BitCount = GetParam().BitCount;
  Start({spec});
  const TBitmap& pal = f->Palette->Bitmap;
  ASSERT_EQ(pal.Width(), 33);
  ASSERT_EQ(pal.Height(), GetParam().Height);
  const int colors = 1 << GetParam().BitCount;
  for (int i = 0; i < colors; ++i) {
    // Inside of each cell: its colour; border black except cell 0 (white).
    EXPECT_EQ(pal.Pixel(16 * (i % 2) + 1, 16 * (i / 2) + 1), FixtureColor(i)) << i;
    // Offsets 1 and 15 are opposite inner corners of a cell; 0 and 16 are its border lines.
    EXPECT_EQ(pal.Pixel(16 * (i % 2) + 15, 16 * (i / 2) + 15), FixtureColor(i)) << i;
  }
  EXPECT_TRUE(Framed(0, clWhite));
  EXPECT_EQ(pal.Pixel(32, GetParam().Height - 1), clBlack);
  // x = 17 is the first pixel past cell 0's frame. With two colours the last row is also the
  // bottom line of that white frame, which ends at x = 16.
  EXPECT_EQ(pal.Pixel(17, GetParam().Height - 1), clBlack);
  // The control shows the first 129 rows; the screenshot holds them.
  const TBitmap shot = session->Screenshot();
  // (24, 8) is the middle of cell 1 in the bitmap; 8 and LayoutTop + 146 are added for the
  // palette's place in the window.
  EXPECT_EQ(shot.Pixel(8 + 24, TForm1::LayoutTop + 146 + 8), FixtureColor(1));
}

INSTANTIATE_TEST_SUITE_P(Editor, PaletteGeometry,
                         ::testing::Values(TPaletteCase{"TwoColours", 1, 17}, TPaletteCase{"FourColours", 2, 33},
                                           TPaletteCase{"SixteenColours", 4, 129},
                                           TPaletteCase{"TwoHundredFiftySixColours", 8, 2049}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(EntryView, SelectionFrameMovesAndZoomSelectsZero) {
  Start(ThreeEntries());
  session->Click(*f->Palette, 16 + 8, 32 + 8);  // cell 5
  EXPECT_EQ(f->SelectedColor(), 5);
  EXPECT_TRUE(Framed(5, clWhite));
  // Cells 0 and 1 share no line with cell 5, so they must be black all round. Cell 3 or 4 would
  // have one white side here.
  EXPECT_TRUE(Framed(1, clBlack));
  EXPECT_TRUE(Framed(0, clBlack));
  f->ZoomOutButton->Click();
  EXPECT_EQ(f->SelectedColor(), 0);
  EXPECT_TRUE(Framed(0, clWhite));
  EXPECT_TRUE(Framed(5, clBlack));
  // Cell 4 shares a side with cell 5, so this also shows that the old frame was wiped from the
  // shared line.
  EXPECT_TRUE(Framed(4, clBlack));
}

TEST_F(EntryView, NavigationMovesMarksAndResetsThePalette) {
  Start(ThreeEntries());
  session->Click(*f->Palette, 8, 8 + 16 * 3);  // cell 6
  ASSERT_EQ(f->SelectedColor(), 6);
  // A press that moves nowhere must not reset the palette either: colour 6 stays selected.
  f->EntryUpDown->ArrowPress(TUDBtnType::btPrev);  // at 0: nothing
  EXPECT_EQ(f->Index(), 0);
  EXPECT_EQ(f->SelectedColor(), 6);

  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  EXPECT_EQ(f->Index(), 1);
  EXPECT_EQ(f->EntryCounter->Caption(), "2/3");
  EXPECT_EQ(f->HotX(), 5);
  EXPECT_EQ(f->HotY(), 7);
  EXPECT_EQ(f->SelectedColor(), 0);
  EXPECT_TRUE(Framed(0, clWhite));
  EXPECT_TRUE(Framed(6, clBlack));
  ExpectView(true, 5, 7);
  // Rulers: the triangle tips at the middle of column 5 and row 7, and the
  // old mark at 0 is gone.
  session->Form->ProcessPaints();
  EXPECT_EQ(f->HotXRuler->Surface().Pixel(55, 6), clBlack);
  // The tip for column 0 stood at 0 * 10 + 5 = 5.
  EXPECT_EQ(f->HotXRuler->Surface().Pixel(5, 6), clWhite);
  EXPECT_EQ(f->HotXRuler->Surface().Pixel(0, 1), clWhite);
  EXPECT_EQ(f->HotYRuler->Surface().Pixel(6, 75), clBlack);
  EXPECT_EQ(f->HotYRuler->Surface().Pixel(1, 0), clWhite);

  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);  // beyond the end: nothing
  EXPECT_EQ(f->Index(), 2);
  EXPECT_EQ(f->EntryCounter->Caption(), "3/3");
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) ASSERT_EQ(f->ActualSize->Bitmap.Pixel(x, y), FixtureColor((3 * x + y) % 16));
  ExpectView(true, 31, 31);
}

TEST_F(EntryView, MaskedPixelsShowTheirDisplayColours) {
  fixtures::EntrySpec spec;
  // Index 0 on the left, 5 on the right, the top ten rows masked: a masked 0 shows as transparent,
  // a masked 5 as inverting, and row 12 keeps its plain colour.
  spec.Index = [](int X, int) { return X < 16 ? 0 : 5; };
  spec.Masked = [](int, int Y) { return Y < 10; };
  Start({spec});
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(3, 3), TransparentColor);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(20, 3), InvertColor);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(20, 12), FixtureColor(5));
}

// A stored hotspot column (or row) of 32 or more: no triangle on its ruler
// and no frame in the view; a press at the ruler's far end brings 31 back.
TEST_F(EntryView, HotspotOutsideTheImageShowsNoMarks) {
  for (const bool column : {true, false}) {
    SCOPED_TRACE(column ? "column" : "row");
    fixtures::EntrySpec spec;
    spec.HotSpotX = column ? 40 : 3;
    // 32 is the first value past the last row, 31.
    spec.HotSpotY = column ? 3 : 32;
    Start({spec});
    TPaintBox& ruler = column ? *f->HotXRuler : *f->HotYRuler;
    TPaintBox& other = column ? *f->HotYRuler : *f->HotXRuler;
    EXPECT_EQ(f->HotX(), spec.HotSpotX);
    EXPECT_EQ(f->HotY(), spec.HotSpotY);
    ExpectView(true, spec.HotSpotX, spec.HotSpotY);  // grid only
    session->Form->ProcessPaints();
    const TBitmap& surface = ruler.Surface();
    for (int y = 0; y < surface.Height(); ++y)
      for (int x = 0; x < surface.Width(); ++x) ASSERT_EQ(surface.Pixel(x, y), clWhite) << x << "," << y;
    // The other ruler still points at its value, 3: middle 35.
    EXPECT_EQ(column ? other.Surface().Pixel(6, 35) : other.Surface().Pixel(35, 6), clBlack);

    // The ruler's last pixel, 319, falls in cell 319 / 10 = 31, whose middle is 315.
    if (column)
      session->Click(ruler, 319, 5);
    else
      session->Click(ruler, 5, 319);
    EXPECT_EQ(column ? f->HotX() : f->HotY(), 31);
    ExpectView(true, column ? 31 : 3, column ? 3 : 31);
    EXPECT_EQ(column ? ruler.Surface().Pixel(315, 6) : ruler.Surface().Pixel(6, 315), clBlack);
    // Start builds the new session before its assignment drops the old one. Ending the old one
    // here keeps two sessions from living on the same env.
    session.reset();
  }
}

TEST_F(EntryView, LargestHotspotStaysHarmless) {
  fixtures::EntrySpec spec;
  // The largest value a 16-bit hotspot field holds. At zoom 10 its cell would begin at 655350, far
  // beyond the 320-pixel view.
  spec.HotSpotX = 65535;
  spec.HotSpotY = 65535;
  Start({spec});
  EXPECT_EQ(f->HotX(), 65535);
  ExpectView(true, 65535, 65535);
  f->ZoomOutButton->Click();
  ExpectView(true, 65535, 65535);
}

}  // namespace
}  // namespace tandor::testing
