/*
 * Lays pictures and their labels out in a grid and paints them into one opaque picture.
 * SheetLayout first finds one cell size that holds the largest picture and the widest label, and
 * refuses a sheet beyond MaxSheetSide; ContactSheet then allocates the sheet and fills it from
 * that layout. The painting order matters: the backdrop goes first, because Composite blends each
 * picture over the pixels already there, and the hotspot mark follows its picture. Measuring and
 * drawing both cut labels with FittedText, so a drawn label fits the width computed for it.
 */
#include "render/contact_sheet.h"

#include <algorithm>
#include <cstring>

#include "document/cursor.h"

namespace tandor {

namespace {

// The label lines a cell shows.
size_t ShownLines(const TSheetCell& Cell) { return std::min(Cell.Label.size(), SheetLabelLines); }

// Sums and products of sides in 64 bits, checked against MaxSheetSide
// before they become a picture's side: the cells and their pictures come
// from outside.
int32_t CheckedSide(int64_t Side, const char* What) {
  if (Side > MaxSheetSide)
    throw ESheetSizeError(std::string("the contact sheet would be more than ") + std::to_string(MaxSheetSide) +
                          " pixels " + What);
  return static_cast<int32_t>(Side);
}

void Put(TPicture& Sheet, int64_t X, int64_t Y, TColor Color) {
  if (X < 0 || Y < 0 || X >= Sheet.Width || Y >= Sheet.Height) return;
  Sheet.At(static_cast<int32_t>(X), static_cast<int32_t>(Y)) = TRgba{Color.R, Color.G, Color.B, 255};
}

TColor ColorOf(TRgba Pixel) { return TColor{Pixel.R, Pixel.G, Pixel.B}; }

// Picture composited over the sheet with its top-left at Origin.
void Composite(TPicture& Sheet, const TPicture& Picture, TPoint Origin) {
  for (int32_t y = 0; y < Picture.Height; ++y) {
    for (int32_t x = 0; x < Picture.Width; ++x) {
      // IsXor is asked only when there is one XOR flag per pixel; otherwise the picture counts as
      // having no XOR pixels.
      const bool isXor = Picture.Xor.size() == Picture.Pixels.size() && Picture.IsXor(x, y);
      const TRgba pixel = isXor ? XorReplacement(Picture.At(x, y)) : Picture.At(x, y);
      TRgba& under = Sheet.At(Origin.X + x, Origin.Y + y);
      // XOR pixels were replaced above, so false keeps DisplayColor from turning them grey. Black
      // at alpha 128 over white gives (255 * 127 + 127) / 255 = 127.
      const TColor shown = DisplayColor(pixel, false, ColorOf(under));
      under = TRgba{shown.R, shown.G, shown.B, 255};
    }
  }
}

void MarkHotspot(TPicture& Sheet, TPoint Hotspot) {
  // The distances are 2, 3 and 4: a hotspot in column 10 gets marks in columns 6 to 8 and 12 to
  // 14.
  for (int32_t distance = HotspotGap; distance < HotspotGap + HotspotArm; ++distance) {
    Put(Sheet, Hotspot.X - distance, Hotspot.Y, HotspotMarkColor);
    Put(Sheet, Hotspot.X + distance, Hotspot.Y, HotspotMarkColor);
    Put(Sheet, Hotspot.X, Hotspot.Y - distance, HotspotMarkColor);
    Put(Sheet, Hotspot.X, Hotspot.Y + distance, HotspotMarkColor);
  }
}

// The box of a missing cursor: Side pixels, outline and diagonals.
void MarkMissing(TPicture& Sheet, TPoint Corner, int32_t Side, TColor Color) {
  const int32_t last = Side - 1;
  for (int32_t i = 0; i < Side; ++i) {
    Put(Sheet, Corner.X + i, Corner.Y, Color);
    Put(Sheet, Corner.X + i, Corner.Y + last, Color);
    Put(Sheet, Corner.X, Corner.Y + i, Color);
    Put(Sheet, Corner.X + last, Corner.Y + i, Color);
    Put(Sheet, Corner.X + i, Corner.Y + i, Color);
    Put(Sheet, Corner.X + last - i, Corner.Y + i, Color);
  }
}

}  // namespace

std::string FittedText(const std::string& Text, size_t MaxCharacters) {
  const std::string shown = FontText(Text);
  if (shown.size() <= MaxCharacters) return shown;
  const size_t ellipsis = std::strlen(LabelEllipsis);
  // Without room for more than the ellipsis the text is cut bare; this also keeps the unsigned
  // subtraction below from wrapping. With 16 characters allowed, "left_side_resize_arrow" becomes
  // "left_side_resi..".
  if (MaxCharacters <= ellipsis) return shown.substr(0, MaxCharacters);
  return shown.substr(0, MaxCharacters - ellipsis) + LabelEllipsis;
}

// Needs the layout SheetLayout returns, whose Columns is at least 1, since the index is divided by
// it. With 6 columns, index 7 is column 1 of row 1.
TPoint TSheetLayout::CellOrigin(size_t Index) const {
  const auto columns = static_cast<size_t>(Columns);
  return TPoint{SheetMargin + static_cast<int32_t>(Index % columns) * CellWidth,
                GridTop + static_cast<int32_t>(Index / columns) * CellHeight};
}

TPoint TSheetLayout::AreaOrigin(size_t Index) const {
  const TPoint cell = CellOrigin(Index);
  return TPoint{cell.X + (CellWidth - Area) / 2, cell.Y + CellPadding};
}

TSheetLayout SheetLayout(const std::vector<TSheetCell>& Cells, const TSheetOptions& Options) {
  if (Options.Size < 1 || Options.Columns < 1) throw ESheetSizeError("a contact sheet needs a size and columns");
  TSheetLayout layout;
  int64_t area = Options.Size;
  int64_t labelWidth = 0;
  for (const TSheetCell& cell : Cells) {
    if (cell.Picture) area = std::max<int64_t>({area, cell.Picture->Width, cell.Picture->Height});
    for (size_t line = 0; line < ShownLines(cell); ++line)
      labelWidth = std::max<int64_t>(labelWidth, TextWidth(FittedText(cell.Label[line], MaxLabelCharacters).size()));
  }
  layout.Area = CheckedSide(area, "a side");
  layout.CellWidth = CheckedSide(std::max(area, labelWidth) + 2 * CellPadding, "wide");
  // Room for SheetLabelLines lines is kept even when cells have fewer labels, so a 32-pixel area
  // gives 32 + 16 + 22 = 70.
  layout.CellHeight =
      CheckedSide(area + 2 * CellPadding + static_cast<int64_t>(SheetLabelLines) * LineHeight, "high");
  const auto count = static_cast<int64_t>(Cells.size());
  // An empty list still counts as one column, so the division below has a divisor; it then gives 0
  // rows.
  layout.Columns = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(count, 1), Options.Columns));
  // Rounds up: 7 cells in 6 columns take (7 + 5) / 6 = 2 rows.
  const int64_t rows = (count + layout.Columns - 1) / layout.Columns;
  layout.GridTop = SheetMargin + (Options.Title.empty() ? 0 : TitleHeight);
  layout.Width = CheckedSide(2 * int64_t{SheetMargin} + int64_t{layout.Columns} * layout.CellWidth, "wide");
  layout.Height = CheckedSide(layout.GridTop + rows * layout.CellHeight + SheetMargin, "high");
  // Narrowed only after the height check, which bounds the rows too.
  layout.Rows = static_cast<int32_t>(rows);
  return layout;
}

