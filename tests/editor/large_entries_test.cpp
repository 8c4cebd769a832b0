// Entries other than 32 x 32 and entries without a palette in the window:
// the layout grows so that nothing overlaps, the view scrolls where the
// entry does not fit, each entry gets the zoom that fits it, a smaller
// entry shows its edge, and painting, the rulers and saving reach every
// pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/standard_colors.h"
#include "render/display_colors.h"
#include "tests/editor/editor_harness.h"
#include "tests/editor/view_expectations.h"

namespace tandor::testing {
namespace {

fixtures::EntrySpec Direct(uint8_t Side) {
  fixtures::EntrySpec spec;
  spec.Width = spec.Height = Side;
  spec.BitCount = 32;
  spec.Value = [](int X, int Y) { return 0xFF000000u | static_cast<uint32_t>(X) << 8 | static_cast<uint32_t>(Y); };
  return spec;
}

class LargeEntries : public ::testing::Test {
protected:
  void Start(const std::vector<fixtures::EntrySpec>& Entries) {
    env.RegisterCurFiles();
    path = WriteCursor(env.Folder(), "large.cur", Entries);
    session = std::make_unique<TEditorSession>(env, std::vector<std::string>{path});
    f = session->Form;
    ASSERT_TRUE(session->Backend.Errors.empty());
  }
  // Cell (X, Y) of the magnified view, inside its grid lines.
  void PaintCell(int X, int Y) {
    const int z = f->Zoom();
    session->Click(*f->MagnifiedView, X * z + z / 2 - f->MagnifiedView->ScrollX(), Y * z + z / 2 - f->MagnifiedView->ScrollY());
  }
  // The window as shown equals the window drawn anew from the entry.
  void ExpectShownAsRedrawn() {
    const TBitmap shown = session->Screenshot();
    const int32_t color = f->SelectedColor();
    f->ShowEntry(f->Index());
    f->SelectColor(color);
    EXPECT_EQ(CompareBitmaps(shown, session->Screenshot()), "");
  }

