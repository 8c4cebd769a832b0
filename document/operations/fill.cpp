#include "document/operations/fill.h"

#include <vector>

namespace tandor {

void FloodFill(TPixelGrid& Grid, TCell Seed, TPixelValue Value) {
  if (!Grid.Contains(Seed.X, Seed.Y)) return;
  const TPixelValue target = Grid.At(Seed.X, Seed.Y);
  // Painting a region with its own value would find it again forever.
  if (target == Value) return;
  std::vector<TCell> pending{Seed};
  while (!pending.empty()) {
    const TCell cell = pending.back();
    pending.pop_back();
    TPixelValue* row = &Grid.Values[Grid.IndexOf(0, cell.Y)];
    if (row[cell.X] != target) continue;  // filled since it was pushed
    int32_t left = cell.X, right = cell.X;
    while (left > 0 && row[left - 1] == target) --left;
    while (right + 1 < Grid.Width && row[right + 1] == target) ++right;
    for (int32_t x = left; x <= right; ++x) row[x] = Value;
    // One cell of each run of target cells above and below the span starts
    // that run's own span.
    for (const int32_t y : {cell.Y - 1, cell.Y + 1}) {
      if (y < 0 || y >= Grid.Height) continue;
      const TPixelValue* next = &Grid.Values[Grid.IndexOf(0, y)];
      for (int32_t x = left; x <= right; ++x) {
        if (next[x] != target) continue;
        pending.push_back(TCell{x, y});
        while (x + 1 <= right && next[x + 1] == target) ++x;
      }
    }
  }
}

}  // namespace tandor
