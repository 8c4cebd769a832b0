// The shape tools' cells: each tool mapped to the document's TShapeKind.
#include "document/operations/shapes.h"
#include "editor/tool_shapes.h"

namespace tandor {

void PaintToolShape(TPixelGrid& Grid, TTool Tool, bool Filled, TCell From, TCell To, TPixelValue Value) {
  TShapeKind shape = TShapeKind::Line;
  if (Tool == TTool::Rectangle) shape = Filled ? TShapeKind::FilledRectangle : TShapeKind::Rectangle;
  if (Tool == TTool::Ellipse) shape = Filled ? TShapeKind::FilledEllipse : TShapeKind::Ellipse;
  PaintShape(Grid, shape, From, To, Value);
}

}  // namespace tandor
