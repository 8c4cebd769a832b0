/*
 * Collects the cells that ForEachLineCell visits into a list, kept in drawing order from From.
 */
#include "document/operations/stroke_line.h"

namespace tandor {

std::vector<TCell> LineCellsWithin(TCell From, TCell To, int32_t Width, int32_t Height) {
  std::vector<TCell> cells;
  ForEachLineCell(From, To, Width, Height, [&cells](int32_t X, int32_t Y) { cells.push_back(TCell{X, Y}); });
  return cells;
}

}  // namespace tandor
