// The cells a drag paints between two pointer positions: the straight line
// of cells between them (Bresenham), so that a fast drag leaves no gaps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace tandor {

struct TCell {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(TCell A, TCell B) { return A.X == B.X && A.Y == B.Y; }
  friend bool operator!=(TCell A, TCell B) { return !(A == B); }
};

// Pointer positions come from 16-bit window coordinates; a cell further than
// this from the image is brought to this distance, which bounds the walk
// for any input a test or a buggy event may give.
constexpr int64_t MaxCellReach = int64_t{1} << 16;

// Calls Paint(X, Y) for the cells of the line from From to To, both
// included, in drawing order, keeping only those inside Width x Height.
// From == To gives that one cell.
template <class TPaint>
void ForEachLineCell(TCell From, TCell To, int32_t Width, int32_t Height, TPaint&& Paint) {
  const auto reach = [](int32_t Value, int32_t Size) {
    return std::clamp<int64_t>(Value, -MaxCellReach, int64_t{Size} + MaxCellReach);
  };
  int64_t x = reach(From.X, Width);
  int64_t y = reach(From.Y, Height);
  const int64_t endX = reach(To.X, Width);
  const int64_t endY = reach(To.Y, Height);
  const int64_t dx = std::llabs(endX - x);
  const int64_t dy = -std::llabs(endY - y);
  const int64_t stepX = x < endX ? 1 : -1;
  const int64_t stepY = y < endY ? 1 : -1;
  int64_t error = dx + dy;
  for (;;) {
    if (x >= 0 && y >= 0 && x < Width && y < Height) Paint(static_cast<int32_t>(x), static_cast<int32_t>(y));
    if (x == endX && y == endY) break;
    const int64_t twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

// The same cells as a list.
std::vector<TCell> LineCellsWithin(TCell From, TCell To, int32_t Width, int32_t Height);

}  // namespace tandor