  TEditorEnvironment env;
  std::string path;
  std::unique_ptr<TEditorSession> session;
  TForm1* f = nullptr;
};

struct LayoutCase {
  const char* Name;
  std::vector<uint8_t> Sides;  // 0 stands for 256
  int ClientWidth, ClientHeight, Image2Left, FirstZoom, ViewWidth, ViewHeight;
};

class Layout : public LargeEntries, public ::testing::WithParamInterface<LayoutCase> {};

bool Overlap(const TControl& A, const TControl& B) {
  return A.Left() < B.Left() + B.Width() && B.Left() < A.Left() + A.Width() && A.Top() < B.Top() + B.Height() &&
         B.Top() < A.Top() + A.Height();
}

// At every entry and every zoom no two controls overlap, every control lies
// in the window, and the magnified view holds the whole entry.
TEST_P(Layout, ControlsNeverOverlapAndTheWholeEntryShows) {
  std::vector<fixtures::EntrySpec> entries;
  for (uint8_t side : GetParam().Sides) entries.push_back(Direct(side));
  Start(entries);
  EXPECT_EQ(f->ClientWidth, GetParam().ClientWidth);
  EXPECT_EQ(f->ClientHeight, GetParam().ClientHeight);
  EXPECT_EQ(f->MagnifiedView->Left(), GetParam().Image2Left);
  EXPECT_EQ(f->Zoom(), GetParam().FirstZoom);
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    if (i > 0) f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
    ASSERT_EQ(f->Index(), i);
    const int side = GetParam().Sides[static_cast<size_t>(i)] == 0 ? 256 : GetParam().Sides[static_cast<size_t>(i)];
    const int grid = std::max(32, side);
    EXPECT_EQ(f->GridWidth(), grid);
    EXPECT_EQ(f->Zoom(), f->FitZoom(grid, grid));
    // The smallest, the first, the first with a grid on large entries, the largest.
    for (int zoom : {1, f->FitZoom(grid, grid), TForm1::MinLargeGridZoom, TForm1::MaxZoom}) {
      f->SetZoom(zoom);
      SCOPED_TRACE(::testing::Message() << "entry " << i << " zoom " << zoom);
      const int shownWidth = std::min(grid * zoom, f->ViewWidth());
      const int shownHeight = std::min(grid * zoom, f->ViewHeight());
      EXPECT_EQ(f->MagnifiedView->Bitmap.Width(), grid * zoom);
      EXPECT_EQ(f->MagnifiedView->Width(), shownWidth);
      EXPECT_EQ(f->MagnifiedView->Height(), shownHeight);
      EXPECT_EQ(f->HotXRuler->Width(), shownWidth);
      EXPECT_EQ(f->HotYRuler->Height(), shownHeight);
      EXPECT_EQ(f->HScroll->Width(), grid * zoom > f->ViewWidth() ? shownWidth : 0);
      EXPECT_EQ(f->VScroll->Height(), grid * zoom > f->ViewHeight() ? shownHeight : 0);
      EXPECT_EQ(f->ActualSize->Width(), grid);
      // The controls of the classic layout share border lines within their
      // groups; no two groups may overlap.
      const std::vector<std::vector<const TControl*>> groups = {
          {f->ActualSize}, {f->EntryUpDown, f->EntryCounter, f->ZoomOutButton, f->ZoomInButton, f->ShowGrid, f->TransparentCircle, f->XorCircle, f->Palette},
          {f->MagnifiedView}, {f->HotXRuler},
          {f->HotYRuler},  {f->HScroll},
          {f->VScroll}};
      for (size_t a = 0; a < groups.size(); ++a)
        for (const TControl* ca : groups[a]) {
          EXPECT_LE(ca->Left() + ca->Width(), f->ClientWidth + 1) << ca->Name();
          EXPECT_LE(ca->Top() + ca->Height(), f->ClientHeight + 1) << ca->Name();
          for (size_t b = a + 1; b < groups.size(); ++b)
            for (const TControl* cb : groups[b])
              if (ca->Width() > 0 && cb->Width() > 0)
                EXPECT_FALSE(Overlap(*ca, *cb)) << ca->Name() << " and " << cb->Name();
        }
    }
  }
  // The layout comes from the document alone: laid out again, the same.
  EXPECT_EQ(f->ViewWidth(), GetParam().ViewWidth);
  EXPECT_EQ(f->ViewHeight(), GetParam().ViewHeight);
  const TBitmap once = session->Screenshot();
  f->ArrangeForDocument();
  f->ShowEntry(f->Index());
  EXPECT_EQ(f->ClientWidth, GetParam().ClientWidth);
  EXPECT_EQ(f->ClientHeight, GetParam().ClientHeight);
  EXPECT_EQ(CompareBitmaps(session->Screenshot(), once), "");
}

INSTANTIATE_TEST_SUITE_P(Editor, Layout,
                         // The headless screen is 1280 x 1024, the window at 194, 110: the view
                         // may reach 1038 - 27 pixels right, less the tool strip (64), and
                         // 866 - 26 down, less the menu bar and the status line (45 pixels).
                         ::testing::Values(LayoutCase{"Classic", {32}, 451, 391, 56, 10, 320, 320},
                                           LayoutCase{"Small", {16, 24}, 451, 391, 56, 10, 320, 320},
                                           LayoutCase{"Side48", {48}, 643, 567, 72, 10, 480, 480},
                                           LayoutCase{"Side96", {96}, 1038, 866, 120, 8, 827, 779},
                                           LayoutCase{"Side256", {0}, 1038, 866, 280, 2, 667, 779},
                                           LayoutCase{"ManySizes", {24, 32, 48, 96, 0}, 1038, 866, 280, 10, 667, 779}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The far corner of a 256-pixel entry is reached by zooming in and
// scrolling, painted, saved and read back; the rulers reach its last
// column and row; the grid shows from zoom 4 up.
TEST_F(LargeEntries, FarCornerOf256IsScrolledToPaintedAndSaved) {
  Start({Direct(0)});
  ASSERT_EQ(f->Zoom(), 2);
  EXPECT_FALSE(f->GridShown());
  EXPECT_EQ(f->HScroll->Width(), 0);  // the whole entry shows
  // Without the grid a ruler press frames no cell: the view shows pixels only.
  session->Click(*f->HotXRuler, 21, 1);
  EXPECT_EQ(f->HotX(), 10);
  ExpectShownAsRedrawn();
  f->ZoomInButton->Click();
  EXPECT_EQ(f->Zoom(), 3);
  EXPECT_FALSE(f->GridShown());
  // Ctrl+wheel up at the view's top left zooms in around that point.
  session->Form->MouseWheel(f->MagnifiedView->Left(), f->MagnifiedView->Top(), 0, -1, ssCtrl);
  ASSERT_EQ(f->Zoom(), 4);
  EXPECT_TRUE(f->GridShown());
  EXPECT_EQ(f->MagnifiedView->Bitmap.Pixel(4, 6), clBlack);  // a grid line
  EXPECT_GT(f->HScroll->Width(), 0);
  EXPECT_GT(f->VScroll->Height(), 0);
  // The wheel scrolls down; Shift with it, right; both stop at the end.
  for (int i = 0; i < 40; ++i) session->Form->MouseWheel(f->MagnifiedView->Left() + 5, f->MagnifiedView->Top() + 5, 0, 1, 0);
  for (int i = 0; i < 40; ++i) session->Form->MouseWheel(f->MagnifiedView->Left() + 5, f->MagnifiedView->Top() + 5, 0, 1, ssShift);
  EXPECT_EQ(f->MagnifiedView->ScrollX(), 1024 - f->MagnifiedView->Width());
  EXPECT_EQ(f->MagnifiedView->ScrollY(), 1024 - f->MagnifiedView->Height());
  EXPECT_EQ(f->HScroll->Position(), f->MagnifiedView->ScrollX());
  EXPECT_EQ(f->VScroll->Position(), f->MagnifiedView->ScrollY());
  session->Click(*f->Palette, 8, 16 * 6 + 8);  // index 12: blue
  PaintCell(255, 255);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(255, 255), (TColor{0, 0, 255}));
  const TBitmap shot = session->Screenshot();
  const int right = f->MagnifiedView->Left() + f->MagnifiedView->Width(), bottom = f->MagnifiedView->Top() + f->MagnifiedView->Height();
  EXPECT_EQ(shot.Pixel(right - 2, bottom - 2), (TColor{0, 0, 255}));
  EXPECT_EQ(shot.Pixel(right - 4, bottom - 2), clBlack);  // its grid line stays
  ExpectShownAsRedrawn();
  // The scroll bar moves the view as well.
  f->HScroll->Scroll(0);
  EXPECT_EQ(f->MagnifiedView->ScrollX(), 0);
  f->HScroll->Scroll(100000);
  EXPECT_EQ(f->MagnifiedView->ScrollX(), 1024 - f->MagnifiedView->Width());
  session->Click(*f->HotXRuler, f->HotXRuler->Width() - 1, 1);
  session->Click(*f->HotYRuler, 1, f->HotYRuler->Height() - 5);
  EXPECT_EQ(f->HotX(), 255);
  EXPECT_EQ(f->HotY(), 254);
  session->Backend.Answers = {IDYES};
  ASSERT_TRUE(session->Close());
  TCursorData saved;
  saved.LoadFromFile(path);
  EXPECT_EQ(saved.GetEntry(0).PixelAt(255, 255), (TRgba{0, 0, 255, 255}));
  EXPECT_EQ(saved.GetEntry(0).PixelAt(254, 255), (TRgba{0, 254, 255, 255}));
  EXPECT_EQ(saved.GetHotSpot(0).X, 255);
  EXPECT_EQ(saved.GetHotSpot(0).Y, 254);
  EXPECT_EQ(saved.GetEntry(0).BitCount(), 32);
}

// Each entry of another size is shown at the zoom that fits it: a smaller
// entry after a large one comes back up; entries of one size keep the zoom
// chosen.
TEST_F(LargeEntries, ZoomFollowsTheEntrysSize) {
  Start({Direct(96), Direct(0), Direct(32), Direct(32)});
  EXPECT_EQ(f->Zoom(), 6);  // in a view 667 pixels wide
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  EXPECT_EQ(f->Zoom(), 2);
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  EXPECT_EQ(f->Zoom(), 10);
  f->ZoomOutButton->Click();
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  EXPECT_EQ(f->Zoom(), 9);
  f->EntryUpDown->ArrowPress(TUDBtnType::btPrev);
  f->EntryUpDown->ArrowPress(TUDBtnType::btPrev);
  EXPECT_EQ(f->Zoom(), 2);
  EXPECT_EQ(f->MagnifiedView->ScrollX(), 0);
}

// A 16 x 16 entry in the 32 x 32 grid: the cells beyond it are plain
// window colour without grid lines, the grid's last lines mark its edge,
// and a press beyond it paints nothing.
TEST_F(LargeEntries, SmallEntryShowsItsEdge) {
  Start({Direct(16), Direct(32)});
  ASSERT_EQ(f->Zoom(), 10);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(16, 3), TForm1::OutsideColor);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(3, 16), TForm1::OutsideColor);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(15, 15), (TColor{0, 15, 15}));
  const TBitmap& view = f->MagnifiedView->Bitmap;
  for (int i = 0; i <= 160; ++i) {
    EXPECT_EQ(view.Pixel(160, i), clBlack) << i;  // the right edge
    EXPECT_EQ(view.Pixel(i, 160), clBlack) << i;  // the bottom edge
  }
  for (int y = 0; y < 320; ++y)
    for (int x = 161; x < 320; ++x) ASSERT_EQ(view.Pixel(x, y), TForm1::OutsideColor) << x << "," << y;
  EXPECT_EQ(view.Pixel(5, 165), TForm1::OutsideColor);
  session->Click(*f->MagnifiedView, 205, 55);  // cell (20, 5)
  EXPECT_FALSE(f->Modified());
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(20, 5), TForm1::OutsideColor);
  f->ShowGrid->Click();
  EXPECT_EQ(view.Pixel(160, 5), TForm1::OutsideColor);
  // The next entry fills the grid: no outside cells.
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(20, 5), (TColor{0, 20, 5}));
}

