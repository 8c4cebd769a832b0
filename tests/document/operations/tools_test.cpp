// Every drawing tool on a small entry of every kind: the pixels it leaves,
// one undo step per use, undo giving back the saved bytes exactly and redo
// the tool's pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/command_history.h"
#include "document/operations/colors.h"
#include "document/operations/fill.h"
#include "document/operations/selection.h"
#include "document/operations/shapes.h"
#include "document/operations/tool_stroke.h"
#include "document/operations/transforms.h"
#include "tests/document/test_support.h"
#include "tool_entries.h"

namespace tandor {
namespace {

using testing::AddEntryOfKind;
using testing::ColorOfLetter;
using testing::PictureOf;
using testing::RowsOf;
using testing::SaveBytes;
using testing::TKind;
using Rows = std::vector<std::string>;

// Uses a tool on entry Entry of Document, leaving its steps in History.
using TToolUse = std::function<void(TCursorData& Document, TEntryId Entry, TCommandHistory& History)>;

// The coloured pixels lie unevenly, so each flip, rotation and shift below leaves a different
// picture. The three reds join through (0, 1), while blue and green stand alone, which gives the
// fills separate regions to stop at.
const Rows Start = {
    "R.....",  //
    "RR....",  //
    "..B...",  //
    "......",  //
    "......",  //
    ".....G",  //
};

// The stored value depends on the entry, so a letter has to be converted anew for each entry a
// tool is used on.
TPixelValue Letter(const TCursorEntry& Entry, char L) { return ColorFor(Entry, ColorOfLetter(L)); }

// A press-to-release of a shape tool: the shape follows the pointer through
// Via before it ends at To, each drawn anew on the pixels of the press.
TToolUse Shape(TShapeKind Kind, TCell From, TCell Via, TCell To, char Color) {
  // Captures by copy, because the returned function runs long after the arguments of this call are
  // gone.
  return [=](TCursorData& Document, TEntryId Entry, TCommandHistory& History) {
    TToolStroke stroke(Document, Entry);
    const TCursorEntry& entry = stroke.Entry();
    for (const TCell end : {Via, To}) {
      // Starting from the press again is what removes the preview at Via. In the Rectangle case
      // the preview to (5, 5) covers the green corner, and the final shape to (4, 4) must leave it
      // green.
      TPixelGrid grid = stroke.AtPress();
      PaintCells(grid, ShapeCells(Kind, From, end, grid.Width, grid.Height), Letter(entry, Color));
      stroke.Show(grid);
    }
    // The pixels are already on the entry, so the step is recorded, not executed.
    History.Record(stroke.Finish());
  };
}

// The pencil's drag through Points, painting Color.
TToolUse Pencil(std::vector<TCell> Points, TRgba Color) {
  return [=](TCursorData& Document, TEntryId Entry, TCommandHistory& History) {
    TToolStroke stroke(Document, Entry);
    // A colour with alpha 0 becomes a transparent pixel whatever its other channels hold;
    // PencilErases relies on this with 200, 100, 50, 0.
    const TPixelValue value = ColorFor(stroke.Entry(), Color);
    const TCursorEntry& entry = stroke.Entry();
    // The first point is joined to itself, so a press without a drag still paints one cell. Each
    // later point is joined to the one before: (0, 5), (2, 3), (5, 3) gives a diagonal through (1,
    // 4), then row 3 from column 2 to 5.
    for (size_t i = 0; i < Points.size(); ++i)
      stroke.Paint(LineCellsWithin(Points[i == 0 ? 0 : i - 1], Points[i], entry.Width(), entry.Height()), value);
    History.Record(stroke.Finish());
  };
}

// A tool that acts at once on the entry's pixels, as one recorded step.
TToolUse AtOnce(std::function<TPixelGrid(const TCursorEntry&)> Result) {
  return [=](TCursorData& Document, TEntryId Entry, TCommandHistory& History) {
    // Result builds its grid from the entry as it stands; only then does StorePixels write it and
    // hand back the finished step.
    History.Record(StorePixels(Document, Entry, Result(Document.EntryById(Entry))));
  };
}

// Seed (3, 3) floods the background around the blue pixel, and seed (1, 1) recolours just the
// three joined reds.
TToolUse Fill(TCell Seed, char Color) {
  return AtOnce([=](const TCursorEntry& Entry) {
    TPixelGrid grid = GridOf(Entry);
    FloodFill(grid, Seed, Letter(Entry, Color));
    return grid;
  });
}

// Rotating right takes (x, y) to (5 - y, x) on this 6 x 6 entry, so green goes from (5, 5) to (0,
// 5). Shifts wrap round: green leaving on the right comes back in column 0.
TToolUse Transform(TTransform Kind) {
  return AtOnce([=](const TCursorEntry& Entry) { return Transformed(GridOf(Entry), Kind); });
}

struct TToolCase {
  // Becomes part of the test's name, so it must be unique here and hold only letters, digits or
  // underscores.
  const char* Name;
  TToolUse Use;
  Rows Expected;
};

const TToolCase ToolCases[] = {
    {"Pencil",
     Pencil({{0, 5}, {2, 3}, {5, 3}}, ColorOfLetter('W')),
     {"R.....", "RR....", "..B...", "..WWWW", ".W....", "W....G"}},
    {"PencilErases",
     Pencil({{0, 0}, {1, 1}}, TRgba{200, 100, 50, 0}),
     {"......", "R.....", "..B...", "......", "......", ".....G"}},
    {"Line",
     Shape(TShapeKind::Line, {5, 0}, {5, 2}, {0, 5}, 'Y'),
     {"R....Y", "RR..Y.", "..BY..", "..Y...", ".Y....", "Y....G"}},
    {"Rectangle",
     Shape(TShapeKind::Rectangle, {1, 1}, {5, 5}, {4, 4}, 'W'),
     {"R.....", "RWWWW.", ".WB.W.", ".W..W.", ".WWWW.", ".....G"}},
    {"FilledRectangle",
     Shape(TShapeKind::FilledRectangle, {4, 4}, {0, 0}, {1, 1}, 'B'),
     {"R.....", "RBBBB.", ".BBBB.", ".BBBB.", ".BBBB.", ".....G"}},
    {"Ellipse",
     Shape(TShapeKind::Ellipse, {0, 0}, {2, 2}, {5, 5}, 'W'),
     {"R.WW..", "RW..W.", "W.B..W", "W....W", ".W..W.", "..WW.G"}},
    {"FilledEllipse",
     Shape(TShapeKind::FilledEllipse, {5, 5}, {3, 3}, {0, 0}, 'W'),
     {"R.WW..", "RWWWW.", "WWWWWW", "WWWWWW", ".WWWW.", "..WW.G"}},
    {"FillBackground", Fill({3, 3}, 'Y'), {"RYYYYY", "RRYYYY", "YYBYYY", "YYYYYY", "YYYYYY", "YYYYYG"}},
    {"FillColour", Fill({1, 1}, 'G'), {"G.....", "GG....", "..B...", "......", "......", ".....G"}},
    {"FlipHorizontal",
     Transform(TTransform::FlipHorizontal),
     {".....R", "....RR", "...B..", "......", "......", "G....."}},
    {"FlipVertical", Transform(TTransform::FlipVertical), {".....G", "......", "......", "..B...", "RR....", "R....."}},
    {"RotateRight", Transform(TTransform::RotateRight), {"....RR", "....R.", "...B..", "......", "......", "G....."}},
    {"RotateLeft", Transform(TTransform::RotateLeft), {".....G", "......", "......", "..B...", ".R....", "RR...."}},
    {"ShiftRight", Transform(TTransform::ShiftRight), {".R....", ".RR...", "...B..", "......", "......", "G....."}},
    {"ShiftLeft", Transform(TTransform::ShiftLeft), {".....R", "R....R", ".B....", "......", "......", "....G."}},
    {"ShiftUp", Transform(TTransform::ShiftUp), {"RR....", "..B...", "......", "......", ".....G", "R....."}},
    {"ShiftDown", Transform(TTransform::ShiftDown), {".....G", "R.....", "RR....", "..B...", "......", "......"}},
    {"ClearArea",
     AtOnce([](const TCursorEntry& Entry) {
       // Clears columns 0 and 1 of rows 0 and 1: the reds go, and blue at (2, 2), just outside,
       // stays.
       return WithAreaCleared(Entry, TArea{0, 0, 2, 2});
     }),
     {"......", "......", "..B...", "......", "......", ".....G"}},
    {"PasteInside",
     AtOnce([](const TCursorEntry& Entry) {
       return WithPicturePasted(Entry, PictureOf({"WY", "Y."}), {3, 3});
     }),
     {"R.....", "RR....", "..B...", "...WY.", "...Y..", ".....G"}},
    {"PasteCutOff",
     AtOnce([](const TCursorEntry& Entry) {
       // Both pastes go on one grid, so they make a single step. At (-1, -1) only the picture's
       // lower right W lands inside, on (0, 0); at (5, 5) only its upper left W does, replacing
       // green.
       TPixelGrid grid = GridOf(Entry);
       PastePicture(grid, Entry, PictureOf({"WY", "YW"}), {-1, -1});
       PastePicture(grid, Entry, PictureOf({"WY", "YW"}), {5, 5});
       return grid;
     }),
     {"W.....", "RR....", "..B...", "......", "......", ".....W"}},
    {"MoveArea",
     AtOnce([](const TCursorEntry& Entry) {
       // The reds land 3 columns and 3 rows further on, and the place they left turns transparent.
       return WithAreaMoved(Entry, TArea{0, 0, 2, 2}, {3, 3});
     }),
     {"......", "......", "..B...", "...R..", "...RR.", ".....G"}},
};

// Every kind whose palette holds the letters' colours exactly.
const testing::TKindCase ToolKinds[] = {
    {"Bits4", TKind::Bits4},   {"Bits8", TKind::Bits8},   {"Bits16", TKind::Bits16},
    {"Bits24", TKind::Bits24}, {"Bits32", TKind::Bits32}, {"Bits32ZeroAlpha", TKind::Bits32ZeroAlpha},
    {"Png", TKind::Png},
};

class Tools : public ::testing::TestWithParam<std::tuple<TToolCase, testing::TKindCase>> {};

TEST_P(Tools, PaintsItsPixelsAsOneStepThatUndoesToTheSameBytes) {
  const TToolCase& tool = std::get<0>(GetParam());
  TCursorData document;
  AddEntryOfKind(document, std::get<1>(GetParam()).Kind, Start);
  TCursorEntry& entry = document.GetEntry(0);
  // Stops here if the entry does not hold Start exactly, since the expected rows would then mean
  // nothing.
  ASSERT_EQ(RowsOf(entry.Picture()), Start);
  const std::vector<uint8_t> original = SaveBytes(document);

  TCommandHistory history;
  tool.Use(document, entry.Id(), history);
  EXPECT_EQ(RowsOf(document.GetEntry(0).Picture()), tool.Expected);
  // A shape shown twice or a pencil drag of several segments must still count as one step.
  EXPECT_EQ(history.StepCount(), 1u);
  const std::vector<uint8_t> done = SaveBytes(document);

  EXPECT_EQ(history.Undo(document), 0);
  // Comparing bytes is stricter than comparing pictures: a PNG encoded anew could show the same
  // pixels and still fail here.
  EXPECT_EQ(SaveBytes(document), original);
  EXPECT_EQ(history.Redo(document), 0);
  EXPECT_EQ(RowsOf(document.GetEntry(0).Picture()), tool.Expected);
  EXPECT_EQ(SaveBytes(document), done);
}

// Pairs each of the 21 tools with each of the 7 kinds, 147 tests with names such as Pencil_Bits4.
INSTANTIATE_TEST_SUITE_P(EveryToolOnEveryKind, Tools,
                         ::testing::Combine(::testing::ValuesIn(ToolCases), ::testing::ValuesIn(ToolKinds)),
                         [](const auto& Info) {
                           return std::string(std::get<0>(Info.param).Name) + "_" + std::get<1>(Info.param).Name;
                         });

}  // namespace
}  // namespace tandor
