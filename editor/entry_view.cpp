// The pictures of the current entry: the actual-size picture sized
// (actual_size_view.*), the magnified view with grid and hotspot mark,
// rulers' geometry and the mode circles; zoom, grid and navigation.
#include <algorithm>
#include <string>

#include "editor/form1.h"
#include "editor/actual_size_view.h"
#include "editor/magnified_view.h"
#include "editor/palette_view.h"
#include "editor/tools.h"

namespace tandor {
void TForm1::ShowEntry(int32_t Index) { FDocument.ShowEntry(Index); }

void TForm1::EntryShown() { DrawShownEntry(); }

void TForm1::DrawShownEntry() {
  // The actual-size picture takes the entry's size (at least 32 x 32). An
  // entry of another size than the one shown gets the zoom that fits it
  // best, and its view starts at the top left; between entries of one size
  // the zoom and the place shown stay.
  const TCursorEntry& shown = FDocument.CurrentEntry();
  const int32_t gridWidth = std::max(MinGridSide, shown.Width());
  const int32_t gridHeight = std::max(MinGridSide, shown.Height());
  const bool resized = FZoom == 0 || gridWidth != FGridWidth || gridHeight != FGridHeight;
  FGridWidth = gridWidth;
  FGridHeight = gridHeight;
  FActualSizeView->Show(FGridWidth, FGridHeight);
  if (resized) {
    MagnifiedView->SetScroll(0, 0);
    ZoomAround(FitZoom(FGridWidth, FGridHeight), 0, 0);
  } else {
    SetZoom(FZoom);
  }
  HotXRuler->Repaint();
  HotYRuler->Repaint();
  FTools->EntryShown();
}

void TForm1::SetZoom(int32_t Value) { ZoomAround(Value, MagnifiedView->Width() / 2, MagnifiedView->Height() / 2); }

void TForm1::ZoomAround(int32_t Value, int X, int Y) {
  const int32_t before = std::max(FZoom, int32_t{1});
  // 64 bits: a position times a zoom may exceed 32 bits on a huge view.
  const auto keep = [&](int At, int Scroll) {
    return static_cast<int>(static_cast<int64_t>(At + Scroll) * Value / before - At);
  };
  const int scrollX = keep(X, MagnifiedView->ScrollX()), scrollY = keep(Y, MagnifiedView->ScrollY());
  FZoom = Value;
  MagnifiedView->Bitmap.SetSize(FGridWidth * Value, FGridHeight * Value);
  PlaceView();
  ScrollView(scrollX, scrollY);
  ShowGridClick(this);
  SelectColor(0);
}

void TForm1::PlaceView() {
  // The view shows as much of the magnified entry as the window holds;
  // the rulers lie along what it shows.
  const int width = std::min(FGridWidth * FZoom, FViewWidth);
  const int height = std::min(FGridHeight * FZoom, FViewHeight);
  HotXRuler->SetBounds(MagnifiedView->Left(), MagnifiedView->Top() - FZoom, width, FZoom);
  HotYRuler->SetBounds(MagnifiedView->Left() - FZoom, MagnifiedView->Top(), FZoom, height);
  MagnifiedView->SetBounds(MagnifiedView->Left(), MagnifiedView->Top(), width, height);
  const bool scrollsX = MagnifiedView->Bitmap.Width() > width, scrollsY = MagnifiedView->Bitmap.Height() > height;
  HScroll->SetBounds(MagnifiedView->Left(), MagnifiedView->Top() + height, scrollsX ? width : 0,
                     scrollsX ? ScrollBarSide : 0);
  VScroll->SetBounds(MagnifiedView->Left() + width, MagnifiedView->Top(), scrollsY ? ScrollBarSide : 0,
                     scrollsY ? height : 0);
}

void TForm1::ScrollView(int X, int Y) {
  const int x = std::clamp(X, 0, MagnifiedView->Bitmap.Width() - MagnifiedView->Width());
  const int y = std::clamp(Y, 0, MagnifiedView->Bitmap.Height() - MagnifiedView->Height());
  HScroll->SetRange(x, MagnifiedView->Width(), MagnifiedView->Bitmap.Width());
  VScroll->SetRange(y, MagnifiedView->Height(), MagnifiedView->Bitmap.Height());
  if (x == MagnifiedView->ScrollX() && y == MagnifiedView->ScrollY()) return;
  MagnifiedView->SetScroll(x, y);
  HotXRuler->Repaint();
  HotYRuler->Repaint();
}

bool TForm1::GridShown() const { return FMagnified->GridShown(); }

TCell TForm1::CellAt(int X, int Y) const { return FMagnified->CellAt(X, Y); }

void TForm1::ShowGridClick(TObject* /*Sender*/) {
  if (TMenuItem* item = Menu() ? Menu()->Find("View/Show grid") : nullptr) {
    item->Checked = ShowGrid->Checked();
    Menu()->Changed();
  }
  FMagnified->Draw();
  FTools->DrawSelectionFrame();
}

void TForm1::ZoomButtonClick(TObject* Sender) {
  const auto* button = dynamic_cast<const TControl*>(Sender);
  if (button == nullptr) return;
  const int32_t zoom = FZoom + button->Tag;
  if (zoom >= 1 && zoom <= MaxZoom) SetZoom(zoom);
}

void TForm1::MagnifiedViewMouseWheel(TObject* /*Sender*/, TShiftState Shift, int DeltaX, int DeltaY, int X, int Y) {
  if (Shift & ssCtrl) {
    // Ctrl with the wheel zooms around the pointer: up zooms in.
    const int32_t zoom = std::clamp(FZoom - DeltaY, int32_t{1}, MaxZoom);
    if (zoom != FZoom) ZoomAround(zoom, X, Y);
    return;
  }
  if (Shift & ssShift) std::swap(DeltaX, DeltaY);  // Shift turns the wheel sideways
  ScrollView(MagnifiedView->ScrollX() + DeltaX * WheelStep, MagnifiedView->ScrollY() + DeltaY * WheelStep);
}

void TForm1::ShowEditedEntry() {
  const int32_t color = SelectedColor();
  DrawShownEntry();
  SelectColor(color);
}

void TForm1::MarkCell(int32_t X, int32_t Y, bool Highlight) { FMagnified->MarkCell(X, Y, Highlight); }

void TForm1::SelectColor(int32_t Index) { FTools->SelectPaletteIndex(Index); }

void TForm1::ShowPaletteIndex(int32_t Old, int32_t New) { FPaletteView->ShowSelected(Old, New); }

void TForm1::SetMaskMode(TPaintMode Mode) { FTools->SetPaintMode(Mode); }

void TForm1::ShowPaintMode(TPaintMode Mode) {
  if (Mode == TPaintMode::Opaque) {
    TransparentCircle->SetPenColor(clWhite);
    XorCircle->SetPenColor(clBlack);
  } else {
    TransparentCircle->SetPenColor(clBlack);
    XorCircle->SetPenColor(clWhite);
  }
}

}  // namespace tandor
