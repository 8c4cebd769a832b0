// The cells a drag paints between two pointer positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/operations/stroke_line.h"

namespace tandor {
namespace {

// Writes the cells as "x,y" pairs parted by single spaces, in list order, so that one string
// comparison checks both the cells and their order. An empty list gives an empty string, which the
// WhollyOutside case expects.
std::string Cells(const std::vector<TCell>& List) {
  std::string text;
  for (const TCell& c : List) text += (text.empty() ? "" : " ") + std::to_string(c.X) + "," + std::to_string(c.Y);
  return text;
}

// One drag and the cells it must give. Name becomes the end of the test's name, so it has to be
// unique and made of letters and digits.
struct TLineCase {
  const char* Name;
  TCell From, To;
  const char* Expected;
};

class LineCells : public ::testing::TestWithParam<TLineCase> {};

// Every step moves to one of the 8 neighbours (no gap), and the cells are
// those of the ideal line rounded to the nearest (Bresenham).
TEST_P(LineCells, AreTheBresenhamCellsInOrder) {
  const TLineCase& c = GetParam();
  const std::vector<TCell> cells = LineCellsWithin(c.From, c.To, 32, 32);
  EXPECT_EQ(Cells(cells), c.Expected);
  // Starting at 1 compares each cell with the one before it and does nothing for lists of no cell
  // or one.
  for (size_t i = 1; i < cells.size(); ++i) {
    EXPECT_LE(std::abs(cells[i].X - cells[i - 1].X), 1);
    EXPECT_LE(std::abs(cells[i].Y - cells[i - 1].Y), 1);
  }
}

// ShallowEast rises 2 over 6 columns: at x = 1 the line is at 0.33, so row 0, and at x = 2 at
// 0.67, so row 1. The cases that cross the border keep the cells of the whole line that lie
// inside: AcrossACorner runs through -1,30 0,31 1,32 2,33, and only 0,31 is within 32 x 32.
INSTANTIATE_TEST_SUITE_P(StrokeLine, LineCells,
                         ::testing::Values(TLineCase{"OneCell", {4, 4}, {4, 4}, "4,4"},
                                           TLineCase{"East", {2, 5}, {6, 5}, "2,5 3,5 4,5 5,5 6,5"},
                                           TLineCase{"West", {6, 5}, {2, 5}, "6,5 5,5 4,5 3,5 2,5"},
                                           TLineCase{"South", {3, 1}, {3, 4}, "3,1 3,2 3,3 3,4"},
                                           TLineCase{"North", {3, 4}, {3, 1}, "3,4 3,3 3,2 3,1"},
                                           TLineCase{"SouthEast", {0, 0}, {3, 3}, "0,0 1,1 2,2 3,3"},
                                           TLineCase{"NorthWest", {3, 3}, {0, 0}, "3,3 2,2 1,1 0,0"},
                                           TLineCase{"NorthEast", {1, 4}, {4, 1}, "1,4 2,3 3,2 4,1"},
                                           TLineCase{"SouthWest", {4, 1}, {1, 4}, "4,1 3,2 2,3 1,4"},
                                           TLineCase{"ShallowEast", {0, 0}, {6, 2}, "0,0 1,0 2,1 3,1 4,1 5,2 6,2"},
                                           TLineCase{"SteepSouth", {0, 0}, {2, 6}, "0,0 0,1 1,2 1,3 1,4 2,5 2,6"},
                                           TLineCase{"ShallowWest", {6, 2}, {0, 0}, "6,2 5,2 4,1 3,1 2,1 1,0 0,0"},
                                           TLineCase{"SteepNorth", {2, 6}, {0, 0}, "2,6 2,5 1,4 1,3 1,2 0,1 0,0"},
                                           TLineCase{"IntoTheImage", {-3, 1}, {1, 1}, "0,1 1,1"},
                                           TLineCase{"OutOfTheImage", {30, 2}, {40, 2}, "30,2 31,2"},
                                           TLineCase{"AcrossACorner", {-1, 30}, {2, 33}, "0,31"},
                                           TLineCase{"WhollyOutside", {-5, -5}, {-1, 40}, ""}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(StrokeLine, KeepsToTheGivenSize) {
  EXPECT_EQ(Cells(LineCellsWithin({0, 0}, {5, 0}, 3, 1)), "0,0 1,0 2,0");
  // With no columns and no rows even the cell of the press lies outside.
  EXPECT_EQ(Cells(LineCellsWithin({0, 0}, {0, 0}, 0, 0)), "");
}

// Positions absurdly far away cost a bounded walk and still cross the
// image where the line does.
TEST(StrokeLine, FarPositionsAreBounded) {
  // The two ends are 4,000,000,000 columns apart, more than a signed 32-bit integer can hold.
  const std::vector<TCell> cells = LineCellsWithin({-2000000000, 5}, {2000000000, 5}, 32, 32);
  // An assertion that stops the test, because front() and back() below need a list that is not
  // empty.
  ASSERT_EQ(cells.size(), 32u);
  EXPECT_EQ(cells.front().X, 0);
  EXPECT_EQ(cells.back().X, 31);
}

}  // namespace
}  // namespace tandor
