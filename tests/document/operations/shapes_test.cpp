// The cells of the shape tools: ellipses symmetric and touching their box
// for every small box, thin and tiny boxes, rectangles, corners far away.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "document/operations/shapes.h"

namespace tandor {
namespace {

using TCellSet = std::set<std::pair<int32_t, int32_t>>;

TCellSet SetOf(const std::vector<TCell>& Cells) {
  TCellSet set;
  for (const TCell& c : Cells) set.insert({c.X, c.Y});
  return set;
}

// Every box from 1 x 1 to 12 x 12, placed away from the entry's edges.
TEST(Ellipse, IsSymmetricTouchesEachSideAndFillsWithinItsOutline) {
  constexpr int32_t side = 20, left = 3, top = 4;
  for (int32_t w = 1; w <= 12; ++w)
    for (int32_t h = 1; h <= 12; ++h) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
      const TCell a{left, top}, b{left + w - 1, top + h - 1};
      const std::vector<TCell> outlineCells = EllipseCells(b, a, false, side, side);
      const TCellSet outline = SetOf(outlineCells);
      const TCellSet filled = SetOf(EllipseCells(a, b, true, side, side));
      EXPECT_EQ(outline.size(), outlineCells.size()) << "each cell once";
      for (const auto& [x, y] : outline) {
        EXPECT_TRUE(x >= a.X && x <= b.X && y >= a.Y && y <= b.Y);
        EXPECT_TRUE(outline.count({a.X + b.X - x, y})) << "mirrored left to right";
        EXPECT_TRUE(outline.count({x, a.Y + b.Y - y})) << "mirrored top to bottom";
        EXPECT_TRUE(filled.count({x, y})) << "the outline is part of the filled ellipse";
      }
      const auto touches = [&](auto Pred) { return std::any_of(outline.begin(), outline.end(), Pred); };
      EXPECT_TRUE(touches([&](const auto& c) { return c.first == a.X; }));
      EXPECT_TRUE(touches([&](const auto& c) { return c.first == b.X; }));
      EXPECT_TRUE(touches([&](const auto& c) { return c.second == a.Y; }));
      EXPECT_TRUE(touches([&](const auto& c) { return c.second == b.Y; }));
      // Each row of the filled ellipse is one unbroken span, every row of
      // the box has one.
      for (int32_t y = a.Y; y <= b.Y; ++y) {
        int32_t count = 0, first = side, last = -1;
        for (const auto& [cx, cy] : filled)
          if (cy == y) ++count, first = std::min(first, cx), last = std::max(last, cx);
        EXPECT_GT(count, 0) << "row " << y;
        EXPECT_EQ(count, last - first + 1) << "row " << y;
      }
    }
}

TEST(Ellipse, ThinAndTinyBoxesAreTheirCells) {
  struct TCase {
    TCell A, B;
    size_t Cells;
  };
  for (const TCase& c : {TCase{{2, 1}, {2, 7}, 7}, TCase{{1, 3}, {6, 3}, 6}, TCase{{4, 4}, {5, 5}, 4},
                         TCase{{0, 0}, {0, 0}, 1}, TCase{{3, 0}, {4, 7}, 16}}) {
    EXPECT_EQ(EllipseCells(c.A, c.B, false, 8, 8).size(), c.Cells);
    EXPECT_EQ(EllipseCells(c.A, c.B, true, 8, 8).size(), c.Cells);
  }
}

TEST(Rectangle, OutlineAndFilledCells) {
  EXPECT_EQ(RectangleCells({1, 1}, {4, 3}, false, 8, 8).size(), 10u);
  EXPECT_EQ(RectangleCells({4, 3}, {1, 1}, true, 8, 8).size(), 12u);
  EXPECT_EQ(RectangleCells({2, 2}, {2, 2}, false, 8, 8).size(), 1u);
  // Cut by the entry's edge: only the sides inside remain.
  EXPECT_EQ(SetOf(RectangleCells({-2, -2}, {1, 1}, false, 8, 8)), (TCellSet{{0, 1}, {1, 1}, {1, 0}}));
}

// Corners from a pointer far outside the entry: bounded work, cells inside
// only, sorted rows first.
TEST(Shapes, FarCornersGiveOnlyCellsInside) {
  constexpr int32_t far = 2'000'000'000;
  for (TShapeKind shape : {TShapeKind::Line, TShapeKind::Rectangle, TShapeKind::FilledRectangle, TShapeKind::Ellipse,
                           TShapeKind::FilledEllipse}) {
    const std::vector<TCell> cells = ShapeCells(shape, {-far, -far}, {far, far}, 16, 16);
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_TRUE(cells[i].X >= 0 && cells[i].Y >= 0 && cells[i].X < 16 && cells[i].Y < 16);
      if (i > 0)
        EXPECT_TRUE(cells[i - 1].Y < cells[i].Y || (cells[i - 1].Y == cells[i].Y && cells[i - 1].X < cells[i].X));
    }
  }
  EXPECT_EQ(ShapeCells(TShapeKind::FilledRectangle, {-far, -far}, {far, far}, 16, 16).size(), 256u);
  EXPECT_EQ(ShapeCells(TShapeKind::Line, {-far, -far}, {far, far}, 16, 16).size(), 16u);
}

// Painting a shape straight on a grid paints exactly its list of cells.
TEST(Shapes, PaintedAsTheirCells) {
  const TPixelValue paint{1, false};
  for (TShapeKind shape : {TShapeKind::Line, TShapeKind::Rectangle, TShapeKind::FilledRectangle, TShapeKind::Ellipse,
                           TShapeKind::FilledEllipse})
    for (const auto& [from, to] : {std::pair<TCell, TCell>{{-3, 2}, {9, 6}}, {{5, 5}, {1, 0}}, {{2, 2}, {2, 2}}}) {
      TPixelGrid painted(8, 7), listed(8, 7);
      PaintShape(painted, shape, from, to, paint);
      PaintCells(listed, ShapeCells(shape, from, to, 8, 7), paint);
      EXPECT_EQ(painted, listed) << static_cast<int>(shape);
    }
}

}  // namespace
}  // namespace tandor
