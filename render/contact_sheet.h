// A contact sheet: the cursors of a theme side by side in one picture, each
// in a cell of a grid with its hotspot marked and its name written under it,
// for a theme's README or a look at the whole theme at once. The caller
// gives the cells in the order they are shown (xcurconv --preview: one per
// role of the role table, in role order); nothing here reads files.
//
// Layout, in pixels; every cell of a sheet has the same size:
//   - SheetMargin on every side of the grid; a title, when given, is one
//     line at the top margin and the grid starts TitleHeight lower.
//   - Cells run left to right, Columns to a row (fewer when there are fewer
//     cells), rows top to bottom, without gaps.
//   - The picture area is Area x Area: Area is the sheet's Size, or the
//     largest side of any cell's picture when that is larger.
//   - A cell is, top to bottom, CellPadding, the picture area, CellPadding,
//     then SheetLabelLines lines of LineHeight pixels; across, CellPadding,
//     max(Area, the widest label line), CellPadding, the area centred:
//     (CellWidth - Area) / 2 from the cell's left (integer division).
//   - A picture sits at ((Area - Width) / 2, (Area - Height) / 2) in the area.
//   - Each label line is centred the same way: (CellWidth - its width) / 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/pixel_surface.h"
#include "document/picture.h"
#include "render/bitmap_font.h"
#include "render/display_colors.h"

namespace tandor {

constexpr int32_t SheetMargin = 8;
constexpr int32_t CellPadding = 8;
constexpr int32_t LineHeight = GlyphHeight + 2;
constexpr int32_t TitleHeight = 2 * LineHeight;
constexpr size_t SheetLabelLines = 2;
constexpr int32_t DefaultSheetColumns = 6;
// A longer label line (or a title longer than the sheet is wide) shows as
// many of its first characters as fit with LabelEllipsis after them.
constexpr size_t MaxLabelCharacters = 16;
constexpr const char* LabelEllipsis = "..";
// A sheet is at most this many pixels a side (far more than 17 cursors of
// 256 pixels need), so that no cell list can ask for an absurd picture.
constexpr int32_t MaxSheetSide = 16384;

// The hotspot mark: four arms of HotspotArm pixels along the hotspot's row
// and column, the first HotspotGap pixels away from it, in
// HotspotMarkColor, opaque, over the picture. The hotspot pixel and its
// eight neighbours are never covered, so that the sheet shows the exact
// pixel the hotspot is.
constexpr int32_t HotspotGap = 2;
constexpr int32_t HotspotArm = 3;
// Magenta stands out on light, dark and checked backgrounds, and few
// cursors use it.
constexpr TColor HotspotMarkColor{255, 0, 255};

// Text and the mark of a missing cursor are black, white on the dark
// background.
constexpr TColor TextOnLight{0, 0, 0};
constexpr TColor TextOnDark{255, 255, 255};
constexpr TColor SheetTextColor(TBackdrop Background) {
  return Background == TBackdrop::Dark ? TextOnDark : TextOnLight;
}

struct TSheetCell {
  // The lines written under the picture, at most SheetLabelLines (more are
  // left out), e.g. the role and the X name.
  std::vector<std::string> Label;
  // The cursor's picture (straight RGBA; an XOR pixel shown as
  // XorReplacement), or none: a missing cursor, shown as a box of Size
  // pixels centred in the area, its outline and both diagonals drawn in the
  // text colour.
  std::optional<TPicture> Picture;
  int32_t HotX = 0;  // in the picture; clamped into it
  int32_t HotY = 0;
};

struct TSheetOptions {
  int32_t Size = 32;  // the size the cursors are shown at; at least 1
  int32_t Columns = DefaultSheetColumns;
  // Under the whole sheet; the checkerboard's squares counted from the
  // sheet's top-left corner (BackdropColor of the sheet's pixel).
  TBackdrop Background = TBackdrop::Light;
  std::string Title;  // "" for none
};

// Where things are on a sheet (see the layout above).
struct TSheetLayout {
  int32_t Area = 0;
  int32_t CellWidth = 0;
  int32_t CellHeight = 0;
  int32_t Columns = 0;  // used: at most Options.Columns
  int32_t Rows = 0;
  int32_t GridTop = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // The top-left corners of cell Index and of its picture area.
  TPoint CellOrigin(size_t Index) const;
  TPoint AreaOrigin(size_t Index) const;
};

// A sheet that would be more than MaxSheetSide pixels a side, or options
// out of their range (a Size or Columns below 1).
class ESheetSizeError : public Exception {
public:
  using Exception::Exception;
};

// A line as the sheet writes it: FontText, cut to MaxCharacters with
// LabelEllipsis.
std::string FittedText(const std::string& Text, size_t MaxCharacters);

TSheetLayout SheetLayout(const std::vector<TSheetCell>& Cells, const TSheetOptions& Options);

// The sheet of Cells: opaque RGBA, each picture composited over the
// background ("source over", straight alpha: c = (c_p a + c_b (255 - a)) /
// 255, rounded), its hotspot mark over it, the labels in the text colour.
TPicture ContactSheet(const std::vector<TSheetCell>& Cells, const TSheetOptions& Options);

}  // namespace tandor
