// The cells a drag paints between two pointer positions: the straight line
// of cells between them (Bresenham), so that a fast drag leaves no gaps.
#pragma once

#include <cstdint>
#include <vector>

namespace tandor {

struct TCell {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(TCell A, TCell B) { return A.X == B.X && A.Y == B.Y; }
};

// The cells of the line from From to To, both included, in drawing order,
// keeping only those inside Width x Height. From == To gives that one cell.
std::vector<TCell> LineCellsWithin(TCell From, TCell To, int32_t Width, int32_t Height);

}  // namespace tandor
