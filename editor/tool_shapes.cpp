// The shape tools' cells: kept from platform/controls.h, whose TShape
// control shares its name with the document's TShape.
#include "document/operations/shapes.h"
#include "editor/tool_shapes.h"

namespace tandor {

void PaintToolShape(TPixelGrid& Grid, TTool Tool, bool Filled, TCell From, TCell To, TPixelValue Value) {
  TShape shape = TShape::Line;
  if (Tool == TTool::Rectangle) shape = Filled ? TShape::FilledRectangle : TShape::Rectangle;
  if (Tool == TTool::Ellipse) shape = Filled ? TShape::FilledEllipse : TShape::Ellipse;
  PaintShape(Grid, shape, From, To, Value);
}

}  // namespace tandor
