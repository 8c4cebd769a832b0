// The window's tools, and the cells of its shape tools, apart from
// platform/controls.h: its TShape control shares a name with the
// document's TShape (document/operations/shapes.h).
#pragma once

#include "document/operations/pixel_grid.h"

namespace tandor {

enum class TTool { Pencil, Eraser, Eyedropper, Fill, Line, Rectangle, Ellipse, Select };

// Paints the shape of Tool (line, rectangle, ellipse; Filled: the whole
// box) from From to To on Grid with Value (document/operations/shapes.h,
// in a file of its own: its TShape and the platform's TShape control share
// a name).
void PaintToolShape(TPixelGrid& Grid, TTool Tool, bool Filled, TCell From, TCell To, TPixelValue Value);

}  // namespace tandor
