// Whole-entry moves of pixels: flips, quarter turns and shifts by one
// pixel with wrap-around. Stored values move as they are, so that palette
// indexes, masks and XOR pixels are kept exactly.
#pragma once

#include "document/operations/pixel_grid.h"

namespace tandor {

enum class TTransform {
  FlipHorizontal,  // left and right exchanged
  FlipVertical,    // top and bottom exchanged
  RotateLeft,      // a quarter turn counter-clockwise
  RotateRight,     // a quarter turn clockwise
  ShiftLeft,       // one pixel; the column leaving one side comes in on the other
  ShiftRight,
  ShiftUp,
  ShiftDown,
};

// Grid moved by Transform. Quarter turns of a grid that is not square
// raise ENotSquareError (an entry keeps its size).
TPixelGrid Transformed(const TPixelGrid& Grid, TTransform Transform);

}  // namespace tandor
