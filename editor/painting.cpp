// Painting on the magnified view, the mode circles and the palette press.
#include "editor/form1.h"
#include "editor/tools.h"
#include "render/display_colors.h"

namespace tandor {

void TForm1::ModeCircleMouseDown(TObject* Sender, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/, int /*Y*/) {
  const auto* shape = dynamic_cast<const TControl*>(Sender);
  if (shape != nullptr) SetMaskMode(static_cast<TPaintMode>(shape->Tag));
}

void TForm1::PaletteMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int X, int Y) {
  const int32_t column = X / 16;
  const int32_t row = Y / 16;
  const int32_t index = 2 * row + column;
  // Only the entry's own colours can be selected.
  if (column > 1 || index < 0 || index >= CurrentEntry().Colors()) return;
  SelectColor(index);
}

void TForm1::MagnifiedViewMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState Shift, int X, int Y) {
  const TCell cell = CellAt(X, Y);
  // The pencil and the eraser paint here; the other tools are the tool box's.
  if (FTools->Tool() != TTool::Pencil && FTools->Tool() != TTool::Eraser) {
    FTools->Press(cell, Shift);
    return;
  }
  FDrawing = true;
  BeginStroke(cell);
  // Only the entry's own cells are painted, not those outside a smaller one.
  ForEachLineCell(cell, cell, CurrentEntry().Width(), CurrentEntry().Height(),
                  [this](int32_t C, int32_t R) { PaintCell(C, R); });
}

void TForm1::MagnifiedViewMouseMove(TObject* /*Sender*/, TShiftState Shift, int X, int Y) {
  const TCell under = CellAt(X, Y);
  ShowStatus(under.X, under.Y);
  FTools->Drag(under, Shift);
  if (!FDrawing) return;
  // Every cell on the line from the last position is painted, so that a
  // fast drag leaves no gaps; the last position's cell is painted already.
  const TCell cell = CellAt(X, Y);
  if (cell == FStrokeCell) return;
  const TCell from = FStrokeCell;
  FStrokeCell = cell;
  ForEachLineCell(from, cell, CurrentEntry().Width(), CurrentEntry().Height(), [this, from](int32_t C, int32_t R) {
    if (C != from.X || R != from.Y) PaintCell(C, R);
  });
}

void TForm1::PaintCell(int32_t Column, int32_t Row) {
  // Only a pixel that really changed makes the document differ from its file.
  // A palette colour paints by its index, as the classic palette always did.
  const bool changed = FTools->Tool() == TTool::Pencil && FTools->FromPalette()
                           ? CurrentEntry().Paint(Column, Row, FColor, FMaskMode)
                           : CurrentEntry().Store(Column, Row, FTools->CurrentValue());
  FDocument.PixelPainted(Column, Row, changed);
}

void TForm1::PixelChanged(int32_t X, int32_t Y) { ShowPixel(X, Y); }

void TForm1::ShowPixel(int32_t X, int32_t Y) {
  // The pixel as the entry now holds it, in its display colour.
  bool isXor = false;
  const TRgba pixel = CurrentEntry().PixelAt(X, Y, &isXor);
  const TColor color = DisplayColorAt(pixel, isXor, FBackdrop, X, Y);
  ActualSize->Bitmap.Canvas().SetPixel(X, Y, color);

  // The whole cell; with the grid shown, all but its first column and row,
  // where the grid line and the hotspot frame lie.
  TCanvas& canvas = MagnifiedView->Bitmap.Canvas();
  canvas.Brush = TBrush{color, TBrushStyle::bsSolid};
  const int line = GridShown() ? 1 : 0;
  canvas.FillRect(TRect{FZoom * X + line, FZoom * Y + line, FZoom * X + FZoom, FZoom * Y + FZoom});
}

void TForm1::MagnifiedViewMouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState Shift, int X, int Y) {
  if (FTools->Tool() != TTool::Pencil && FTools->Tool() != TTool::Eraser) {
    FTools->Release(CellAt(X, Y), Shift);
    return;
  }
  FDrawing = false;
  EndStroke();
}

}  // namespace tandor
