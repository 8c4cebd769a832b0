// Sets of cells that the tools' tests expect painted: a row, a box's
// outline or all of it.
#pragma once

#include <set>
#include <utility>

namespace tandor::testing {

using TCells = std::set<std::pair<int, int>>;

inline TCells Row(int Y, int From, int To) {
  TCells cells;
  for (int x = From; x <= To; ++x) cells.insert({x, Y});
  return cells;
}

inline TCells Box(int X0, int Y0, int X1, int Y1, bool Filled) {
  TCells cells;
  for (int y = Y0; y <= Y1; ++y)
    for (int x = X0; x <= X1; ++x)
      if (Filled || x == X0 || x == X1 || y == Y0 || y == Y1) cells.insert({x, y});
  return cells;
}

}  // namespace tandor::testing
