// The window's tools, and the cells of its shape tools.
#pragma once

#include "document/operations/pixel_grid.h"

namespace tandor {

enum class TTool { Pencil, Eraser, Eyedropper, Fill, Line, Rectangle, Ellipse, Select };

// Paints the shape of Tool (line, rectangle, ellipse; Filled: the whole
// box) from From to To on Grid with Value (document/operations/shapes.h).
void PaintToolShape(TPixelGrid& Grid, TTool Tool, bool Filled, TCell From, TCell To, TPixelValue Value);

}  // namespace tandor
