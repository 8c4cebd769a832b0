// The classic palette (palette_view.h).
#include "editor/palette_view.h"

#include <utility>

namespace tandor {
namespace {

void DrawPaletteCell(TCanvas& Canvas, int32_t Index) {
  constexpr int Cell = TPaletteView::CellSide;
  const int c = Index % 2;
  const int r = Index / 2;
  // The extra 1 makes neighbours share a border line: index 5 spans x 16 to 33 and y 32 to 49,
  // index 7 starts at y 48.
  Canvas.Rectangle(Cell * c, Cell * r, Cell * c + Cell + 1, Cell * r + Cell + 1);
}

}  // namespace

TPaletteView::TPaletteView(TImage& Palette, TEditorDocument& Document, std::function<int32_t()> Selected)
    : FPalette(Palette), FDocument(Document), FSelected(std::move(Selected)) {
  FDocument.Subscribe(*this);
}

// FDocument is still used here, so the document must outlive the view.
TPaletteView::~TPaletteView() { FDocument.Unsubscribe(*this); }

void TPaletteView::Draw() {
  const TCursorEntry& entry = FDocument.CurrentEntry();
  TBitmap& palette = FPalette.Bitmap;
  palette.SetWidth(FPalette.Width());
  // Half a cell per colour, plus the closing border: 16 colours give 129.
  palette.SetHeight(CellSide / 2 * entry.Colors() + 1);
  FPalette.Invalidate();
  TCanvas& canvas = palette.Canvas();
  canvas.Pen.Color = clBlack;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  for (int32_t r = 0; r < entry.Colors() / 2; ++r) {
    for (int32_t c = 0; c < 2; ++c) {
      canvas.Brush.Color = entry.PaletteColor(2 * r + c);
      DrawPaletteCell(canvas, 2 * r + c);
    }
  }
  // The selected frame comes last and unfilled, so no neighbour's black border covers it and its
  // colour stays visible.
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen.Color = clWhite;
  DrawPaletteCell(canvas, FSelected());
}

void TPaletteView::ShowSelected(int32_t Old, int32_t New) {
  TCanvas& canvas = FPalette.Bitmap.Canvas();
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen.Color = clBlack;
  // Old goes first: where the two cells touch, black drawn later would cut New's white frame.
  DrawPaletteCell(canvas, Old);
  canvas.Pen.Color = clWhite;
  DrawPaletteCell(canvas, New);
}

}  // namespace tandor