// Entries without a palette offer the 16 standard colours; partly
// transparent pixels show blended over the transparent colour; a masked
// colour paints transparent where XOR pixels cannot be stored.
TEST_F(LargeEntries, ThirtyTwoBitEntryShowsAlphaAndStandardColours) {
  fixtures::EntrySpec spec = Direct(32);
  spec.Value = [](int X, int) { return X == 0 ? 0x00000000u : X == 1 ? 0x80FF0000u : 0xFF00FF00u; };
  Start({spec});
  EXPECT_EQ(f->Palette->Bitmap.Height(), 129);
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(f->Palette->Bitmap.Pixel(16 * (i % 2) + 8, 16 * (i / 2) + 8), StandardColors[i]) << i;
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(0, 0), TransparentColor);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(1, 0), (TColor{192, 64, 0}));  // 255 and 128 at half alpha
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(2, 0), (TColor{0, 255, 0}));

  session->Click(*f->XorCircle, 8, 8);
  session->Click(*f->Palette, 24, 8);  // index 1
  PaintCell(5, 5);
  EXPECT_EQ(f->ActualSize->Bitmap.Pixel(5, 5), TransparentColor);
  EXPECT_EQ(f->Cursors()->GetEntry(0).PixelAt(5, 5), TRgba{});
}

}  // namespace
}  // namespace tandor::testing
