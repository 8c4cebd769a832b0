// Entries larger than 32 x 32 and entries without a palette in the window:
// the layout grows so that nothing overlaps and the whole entry shows, the
// zoom range adapts, and painting, the rulers and saving reach every pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/standard_colors.h"
#include "tests/editor/editor_harness.h"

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
    session->Click(*f->Image2, X * z + z / 2, Y * z + z / 2);
  }

  TEditorEnvironment env;
  std::string path;
  std::unique_ptr<TEditorSession> session;
  TForm1* f = nullptr;
};

struct LayoutCase {
  const char* Name;
  std::vector<uint8_t> Sides;  // 0 stands for 256
  int ClientWidth, ClientHeight, Image2Left, FirstZoom;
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
  EXPECT_EQ(f->Image2->Left(), GetParam().Image2Left);
  EXPECT_EQ(f->Zoom(), GetParam().FirstZoom);
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    if (i > 0) f->Navigate->ArrowPress(TUDBtnType::btNext);
    ASSERT_EQ(f->Index(), i);
    const int side = GetParam().Sides[static_cast<size_t>(i)] == 0 ? 256 : GetParam().Sides[static_cast<size_t>(i)];
    const int grid = std::max(32, side);
    EXPECT_EQ(f->GridWidth(), grid);
    for (int zoom = 1; zoom <= f->ZoomLimit(); ++zoom) {
      f->SetZoom(zoom);
      SCOPED_TRACE(::testing::Message() << "entry " << i << " zoom " << zoom);
      EXPECT_EQ(f->Image2->Width(), grid * zoom);
      EXPECT_EQ(f->Hspot->Width(), grid * zoom);
      EXPECT_EQ(f->VSpot->Height(), grid * zoom);
      EXPECT_EQ(f->Image1->Width(), grid);
      // The controls of the classic layout share border lines within their
      // groups; no two groups may overlap.
      const std::vector<std::vector<const TControl*>> groups = {
          {f->Image1},
          {f->Navigate, f->Label2, f->Button1, f->Button2, f->ShowGrid, f->mTrans, f->mXOR, f->Palette},
          {f->Image2},
          {f->Hspot},
          {f->VSpot}};
      for (size_t a = 0; a < groups.size(); ++a)
        for (const TControl* ca : groups[a]) {
          EXPECT_LE(ca->Left() + ca->Width(), f->ClientWidth + 1) << ca->Name();
          EXPECT_LE(ca->Top() + ca->Height(), f->ClientHeight + 1) << ca->Name();
          for (size_t b = a + 1; b < groups.size(); ++b)
            for (const TControl* cb : groups[b]) EXPECT_FALSE(Overlap(*ca, *cb)) << ca->Name() << " and " << cb->Name();
        }
    }
    EXPECT_LE(f->ZoomLimit() * grid, TForm1::MaxViewSide);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Editor, Layout,
    ::testing::Values(LayoutCase{"Classic", {32}, 387, 346, 56, 10},
                      LayoutCase{"Small", {16, 24}, 387, 346, 56, 10},
                      LayoutCase{"Side96", {96}, 707, 602, 120, 6},
                      LayoutCase{"Side256", {0}, 803, 570, 280, 2},
                      LayoutCase{"ManySizes", {24, 32, 48, 96, 0}, 867, 602, 280, 10}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The far corner of a 256-pixel entry is painted, saved and read back; the
// rulers reach its last column and row.
TEST_F(LargeEntries, FarCornerOf256IsPaintedAndSaved) {
  Start({Direct(0)});
  ASSERT_EQ(f->Zoom(), 2);
  session->Click(*f->Button2, 8, 8);  // "+" at the limit: nothing
  EXPECT_EQ(f->Zoom(), 2);
  session->Click(*f->Palette, 8, 16 * 6 + 8);  // index 12: blue
  PaintCell(255, 255);
  EXPECT_EQ(f->Image1->Bitmap.Pixel(255, 255), (TColor{0, 0, 255}));
  session->Click(*f->Hspot, 255 * 2 + 1, 1);
  session->Click(*f->VSpot, 1, 254 * 2 + 1);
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
  EXPECT_EQ(f->Image1->Bitmap.Pixel(0, 0), TransparentColor);
  EXPECT_EQ(f->Image1->Bitmap.Pixel(1, 0), (TColor{192, 64, 0}));  // 255 and 128 at half alpha
  EXPECT_EQ(f->Image1->Bitmap.Pixel(2, 0), (TColor{0, 255, 0}));

  session->Click(*f->mXOR, 8, 8);
  session->Click(*f->Palette, 24, 8);  // index 1
  PaintCell(5, 5);
  EXPECT_EQ(f->Image1->Bitmap.Pixel(5, 5), TransparentColor);
  EXPECT_EQ(f->Cursors()->GetEntry(0).PixelAt(5, 5), TRgba{});
}

}  // namespace
}  // namespace tandor::testing
