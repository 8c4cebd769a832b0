// The cells of the shape tools: a line between two cells, and the
// rectangle or ellipse filling the box between two opposite corners, as
// outlines or filled. Each is a list of cells within the entry; a tool
// paints them with one value (PaintCells).
#pragma once

#include <cstdint>
#include <vector>

#include "document/operations/pixel_grid.h"
#include "document/operations/stroke_line.h"

namespace tandor {

enum class TShapeKind { Line, Rectangle, FilledRectangle, Ellipse, FilledEllipse };

// The cells of Shape from From to To (a line's two ends, or two opposite
// corners of the box, both included, in any order), those inside Width x
// Height, each once, rows top first and left to right in a row. Points
// further than MaxCellReach from the entry are brought to that distance.
std::vector<TCell> ShapeCells(TShapeKind Shape, TCell From, TCell To, int32_t Width, int32_t Height);

// Paints the cells of Shape (as ShapeCells gives them) on Grid with Value,
// without making the list: a shape the size of the entry costs no more than
// its cells.
void PaintShape(TPixelGrid& Grid, TShapeKind Shape, TCell From, TCell To, TPixelValue Value);

// The rectangle whose opposite corners are From and To: its outline (one
// cell wide) or all of it.
std::vector<TCell> RectangleCells(TCell From, TCell To, bool Filled, int32_t Width, int32_t Height);

// The ellipse touching each side of the box whose opposite corners are From
// and To (integer midpoint rule, so that it is symmetric about both axes of
// the box, even sizes included): its outline or all of it. A box one cell
// wide or high is its line of cells; a 2 x 2 box its four cells.
std::vector<TCell> EllipseCells(TCell From, TCell To, bool Filled, int32_t Width, int32_t Height);

}  // namespace tandor
