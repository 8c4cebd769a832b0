// The fill: the 4-connected region of exactly equal stored values, checked
// against a plain breadth-first walk on patterned grids.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "document/operations/fill.h"

namespace tandor {
namespace {

// The region by the slowest obvious walk.
TPixelGrid ReferenceFill(TPixelGrid Grid, TCell Seed, TPixelValue Value) {
  const TPixelValue target = Grid.At(Seed.X, Seed.Y);
  if (target == Value) return Grid;
  std::deque<TCell> queue{Seed};
  Grid.At(Seed.X, Seed.Y) = Value;
  while (!queue.empty()) {
    const TCell c = queue.front();
    queue.pop_front();
    for (const TCell n : {TCell{c.X - 1, c.Y}, TCell{c.X + 1, c.Y}, TCell{c.X, c.Y - 1}, TCell{c.X, c.Y + 1}})
      if (Grid.Contains(n.X, n.Y) && Grid.At(n.X, n.Y) == target) {
        Grid.At(n.X, n.Y) = Value;
        queue.push_back(n);
      }
  }
  return Grid;
}

constexpr TPixelValue Wall{7, false};
constexpr TPixelValue Floor{0, true};
constexpr TPixelValue Paint{3, false};

// Walls by a scrambled pattern, dense enough for pockets, spans broken in
// many places and regions that wind up and down.
TPixelGrid Patterned(int32_t W, int32_t H, uint32_t Seed) {
  TPixelGrid grid(W, H, Floor);
  uint32_t state = Seed;
  for (TPixelValue& v : grid.Values) {
    state = state * 1664525u + 1013904223u;
    if ((state >> 24) % 5 < 2) v = Wall;
  }
  return grid;
}

TEST(FloodFill, PaintsTheSameRegionAsABreadthFirstWalk) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const TPixelGrid grid = Patterned(23, 17, seed);
    for (const TCell start : {TCell{0, 0}, TCell{11, 8}, TCell{22, 16}, TCell{5, 13}}) {
      TPixelGrid filled = grid;
      FloodFill(filled, start, Paint);
      EXPECT_EQ(filled, ReferenceFill(grid, start, Paint)) << "seed " << seed;
    }
  }
}

TEST(FloodFill, ComparesColourMaskAndXorAlike) {
  // Same colour, one masked (an XOR pixel), one not; a diagonal neighbour.
  TPixelGrid grid(3, 2, TPixelValue{5, false});
  grid.At(1, 0) = TPixelValue{5, true};
  grid.At(0, 1) = TPixelValue{6, false};
  grid.At(1, 1) = TPixelValue{6, false};
  FloodFill(grid, {0, 0}, Paint);
  EXPECT_EQ(grid.At(0, 0), Paint);
  EXPECT_EQ(grid.At(1, 0), (TPixelValue{5, true}));
  EXPECT_EQ(grid.At(2, 0), (TPixelValue{5, false})) << "reached only through the XOR pixel";
  EXPECT_EQ(grid.At(2, 1), (TPixelValue{5, false})) << "diagonal only";
}

TEST(FloodFill, OwnValueOrSeedOutsideChangesNothing) {
  TPixelGrid grid = Patterned(9, 9, 3);
  const TPixelGrid before = grid;
  FloodFill(grid, {4, 4}, grid.At(4, 4));
  FloodFill(grid, {-1, 4}, Paint);
  FloodFill(grid, {4, 9}, Paint);
  EXPECT_EQ(grid, before);
}

TEST(FloodFill, AWholeLargestEntryWithoutRecursion) {
  TPixelGrid grid(256, 256, Floor);
  // A comb of walls: one region snaking through every row.
  for (int32_t y = 1; y < 256; y += 2)
    for (int32_t x = 0; x < 255; ++x) grid.At((y / 2) % 2 == 0 ? x : x + 1, y) = Wall;
  const TPixelGrid expected = ReferenceFill(grid, {0, 0}, Paint);
  FloodFill(grid, {0, 0}, Paint);
  EXPECT_EQ(grid, expected);
  EXPECT_EQ(grid.At(255, 254), Paint);
}

}  // namespace
}  // namespace tandor
