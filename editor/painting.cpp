// The magnified view's presses passed to the tool box, the mode circles and
// the classic palette's press, and what the window gives the tool box
// (editor/tools/tool_window.h).
#include "editor/form1.h"
#include "editor/actual_size_view.h"
#include "editor/animation_view.h"
#include "editor/magnified_view.h"
#include "editor/status_line_view.h"
#include "editor/tools.h"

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
  // A press picks the colour that paints, also after a straight one
  // (SelectColor alone keeps a straight colour painting, as an entry
  // change must).
  FTools->PickPaletteIndex(index);
}

void TForm1::MagnifiedViewMouseDown(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState Shift, int X, int Y) {
  FTools->Press(CellAt(X, Y), Shift);
}

void TForm1::MagnifiedViewMouseMove(TObject* /*Sender*/, TShiftState Shift, int X, int Y) {
  const TCell under = CellAt(X, Y);
  FStatusLineView->Show(under.X, under.Y);
  FTools->Drag(under, Shift);
}

void TForm1::MagnifiedViewMouseUp(TObject* /*Sender*/, TMouseButton /*Button*/, TShiftState Shift, int X, int Y) {
  FTools->Release(CellAt(X, Y), Shift);
}

void TForm1::ShowPixel(int32_t X, int32_t Y) {
  FActualSizeView->ShowPixel(X, Y);
  FMagnified->ShowCell(X, Y);
  FAnimationView->ShowFramePainted();
}

int32_t TForm1::SelectedColor() const { return FTools->CurrentColor().PaletteIndex; }

TPaintMode TForm1::MaskMode() const { return FTools->CurrentColor().Mode; }

bool TForm1::Drawing() const { return FTools->Pressing(); }

void TForm1::ShowWholeEntry() {
  FActualSizeView->Draw();
  ShowGridClick(nullptr);
  FAnimationView->ShowFramePainted();
}

}  // namespace tandor
