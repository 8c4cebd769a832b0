// The hotspot rulers: triangles, presses at both ends, and the hotspot kept
// in the entry.
#include <gtest/gtest.h>

#include "tests/editor/editor_harness.h"
#include "tests/editor/view_expectations.h"

namespace tandor::testing {
namespace {

// Drives an editor window on a two-entry cursor file and checks the hotspot marks on both rulers
// and the hotspot's frame in the magnified view pixel by pixel. Start has to run before anything
// else in a test: it writes the file, opens the session, zooms out to the wanted level and lets
// the paints run. The tests then press on the rulers, where the position divided by the zoom gives
// the column or row. They compare the ruler surfaces with InTriangle, the view with
// ExpectedMagnified, and the stored hotspot with the entry or the saved bytes.
class Rulers : public ::testing::Test {
protected:
  // The zoom is reached downwards only, by clicking zoom-out while the window is above it, so Zoom
  // may not exceed the level the window opens with.
  void Start(uint16_t HotX, uint16_t HotY, int Zoom) {
    env.RegisterCurFiles();
    std::vector<fixtures::EntrySpec> entries(2);
    entries[0].HotSpotX = HotX;
    entries[0].HotSpotY = HotY;
    // Unlike any hotspot the tests set in the first entry, so stepping to this entry and back is
    // visible in HotX.
    entries[1].HotSpotX = 9;
    entries[1].HotSpotY = 10;
    path = WriteCursor(env.Folder(), "rulers.cur", entries);
    session = std::make_unique<TEditorSession>(env, std::vector<std::string>{path});
    f = session->Form;
    while (f->Zoom() > Zoom) f->ZoomOutButton->Click();
    f->ProcessPaints();
  }

