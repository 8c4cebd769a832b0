// The pictures of the current entry: counter, actual-size image, magnified
// view with grid and hotspot mark, rulers' geometry, palette and the mode
// circles; zoom, grid and navigation.
#include <algorithm>
#include <string>

#include "editor/form1.h"

namespace tandor {
namespace {

// Palette cells are 16 pixels apart, two to a row, with shared borders.
constexpr int PaletteCell = 16;

void DrawPaletteCell(TCanvas& Canvas, int32_t Index) {
  const int c = Index % 2;
  const int r = Index / 2;
  Canvas.Rectangle(PaletteCell * c, PaletteCell * r, PaletteCell * c + PaletteCell + 1,
                   PaletteCell * r + PaletteCell + 1);
}

}  // namespace

void TForm1::ShowEntry(int32_t Index) {
  FIndex = Index;
  Label2->SetCaption(std::to_string(Index + 1) + "/" + std::to_string(FCursors->Count()));
  // The actual-size picture takes the entry's size (at least 32 x 32), and
  // the zoom stays within what shows the whole entry.
  const TCursorEntry& shown = FCursors->GetEntry(FIndex);
  FGridWidth = std::max(MinGridSide, shown.Width());
  FGridHeight = std::max(MinGridSide, shown.Height());
  FMaxZoom = MaxZoomFor(FGridWidth, FGridHeight);
  FZoom = std::min(FZoom, FMaxZoom);
  Image1->SetBounds(Image1->Left(), Image1->Top(), FGridWidth, FGridHeight);
  Image1->Bitmap.SetWidth(FGridWidth);
  Image1->Bitmap.SetHeight(FGridHeight);
  FCursors->DrawEntry(FIndex, Image1->Bitmap.Canvas());
  const TPoint hotSpot = FCursors->GetHotSpot(FIndex);
  FHotX = hotSpot.X;
  FHotY = hotSpot.Y;
  SetZoom(FZoom);
  Hspot->Repaint();
  VSpot->Repaint();

  const TCursorEntry& entry = FCursors->GetEntry(FIndex);
  TBitmap& palette = Palette->Bitmap;
  palette.SetWidth(Palette->Width());
  palette.SetHeight(8 * entry.Colors() + 1);
  Palette->Invalidate();
  TCanvas& canvas = palette.Canvas();
  canvas.Pen.Color = clBlack;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  for (int32_t r = 0; r < entry.Colors() / 2; ++r) {
    for (int32_t c = 0; c < 2; ++c) {
      canvas.Brush.Color = entry.PaletteColor(2 * r + c);
      DrawPaletteCell(canvas, 2 * r + c);
    }
  }
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen.Color = clWhite;
  DrawPaletteCell(canvas, FColor);
}

void TForm1::SetZoom(int32_t Value) {
  FZoom = Value;
  Hspot->SetBounds(Hspot->Left(), Image2->Top() - Value, FGridWidth * Value, Value);
  VSpot->SetBounds(Image2->Left() - Value, VSpot->Top(), Value, FGridHeight * Value);
  Image2->SetBounds(Image2->Left(), Image2->Top(), Hspot->Width(), VSpot->Height());
  Image2->Bitmap.SetWidth(Image2->Width());
  Image2->Bitmap.SetHeight(Image2->Height());
  ShowGridClick(this);
  SelectColor(0);
}

void TForm1::ShowGridClick(TObject* /*Sender*/) {
  TCanvas& canvas = Image2->Bitmap.Canvas();
  canvas.StretchDraw(TRect{0, 0, Image2->Width(), Image2->Height()}, Image1->Bitmap);
  if (!ShowGrid->Checked()) return;
  canvas.Pen.Color = clBlack;
  for (int i = 0; i <= std::max(FGridWidth, FGridHeight); ++i) {
    if (i <= FGridWidth) {
      canvas.MoveTo(i * FZoom, 0);
      canvas.LineTo(i * FZoom, Image2->Height());
    }
    if (i <= FGridHeight) {
      canvas.MoveTo(0, i * FZoom);
      canvas.LineTo(Image2->Width(), i * FZoom);
    }
  }
  MarkCell(FHotX, FHotY, true);
}

void TForm1::Button2Click(TObject* Sender) {
  const auto* button = dynamic_cast<const TControl*>(Sender);
  if (button == nullptr) return;
  const int32_t zoom = FZoom + button->Tag;
  if (zoom >= 1 && zoom <= FMaxZoom) SetZoom(zoom);
}

void TForm1::NavigateClick(TObject* /*Sender*/, TUDBtnType /*Button*/) { ShowEntry(Navigate->Position); }

void TForm1::MarkCell(int32_t X, int32_t Y, bool Highlight) {
  TCanvas& canvas = Image2->Bitmap.Canvas();
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.Brush.Color = Image1->Bitmap.Canvas().GetPixel(X, Y);
  canvas.Pen.Color = Highlight ? clWhite : clBlack;
  // A cell beyond the image (a stored hotspot outside the grid) falls
  // outside the bitmap and leaves no trace.
  canvas.Rectangle(X * FZoom, Y * FZoom, X * FZoom + FZoom + 1, Y * FZoom + FZoom + 1);
}

void TForm1::SelectColor(int32_t Index) {
  if (Index == FColor) return;
  TCanvas& canvas = Palette->Bitmap.Canvas();
  canvas.Brush.Style = TBrushStyle::bsClear;
  canvas.Pen.Color = clBlack;
  DrawPaletteCell(canvas, FColor);
  canvas.Pen.Color = clWhite;
  DrawPaletteCell(canvas, Index);
  FColor = Index;
}

void TForm1::SetMaskMode(int32_t Mode) {
  FMaskMode = Mode;
  if (Mode == 0) {
    mTrans->SetPenColor(clWhite);
    mXOR->SetPenColor(clBlack);
  } else if (Mode == 1) {
    mTrans->SetPenColor(clBlack);
    mXOR->SetPenColor(clWhite);
  }
}

}  // namespace tandor
