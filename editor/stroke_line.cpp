#include "editor/stroke_line.h"

#include <algorithm>
#include <cstdlib>

namespace tandor {
namespace {

// Pointer positions come from 16-bit window coordinates; a cell further than
// this from the image is brought to this distance, which bounds the walk
// for any input a test or a buggy event may give.
constexpr int64_t MaxCellReach = int64_t{1} << 16;

int64_t Reach(int32_t Value, int32_t Size) {
  return std::clamp<int64_t>(Value, -MaxCellReach, int64_t{Size} + MaxCellReach);
}

}  // namespace

std::vector<TCell> LineCellsWithin(TCell From, TCell To, int32_t Width, int32_t Height) {
  std::vector<TCell> cells;
  int64_t x = Reach(From.X, Width);
  int64_t y = Reach(From.Y, Height);
  const int64_t endX = Reach(To.X, Width);
  const int64_t endY = Reach(To.Y, Height);
  const int64_t dx = std::llabs(endX - x);
  const int64_t dy = -std::llabs(endY - y);
  const int64_t stepX = x < endX ? 1 : -1;
  const int64_t stepY = y < endY ? 1 : -1;
  int64_t error = dx + dy;
  for (;;) {
    if (x >= 0 && y >= 0 && x < Width && y < Height) cells.push_back(TCell{static_cast<int32_t>(x), static_cast<int32_t>(y)});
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
  return cells;
}

}  // namespace tandor
