// The stored values of an entry's pixels as one grid: what the drawing
// tools read and change, apart from the entry, so that each is a plain
// function whose result is stored back in one go (and undone as one step).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/cursor_entry.h"
#include "document/entry_image.h"
#include "document/operations/stroke_line.h"

namespace tandor {

struct TPixelGrid {
  int32_t Width = 0;
  int32_t Height = 0;
  // Width x Height values, rows top first.
  std::vector<TPixelValue> Values;

  TPixelGrid() = default;
  TPixelGrid(int32_t W, int32_t H, TPixelValue Fill = {})
      : Width(W), Height(H), Values(static_cast<size_t>(W) * static_cast<size_t>(H), Fill) {}
  bool Contains(int32_t X, int32_t Y) const { return X >= 0 && Y >= 0 && X < Width && Y < Height; }
  size_t IndexOf(int32_t X, int32_t Y) const { return static_cast<size_t>(Y) * static_cast<size_t>(Width) + X; }
  TPixelValue& At(int32_t X, int32_t Y) { return Values[IndexOf(X, Y)]; }
  const TPixelValue& At(int32_t X, int32_t Y) const { return Values[IndexOf(X, Y)]; }
  friend bool operator==(const TPixelGrid& A, const TPixelGrid& B) {
    return A.Width == B.Width && A.Height == B.Height && A.Values == B.Values;
  }
  friend bool operator!=(const TPixelGrid& A, const TPixelGrid& B) { return !(A == B); }
};

// The entry's pixels as a grid.
inline TPixelGrid GridOf(const TCursorEntry& Entry) {
  TPixelGrid grid;
  grid.Width = Entry.Width();
  grid.Height = Entry.Height();
  grid.Values = Entry.Values();
  return grid;
}

// Sets Cells of Grid to Value; cells outside the grid are skipped.
inline void PaintCells(TPixelGrid& Grid, const std::vector<TCell>& Cells, TPixelValue Value) {
  for (const TCell& cell : Cells)
    if (Grid.Contains(cell.X, cell.Y)) Grid.At(cell.X, cell.Y) = Value;
}

}  // namespace tandor
