// The magnified view's rules, apart from any window: how many cells it has,
// which zoom fits an entry, and when the grid lines show.
#pragma once

#include <algorithm>
#include <cstdint>

namespace tandor::magnified {

// The cells of the view: the entry's size, but never fewer than the 32 x 32
// the classic window was drawn for.
constexpr int32_t MinGridSide = 32;
// The zoom (screen pixels a cell) runs from 1 to MaxZoom.
constexpr int32_t MaxZoom = 10;
// On an entry larger than 32 x 32 the grid shows from this zoom up: below,
// its lines would cover most of the pixels.
constexpr int32_t MinLargeGridZoom = 4;
// The view of a file of entries up to 32 x 32: 320 pixels square.
constexpr int32_t ClassicViewSide = MinGridSide * MaxZoom;

// The largest zoom, 1 to MaxZoom, at which a Width x Height entry fits
// whole in a view of ViewWidth x ViewHeight pixels (1 when none does: the
// view then scrolls).
constexpr int32_t FitZoom(int32_t ViewWidth, int32_t ViewHeight, int32_t Width, int32_t Height) {
  return std::clamp(std::min(ViewWidth / std::max(Width, int32_t{1}), ViewHeight / std::max(Height, int32_t{1})),
                    int32_t{1}, MaxZoom);
}

// Whether the grid lines show on a grid of GridWidth x GridHeight cells at
// Zoom, when the user asked for them.
constexpr bool GridShown(bool Asked, int32_t GridWidth, int32_t GridHeight, int32_t Zoom) {
  const bool large = GridWidth > MinGridSide || GridHeight > MinGridSide;
  return Asked && (!large || Zoom >= MinLargeGridZoom);
}

// The column (or row) of the cell under point At of a view scrolled by
// Scroll pixels at Zoom. Division truncates toward zero: less than a cell
// before the picture is still column or row 0.
constexpr int32_t CellAt(int At, int Scroll, int32_t Zoom) { return (At + Scroll) / Zoom; }

}  // namespace tandor::magnified
