// Painting on the magnified view, the mode circles and the palette press.
#include "editor/form1.h"

namespace tandor {

void TForm1::mTransMouseDown(TObject* Sender, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/,
                             int /*Y*/) {
  const auto* shape = dynamic_cast<const TControl*>(Sender);
  if (shape != nullptr) SetMaskMode(shape->Tag);
}

void TForm1::PaletteMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int X,
                              int Y) {
  const int32_t column = X / 16;
  const int32_t row = Y / 16;
  const int32_t index = 2 * row + column;
  // Only the entry's own colours can be selected.
  if (column > 1 || index < 0 || index >= CurrentEntry().Colors()) return;
  SelectColor(index);
}

void TForm1::Image2MouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int X, int Y) {
  FDrawing = true;
  // Division truncates toward zero: less than a cell left of or above the
  // image is still column or row 0.
  const TCell cell{X / FZoom, Y / FZoom};
  BeginStroke(cell);
  ForEachLineCell(cell, cell, FGridWidth, FGridHeight, [this](int32_t C, int32_t R) { PaintCell(C, R); });
}

void TForm1::Image2MouseMove(TObject* /*Sender*/, TShiftState /*Shift*/, int X, int Y) {
  if (!FDrawing) return;
  // Every cell on the line from the last position is painted, so that a
  // fast drag leaves no gaps; the last position's cell is painted already.
  const TCell cell{X / FZoom, Y / FZoom};
  if (cell == FStrokeCell) return;
  const TCell from = FStrokeCell;
  FStrokeCell = cell;
  ForEachLineCell(from, cell, FGridWidth, FGridHeight, [this, from](int32_t C, int32_t R) {
    if (C != from.X || R != from.Y) PaintCell(C, R);
  });
}

void TForm1::PaintCell(int32_t Column, int32_t Row) {
  // Only a pixel that really changed makes the document differ from its file.
  if (CurrentEntry().Paint(Column, Row, FColor, FMaskMode)) FModified = true;
  ShowPixel(Column, Row);
}

void TForm1::ShowPixel(int32_t X, int32_t Y) {
  // The pixel as the entry now holds it, in its display colour.
  bool isXor = false;
  const TRgba pixel = CurrentEntry().PixelAt(X, Y, &isXor);
  const TColor color = DisplayColor(pixel, isXor);
  Image1->Bitmap.Canvas().SetPixel(X, Y, color);

  // The cell without its first column and row, where grid and hotspot
  // frame lie.
  TCanvas& canvas = Image2->Bitmap.Canvas();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = color;
  canvas.Pen.Color = color;
  canvas.Rectangle(FZoom * X + 1, FZoom * Y + 1, FZoom * X + FZoom, FZoom * Y + FZoom);
}

void TForm1::Image2MouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState /*Shift*/, int /*X*/,
                           int /*Y*/) {
  FDrawing = false;
  EndStroke();
}

}  // namespace tandor
