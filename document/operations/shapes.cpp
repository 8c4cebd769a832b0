#include "document/operations/shapes.h"

#include <algorithm>
#include <limits>

namespace tandor {

namespace {

int64_t Reach(int32_t Value, int32_t Size) {
  return std::clamp<int64_t>(Value, -MaxCellReach, int64_t{Size} + MaxCellReach);
}

// The box between two corners, both included, its coordinates within reach.
struct TBox {
  int64_t Left, Top, Right, Bottom;
};

TBox BoxBetween(TCell From, TCell To, int32_t Width, int32_t Height) {
  const int64_t x0 = Reach(From.X, Width), x1 = Reach(To.X, Width);
  const int64_t y0 = Reach(From.Y, Height), y1 = Reach(To.Y, Height);
  return TBox{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

void SortCells(std::vector<TCell>& Cells) {
  std::sort(Cells.begin(), Cells.end(), [](TCell A, TCell B) { return A.Y != B.Y ? A.Y < B.Y : A.X < B.X; });
  Cells.erase(std::unique(Cells.begin(), Cells.end()), Cells.end());
}

// Calls Visit(X, Y) for each cell of the rectangle inside the entry, once,
// rows top first.
template <class TVisit>
void WalkRectangle(TCell From, TCell To, bool Filled, int32_t Width, int32_t Height, TVisit&& Visit) {
  const TBox box = BoxBetween(From, To, Width, Height);
  // Only the part within the entry is walked.
  const int64_t top = std::max<int64_t>(box.Top, 0), bottom = std::min<int64_t>(box.Bottom, int64_t{Height} - 1);
  const int64_t left = std::max<int64_t>(box.Left, 0), right = std::min<int64_t>(box.Right, int64_t{Width} - 1);
  for (int64_t y = top; y <= bottom; ++y) {
    const bool edgeRow = y == box.Top || y == box.Bottom;
    for (int64_t x = left; x <= right; ++x)
      if (Filled || edgeRow || x == box.Left || x == box.Right) Visit(static_cast<int32_t>(x), static_cast<int32_t>(y));
  }
}

// Calls Visit(X, Y) for each cell of the ellipse inside the entry: a filled
// one once each, rows top first; an outline's cells in drawing order, some
// twice.
template <class TVisit>
void WalkEllipse(TCell From, TCell To, bool Filled, int32_t Width, int32_t Height, TVisit&& Visit) {
  const TBox box = BoxBetween(From, To, Width, Height);
  // Each row of the entry keeps the leftmost and rightmost cell of the
  // outline on it: the span a filled ellipse covers.
  constexpr int64_t none = std::numeric_limits<int64_t>::max();
  std::vector<int64_t> rowLeft(static_cast<size_t>(Height), none);
  std::vector<int64_t> rowRight(static_cast<size_t>(Height), -none);
  const auto plot = [&](int64_t X, int64_t Y) {
    if (Y < 0 || Y >= Height) return;
    int64_t& left = rowLeft[static_cast<size_t>(Y)];
    int64_t& right = rowRight[static_cast<size_t>(Y)];
    left = std::min(left, X);
    right = std::max(right, X);
    if (!Filled && X >= 0 && X < Width) Visit(static_cast<int32_t>(X), static_cast<int32_t>(Y));
  };

  // The midpoint ellipse within a box (A. Zingl, "A Rasterizing Algorithm
  // for Drawing Curves", 2012, plotEllipseRect), in whole numbers: the four
  // quadrants are plotted together from the middle row outwards, so that the
  // result is symmetric. Sides are at most 2 MaxCellReach + 256, so the
  // error terms (about 8 a^2 b) stay far inside 64 bits.
  int64_t x0 = box.Left, x1 = box.Right, y0 = box.Top, y1 = box.Bottom;
  int64_t a = x1 - x0, b = y1 - y0, b1 = b & 1;
  int64_t dx = 4 * (1 - a) * b * b, dy = 4 * (b1 + 1) * a * a;
  int64_t err = dx + dy + b1 * a * a;
  y0 += (b + 1) / 2;
  y1 = y0 - b1;
  a = 8 * a * a;
  b1 = 8 * b * b;
  do {
    plot(x1, y0);
    plot(x0, y0);
    plot(x0, y1);
    plot(x1, y1);
    const int64_t e2 = 2 * err;
    if (e2 <= dy) {
      ++y0;
      --y1;
      err += dy += a;
    }
    if (e2 >= dx || 2 * err > dy) {
      ++x0;
      --x1;
      err += dx += b1;
    }
  } while (x0 <= x1);
  // A flat ellipse (a box one or two cells wide) stops early: its two tips
  // are finished here.
  while (y0 - y1 <= b) {
    plot(x0 - 1, y0);
    plot(x1 + 1, y0++);
    plot(x0 - 1, y1);
    plot(x1 + 1, y1--);
  }

  if (!Filled) return;
  for (int32_t y = 0; y < Height; ++y) {
    const int64_t left = std::max<int64_t>(rowLeft[static_cast<size_t>(y)], 0);
    const int64_t right = std::min<int64_t>(rowRight[static_cast<size_t>(y)], int64_t{Width} - 1);
    for (int64_t x = left; x <= right; ++x) Visit(static_cast<int32_t>(x), y);
  }
}

// Calls Visit(X, Y) for the cells of Shape inside the entry.
template <class TVisit>
void WalkShape(TShapeKind Shape, TCell From, TCell To, int32_t Width, int32_t Height, TVisit&& Visit) {
  switch (Shape) {
    case TShapeKind::Line:
      ForEachLineCell(From, To, Width, Height, Visit);
      return;
    case TShapeKind::Rectangle:
    case TShapeKind::FilledRectangle:
      WalkRectangle(From, To, Shape == TShapeKind::FilledRectangle, Width, Height, Visit);
      return;
    case TShapeKind::Ellipse:
    case TShapeKind::FilledEllipse:
      WalkEllipse(From, To, Shape == TShapeKind::FilledEllipse, Width, Height, Visit);
      return;
  }
}

std::vector<TCell> CellsOf(TShapeKind Shape, TCell From, TCell To, int32_t Width, int32_t Height) {
  std::vector<TCell> cells;
  WalkShape(Shape, From, To, Width, Height, [&cells](int32_t X, int32_t Y) { cells.push_back(TCell{X, Y}); });
  SortCells(cells);
  return cells;
}

}  // namespace

std::vector<TCell> RectangleCells(TCell From, TCell To, bool Filled, int32_t Width, int32_t Height) {
  return CellsOf(Filled ? TShapeKind::FilledRectangle : TShapeKind::Rectangle, From, To, Width, Height);
}

std::vector<TCell> EllipseCells(TCell From, TCell To, bool Filled, int32_t Width, int32_t Height) {
  return CellsOf(Filled ? TShapeKind::FilledEllipse : TShapeKind::Ellipse, From, To, Width, Height);
}

std::vector<TCell> ShapeCells(TShapeKind Shape, TCell From, TCell To, int32_t Width, int32_t Height) {
  return CellsOf(Shape, From, To, Width, Height);
}

void PaintShape(TPixelGrid& Grid, TShapeKind Shape, TCell From, TCell To, TPixelValue Value) {
  WalkShape(Shape, From, To, Grid.Width, Grid.Height, [&Grid, Value](int32_t X, int32_t Y) { Grid.At(X, Y) = Value; });
}

}  // namespace tandor