TPicture ContactSheet(const std::vector<TSheetCell>& Cells, const TSheetOptions& Options) {
  const TSheetLayout layout = SheetLayout(Cells, Options);
  TPicture sheet(layout.Width, layout.Height);
  for (int32_t y = 0; y < sheet.Height; ++y) {
    for (int32_t x = 0; x < sheet.Width; ++x) {
      const TColor color = BackdropColor(Options.Background, x, y);
      sheet.At(x, y) = TRgba{color.R, color.G, color.B, 255};
    }
  }
  const TColor text = SheetTextColor(Options.Background);
  if (!Options.Title.empty()) {
    // n characters take n * GlyphAdvance - 1 pixels, hence the + 1: a sheet 682 wide has 666
    // between its margins and fits 667 / 6 = 111 characters.
    const auto fitting = static_cast<size_t>((layout.Width - 2 * SheetMargin + 1) / GlyphAdvance);
    DrawText(sheet, SheetMargin, SheetMargin, FittedText(Options.Title, fitting), text);
  }
  for (size_t i = 0; i < Cells.size(); ++i) {
    const TSheetCell& cell = Cells[i];
    const TPoint cellOrigin = layout.CellOrigin(i);
    const TPoint area = layout.AreaOrigin(i);
    if (cell.Picture) {
      const TPicture& picture = *cell.Picture;
      const TPoint origin{area.X + (layout.Area - picture.Width) / 2, area.Y + (layout.Area - picture.Height) / 2};
      Composite(sheet, picture, origin);
      // An empty picture has no pixel to clamp the hotspot to, so it gets no mark.
      if (picture.Width > 0 && picture.Height > 0)
        MarkHotspot(sheet, TPoint{origin.X + InsidePicture(cell.HotX, picture.Width),
                                  origin.Y + InsidePicture(cell.HotY, picture.Height)});
    } else {
      // The box keeps the asked size even where a larger picture widened the area: 32 in an area
      // of 48 starts 8 pixels in.
      const int32_t offset = (layout.Area - Options.Size) / 2;
      MarkMissing(sheet, TPoint{area.X + offset, area.Y + offset}, Options.Size, text);
    }
    for (size_t line = 0; line < ShownLines(cell); ++line) {
      const std::string shown = FittedText(cell.Label[line], MaxLabelCharacters);
      const int32_t x = cellOrigin.X + (layout.CellWidth - TextWidth(shown.size())) / 2;
      const int32_t y = area.Y + layout.Area + CellPadding + static_cast<int32_t>(line) * LineHeight;
      DrawText(sheet, x, y, shown, text);
    }
  }
  return sheet;
}

}  // namespace tandor