  TEditorEnvironment env;
  std::string path;
  // Declared after env and so destroyed before it, while the environment it was given still
  // exists.
  std::unique_ptr<TEditorSession> session;
  TForm1* f = nullptr;
};

// The pixels of a ruler that must be black: the triangle of the rules, with
// Along the position on the ruler's length and Across the one across it.
bool InTriangle(int Zoom, int Hot, int Along, int Across) {
  const int h = Zoom / 2;
  const int c = Zoom * Hot + h;
  if (h == 0) return false;    // the three points lie on row 1, off a 1-pixel ruler
  const int row = Across - 1;  // 0 on the base
  // For zoom 10 and hotspot 5, h is 5 and c is 55: the base at Across 1 covers 50 to 60, and the
  // tip at Across 6 is pixel 55 alone. For hotspot 31 the base would reach 320, one past the
  // ruler; the loops of the callers end at 319.
  return row >= 0 && row <= h && Along >= c - h + row && Along <= c + h - row;
}

struct TTriangleCase {
  const char* Name;
  int Zoom;
  int HotX, HotY;
};

class RulerTriangles : public Rulers, public ::testing::WithParamInterface<TTriangleCase> {};

TEST_P(RulerTriangles, ArePixelExact) {
  const TTriangleCase& c = GetParam();
  Start(static_cast<uint16_t>(c.HotX), static_cast<uint16_t>(c.HotY), c.Zoom);
  const TBitmap& h = f->HotXRuler->Surface();
  const TBitmap& v = f->HotYRuler->Surface();
  // Asserted before the loops, which read every pixel up to these sizes.
  ASSERT_EQ(h.Width(), 32 * c.Zoom);
  ASSERT_EQ(h.Height(), c.Zoom);
  ASSERT_EQ(v.Width(), c.Zoom);
  ASSERT_EQ(v.Height(), 32 * c.Zoom);
  for (int across = 0; across < c.Zoom; ++across)
    for (int along = 0; along < 32 * c.Zoom; ++along) {
      ASSERT_EQ(h.Pixel(along, across), InTriangle(c.Zoom, c.HotX, along, across) ? clBlack : clWhite)
          << "Hspot " << along << "," << across;
      ASSERT_EQ(v.Pixel(across, along), InTriangle(c.Zoom, c.HotY, along, across) ? clBlack : clWhite)
          << "VSpot " << across << "," << along;
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, RulerTriangles,
                         ::testing::Values(TTriangleCase{"ZoomTen", 10, 5, 7}, TTriangleCase{"ZoomTenEnds", 10, 0, 31},
                                           TTriangleCase{"ZoomFive", 5, 12, 3}, TTriangleCase{"ZoomTwo", 2, 31, 0},
                                           TTriangleCase{"ZoomOne", 1, 5, 7}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TPressCase {
  const char* Name;
  int Zoom;
  int Position;  // along the ruler
  int Cell;
};

class RulerPress : public Rulers, public ::testing::WithParamInterface<TPressCase> {};

TEST_P(RulerPress, MovesTheHotspotAndItsFrame) {
  const TPressCase& c = GetParam();
  // No case has 12 or 13 as its cell, so both presses must really move the hotspot.
  Start(12, 13, c.Zoom);
  session->Click(*f->HotXRuler, c.Position, 0);
  EXPECT_EQ(f->HotX(), c.Cell);
  EXPECT_EQ(f->HotY(), 13);
  EXPECT_EQ(CompareBitmaps(f->MagnifiedView->Bitmap, ExpectedMagnified(f->ActualSize->Bitmap, c.Zoom, true, c.Cell, 13)), "");
  // Only the row changes here: the column was set by the press before, so the frame ends at (Cell,
  // Cell).
  session->Click(*f->HotYRuler, 0, c.Position);
  EXPECT_EQ(f->HotY(), c.Cell);
  EXPECT_EQ(CompareBitmaps(f->MagnifiedView->Bitmap, ExpectedMagnified(f->ActualSize->Bitmap, c.Zoom, true, c.Cell, c.Cell)), "");
  // The magnified bitmap is compared straight after each press; the ruler surfaces are read once
  // the pending paints have run.
  f->ProcessPaints();
  for (int along = 0; along < 32 * c.Zoom; ++along)
    for (int across = 0; across < c.Zoom; ++across) {
      ASSERT_EQ(f->HotXRuler->Surface().Pixel(along, across),
                InTriangle(c.Zoom, c.Cell, along, across) ? clBlack : clWhite);
      ASSERT_EQ(f->HotYRuler->Surface().Pixel(across, along),
                InTriangle(c.Zoom, c.Cell, along, across) ? clBlack : clWhite);
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, RulerPress,
                         ::testing::Values(TPressCase{"FirstPixel", 10, 0, 0}, TPressCase{"LastPixel", 10, 319, 31},
                                           TPressCase{"CellEdge", 10, 50, 5}, TPressCase{"ZoomOneFirst", 1, 0, 0},
                                           TPressCase{"ZoomOneLast", 1, 31, 31}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Rulers, GridHiddenPressStillDrawsBothFrames) {
  Start(2, 2, 10);
  f->ShowGrid->Click();
  session->Click(*f->HotXRuler, 75, 3);  // column 7
  const TBitmap& view = f->MagnifiedView->Bitmap;
  // At zoom 10 the cell (2, 2) starts at x 20 and y 20, and its right frame line lies at x 30; y
  // 25 is halfway down that cell.
  EXPECT_EQ(view.Pixel(20, 25), clBlack);  // old frame (2, 2) now black
  EXPECT_EQ(view.Pixel(30, 25), clBlack);
  EXPECT_EQ(view.Pixel(70, 25), clWhite);  // new frame (7, 2) white
  EXPECT_EQ(view.Pixel(80, 20), clWhite);
  // Inside the frame the cell still shows the colour of its image pixel.
  EXPECT_EQ(view.Pixel(75, 25), f->ActualSize->Bitmap.Pixel(7, 2));
}

TEST_F(Rulers, HotspotIsKeptInTheEntry) {
  Start(0, 0, 10);
  EXPECT_FALSE(f->Modified());
  session->Click(*f->HotXRuler, 35, 0);
  session->Click(*f->HotYRuler, 0, 260);
  EXPECT_EQ(f->HotX(), 3);
  EXPECT_EQ(f->HotY(), 26);
  EXPECT_TRUE(f->Modified());
  TPoint stored = f->Cursors()->GetHotSpot(0);
  EXPECT_EQ(stored.X, 3);
  EXPECT_EQ(stored.Y, 26);
  // Away and back: the stored hotspot is shown.
  f->EntryUpDown->ArrowPress(TUDBtnType::btNext);
  EXPECT_EQ(f->HotX(), 9);
  f->EntryUpDown->ArrowPress(TUDBtnType::btPrev);
  EXPECT_EQ(f->HotX(), 3);
  EXPECT_EQ(f->HotY(), 26);
  // Saved with the file.
  session->Backend.Answers = {IDYES};
  ASSERT_TRUE(session->Close());
  std::vector<uint8_t> bytes = fixtures::ReadFileBytes(path);
  ASSERT_GE(bytes.size(), 14u);
  // The file header takes 6 bytes and each directory entry 16, with the hotspot's column at offset
  // 4 and its row at offset 6. Both are little-endian words, so values below 256 show in the first
  // byte.
  EXPECT_EQ(bytes[6 + 4], 3);
  EXPECT_EQ(bytes[6 + 6], 26);
  EXPECT_EQ(bytes[22 + 4], 9);  // the other entry keeps its own
}

TEST_F(Rulers, LargeStoredRowKeptWhenOnlyTheColumnMoves) {
  Start(40, 1000, 10);
  // Position 5 is column 0. The stored row 1000 lies far below the 32 rows of the ruler, and a
  // press on the column ruler must not clamp it.
  session->Click(*f->HotXRuler, 5, 0);
  const TPoint stored = f->Cursors()->GetHotSpot(0);
  EXPECT_EQ(stored.X, 0);
  EXPECT_EQ(stored.Y, 1000);
}

}  // namespace
}  // namespace tandor::testing
