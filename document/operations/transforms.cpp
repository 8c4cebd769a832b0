/*
 * Builds the moved grid by pulling: for each new pixel, source names the old one to copy, so the
 * result has no gaps and Grid itself stays unchanged.
 */
#include "document/operations/transforms.h"

#include "document/errors.h"

namespace tandor {

TPixelGrid Transformed(const TPixelGrid& Grid, TTransform Transform) {
  const int32_t w = Grid.Width, h = Grid.Height;
  // A quarter turn uses x as a row and y as a column, which would index outside a grid with
  // unequal sides.
  if ((Transform == TTransform::RotateLeft || Transform == TTransform::RotateRight) && w != h)
    throw ENotSquareError(w, h);
  TPixelGrid result(w, h);
  // Each new pixel (x, y) takes the old pixel this gives.
  const auto source = [&](int32_t x, int32_t y) -> TCell {
    switch (Transform) {
      case TTransform::FlipHorizontal:
        return {w - 1 - x, y};
      case TTransform::FlipVertical:
        return {x, h - 1 - y};
      case TTransform::RotateLeft:
        // With w = 4, new (0, 0) takes old (3, 0): the top-right corner moves to the top left.
        return {w - 1 - y, x};
      case TTransform::RotateRight:
        return {y, h - 1 - x};
      case TTransform::ShiftLeft:
        return {x + 1 == w ? 0 : x + 1, y};
      case TTransform::ShiftRight:
        return {x == 0 ? w - 1 : x - 1, y};
      case TTransform::ShiftUp:
        return {x, y + 1 == h ? 0 : y + 1};
      case TTransform::ShiftDown:
        return {x, y == 0 ? h - 1 : y - 1};
    }
    return {x, y};
  };
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const TCell from = source(x, y);
      result.At(x, y) = Grid.At(from.X, from.Y);
    }
  return result;
}

}  // namespace tandor
