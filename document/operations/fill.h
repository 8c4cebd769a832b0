// The fill tool: the region of like pixels around a cell, painted with one
// value.
#pragma once

#include "document/operations/pixel_grid.h"

namespace tandor {

// Sets Value on the 4-connected region of cells whose stored value equals
// that of cell Seed (colour, mask and so XOR state alike). A seed outside
// the grid changes nothing. The region is walked row span by row span with
// a stack of its own, so that no region is too large for it.
void FloodFill(TPixelGrid& Grid, TCell Seed, TPixelValue Value);

}  // namespace tandor
