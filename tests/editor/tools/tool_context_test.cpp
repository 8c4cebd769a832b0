// The tools of the table driven through a context of their own, without
// the window: what each leaves on the entry, one step from press to
// release (none when nothing changed), a press ended midway recorded as it
// stands; and the table's keys and captions each naming one tool.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "editor/new_cursor.h"
#include "editor/tools/tool.h"
#include "tests/editor/tool_cells.h"

namespace tandor::testing {
namespace {

constexpr int Side = 8;
constexpr TRgba Red{255, 0, 0, 255};
constexpr TRgba Clear{0, 0, 0, 0};

// A context on a blank Side x Side entry of 32 bits: the steps recorded,
// the selection and the float as plain values.
class TDocumentContext : public TToolContext {
public:
  TDocumentContext() : FDocument(NewCursorDocument(Side, 32)) {}

  TCursorData& Document() override { return *FDocument; }
  TCursorEntry& Entry() override { return FDocument->GetEntry(0); }
  const TCurrentColor& CurrentColor() const override { return Color; }
  void SetColor(TRgba Straight) override {
    Color.Straight = Straight;
    Color.FromPalette = false;
  }
  void PickPaletteIndex(int32_t Index) override {
    Color.PaletteIndex = Index;
    Color.FromPalette = true;
  }
  void SetPaintMode(TPaintMode Mode) override { Color.Mode = Mode; }
  TArea Selection() const override { return Selected; }
  void SetSelection(TArea Area) override { Selected = Area; }
  bool Floating() const override { return false; }
  void MoveFloat(int32_t, int32_t) override {}
  void PutDownFloat() override {}
  void Record(std::unique_ptr<TPixelChange> Change) override {
    if (Change) Steps.push_back(std::move(Change));
  }
  void PixelPainted(int32_t, int32_t, bool Changed) override { Changes += Changed ? 1 : 0; }
  void ShowChanges(const TPixelGrid&) override {}
  void UpdateMenus() override {}

  TCells CellsOf(TRgba Wanted) {
    TCells cells;
    for (int y = 0; y < Side; ++y)
      for (int x = 0; x < Side; ++x)
        if (Entry().PixelAt(x, y) == Wanted) cells.insert({x, y});
    return cells;
  }

  TCurrentColor Color;
  TArea Selected;
  std::vector<std::unique_ptr<TPixelChange>> Steps;
  int Changes = 0;

private:
  std::unique_ptr<TCursorData> FDocument;
};

std::unique_ptr<TTool> MakeTool(const std::string& Caption) {
  for (const TToolInfo& info : ToolInfos())
    if (Caption == info.Caption) return info.Make();
  return nullptr;
}

struct TContextCase {
  const char* Caption;
  TCells Painted;  // in red, from a press at (1, 1) dragged to (4, 3)
  size_t Steps;
};

class ToolOnContext : public ::testing::TestWithParam<TContextCase> {};

TEST_P(ToolOnContext, PressToReleaseIsOneStep) {
  const TContextCase& c = GetParam();
  TDocumentContext context;
  context.SetColor(Red);
  std::unique_ptr<TTool> tool = MakeTool(c.Caption);
  ASSERT_NE(tool, nullptr);
  tool->Press(context, TCell{1, 1}, 0);
  tool->Drag(context, TCell{4, 3}, 0);
  tool->Release(context, TCell{4, 3}, 0);
  EXPECT_EQ(context.CellsOf(Red), c.Painted);
  EXPECT_EQ(context.CellsOf(Red).size() + context.CellsOf(Clear).size(), size_t{Side * Side});
  EXPECT_EQ(context.Steps.size(), c.Steps);
  EXPECT_FALSE(tool->Pressing());
}

INSTANTIATE_TEST_SUITE_P(Table, ToolOnContext,
                         ::testing::Values(TContextCase{"Pencil", {{1, 1}, {2, 2}, {3, 2}, {4, 3}}, 1},
                                           TContextCase{"Eraser", {}, 0}, TContextCase{"Eyedropper", {}, 0},
                                           TContextCase{"Fill", Box(0, 0, Side - 1, Side - 1, true), 1},
                                           TContextCase{"Line", {{1, 1}, {2, 2}, {3, 2}, {4, 3}}, 1},
                                           TContextCase{"Rectangle", Box(1, 1, 4, 3, false), 1},
                                           TContextCase{"Ellipse", {{1, 2}, {2, 1}, {3, 1}, {2, 3}, {3, 3}, {4, 2}}, 1},
                                           TContextCase{"Select", {}, 0}),
                         [](const auto& Info) { return std::string(Info.param.Caption); });

// Undo or another entry ends the press: the pencil's cells so far are one
// step, and the rest of the drag paints nothing.
TEST(ToolOnContext, FinishedPencilRecordsItsCellsSoFar) {
  TDocumentContext context;
  context.SetColor(Red);
  std::unique_ptr<TTool> pencil = MakeTool("Pencil");
  pencil->Press(context, TCell{0, 0}, 0);
  pencil->Drag(context, TCell{2, 0}, 0);
  pencil->Finish(context);
  EXPECT_EQ(context.Steps.size(), 1u);
  EXPECT_EQ(context.Changes, 3);
  pencil->Drag(context, TCell{2, 5}, 0);
  pencil->Release(context, TCell{2, 5}, 0);
  EXPECT_EQ(context.CellsOf(Red), (TCells{{0, 0}, {1, 0}, {2, 0}}));
  EXPECT_EQ(context.Steps.size(), 1u);
}

// The eyedropper takes the pixel's colour as the straight current colour.
TEST(ToolOnContext, EyedropperTakesThePixel) {
  TDocumentContext context;
  context.SetColor(Red);
  MakeTool("Pencil")->Press(context, TCell{5, 5}, 0);
  context.SetColor(Clear);
  MakeTool("Eyedropper")->Press(context, TCell{5, 5}, 0);
  EXPECT_EQ(context.Color.Straight, Red);
  EXPECT_FALSE(context.Color.FromPalette);
}

// A new tool's row must not take a key or a caption (its button's name)
// another tool has.
TEST(ToolTable, KeysAndCaptionsNameOneToolEach) {
  std::set<char> keys;
  std::set<std::string> captions;
  for (const TToolInfo& info : ToolInfos()) {
    EXPECT_TRUE(keys.insert(info.Key).second) << info.Key;
    EXPECT_TRUE(captions.insert(info.Caption).second) << info.Caption;
    EXPECT_NE(info.Make(), nullptr) << info.Caption;
  }
}

}  // namespace
}  // namespace tandor::testing
