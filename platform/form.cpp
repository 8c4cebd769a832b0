// A form's controls, the routing of mouse input with capture, the close
// request, pending paints and the headless screenshot.
#include "platform/form.h"

#include "platform/backend.h"

namespace tandor {

namespace {

// Buttons, the check box and the up-down control are window-system widgets
// lying above the controls the form draws itself.
bool IsWidget(const TControl& Control) {
  switch (Control.Kind()) {
    case TControlKind::Button:
    case TControlKind::CheckBox:
    case TControlKind::UpDown:
    case TControlKind::ScrollBar:
      return true;
    default:
      return false;
  }
}

bool Contains(const TControl& Control, int X, int Y) {
  // Right and bottom edges are outside: Left 10 with Width 5 covers 10 to 14.
  return X >= Control.Left() && Y >= Control.Top() && X - Control.Left() < Control.Width() &&
         Y - Control.Top() < Control.Height();
}

}  // namespace

TForm::TForm(IFormHost& Host) : FHost(Host) {}

TForm::~TForm() = default;

void TForm::SetCaption(const std::string& Caption) {
  FCaption = Caption;
  FHost.Backend().CaptionChanged(*this);
}

void TForm::SetTitleDetail(const std::string& Detail) {
  // An unchanged detail does not reach the backend, so callers may set it repeatedly at no cost.
  if (Detail == FTitleDetail) return;
  FTitleDetail = Detail;
  FHost.Backend().CaptionChanged(*this);
}

TMainMenu& TForm::CreateMenu() {
  if (!FMenu) FMenu = std::make_unique<TMainMenu>(FHost);
  return *FMenu;
}

// Searches in creation order, so the first of several equal names wins; null when none matches.
TControl* TForm::FindControl(const std::string& Name) const {
  for (const auto& control : FControls)
    if (control->Name() == Name) return control.get();
  return nullptr;
}

TControl* TForm::ControlAt(int X, int Y) const {
  // Widgets are tried first because they lie above every drawn control: a button wins over an
  // image created after it. Within each pass the last created control wins.
  for (bool widgets : {true, false}) {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
      const TControl& control = **it;
      if (IsWidget(control) == widgets && Contains(control, X, Y)) return it->get();
    }
  }
  return nullptr;
}

void TForm::MouseDown(int X, int Y, TMouseButton Button, TShiftState Shift) {
  // A second button pressed during a capture goes to the same control, wherever the pointer is,
  // and leaves FCaptureButton at the first one.
  TControl* target = FCapture;
  if (!target) {
    target = ControlAt(X, Y);
    if (!target) return;
    // The control takes the capture before its handler runs, so that a
    // message box the handler opens ends this press.
    FCapture = target;
    FCaptureButton = Button;
  }
  // Kept for CancelCapture, which has no event of its own to take a position from.
  FLastX = X;
  FLastY = Y;
  FLastShift = Shift;
  FHost.Dispatch([&] {
    // Handlers get coordinates relative to the control: a press at X 120 on a control with Left
    // 100 arrives as 20. During a capture they may be negative or beyond its size.
    if (target->OnMouseDown) target->OnMouseDown(target, Button, Shift, X - target->Left(), Y - target->Top());
  });
}

void TForm::MouseMove(int X, int Y, TShiftState Shift) {
  TControl* target = FCapture;
  if (target) {
    FLastX = X;
    FLastY = Y;
    FLastShift = Shift;
  } else {
    target = ControlAt(X, Y);
    if (!target) return;
  }
  FHost.Dispatch([&] {
    if (target->OnMouseMove) target->OnMouseMove(target, Shift, X - target->Left(), Y - target->Top());
  });
}

void TForm::MouseUp(int X, int Y, TMouseButton Button, TShiftState Shift) {
  TControl* target = FCapture;
  // After CancelCapture the real release finds no capture and is dropped, so the handler does not
  // see a second release for that press.
  if (!target) return;
  // Cleared before the handler runs: if the handler leads to CancelCapture, there is nothing left
  // to release again.
  FCapture = nullptr;
  FHost.Dispatch([&] {
    if (target->OnMouseUp) target->OnMouseUp(target, Button, Shift, X - target->Left(), Y - target->Top());
  });
}

void TForm::MouseWheel(int X, int Y, int DeltaX, int DeltaY, TShiftState Shift) {
  TControl* target = FCapture ? FCapture : ControlAt(X, Y);
  if (!target || (DeltaX == 0 && DeltaY == 0)) return;
  FHost.Dispatch([&] {
    if (target->OnMouseWheel)
      target->OnMouseWheel(target, Shift, DeltaX, DeltaY, X - target->Left(), Y - target->Top());
  });
}

bool TForm::KeyDown(uint16_t Key, TShiftState Shift) {
  // Zero is refused here because it is the mark of a used key below.
  if (FClosed || Key == 0) return false;
  if (FMenu && FMenu->ShortCut(Key, Shift)) return true;
  if (!OnKeyDown) return false;
  // The handler works on this copy and sets it to 0 to say that it used the key.
  uint16_t key = Key;
  FHost.Dispatch([&] { OnKeyDown(this, key, Shift); });
  return key == 0;
}

void TForm::Resize(int Width, int Height) {
  Width = Width < 1 ? 1 : Width;
  Height = Height < 1 ? 1 : Height;
  // After clamping, so a request for 0 x 0 on a 1 x 1 form does not run OnResize.
  if (Width == ClientWidth && Height == ClientHeight) return;
  ClientWidth = Width;
  ClientHeight = Height;
  if (OnResize) FHost.Dispatch([this] { OnResize(this); });
}

// Ends the press by giving the control a made-up release: the button that began the capture, at
// the last position and shift state recorded for it.
void TForm::CancelCapture() {
  TControl* target = FCapture;
  if (!target) return;
  FCapture = nullptr;
  const TMouseButton button = FCaptureButton;
  const TShiftState shift = FLastShift;
  const int x = FLastX - target->Left();
  const int y = FLastY - target->Top();
  FHost.Dispatch([&] {
    if (target->OnMouseUp) target->OnMouseUp(target, button, shift, x, y);
  });
}

bool TForm::CloseQuery() {
  // A handler that leaves canClose alone lets the form close.
  bool canClose = true;
  if (!OnCloseQuery) return true;
  // An error in the query keeps the form open.
  if (!FHost.Dispatch([&] { OnCloseQuery(this, canClose); })) return false;
  return canClose;
}

void TForm::Close() {
  if (FClosed) return;
  // A refusal leaves FClosed unset, so a later Close asks again; once closed, the query is not
  // repeated.
  if (CloseQuery()) FClosed = true;
}

void TForm::ProcessPaints() {
  // Goes by index and reads the size anew each round, since a paint handler may add controls and
  // so move the vector's storage; the control itself stays where it is.
  for (size_t i = 0; i < FControls.size(); ++i) {
    if (FControls[i]->Kind() != TControlKind::PaintBox) continue;
    auto* box = static_cast<TPaintBox*>(FControls[i].get());
    if (box->PaintPending()) FHost.Dispatch([box] { box->Repaint(); });
  }
}

void TForm::RenderTo(TBitmap& Surface) {
  Surface.SetSize(ClientWidth, ClientHeight);
  TCanvas& canvas = Surface.Canvas();
  // The brush is put back after the background fill, so that the controls do not start with the
  // form's colour on the shared canvas.
  const TBrush brush = canvas.Brush;
  canvas.Brush = TBrush{Color, TBrushStyle::bsSolid};
  canvas.FillRect(TRect{0, 0, Surface.Width(), Surface.Height()});
  canvas.Brush = brush;
  // Creation order puts later controls over earlier ones.
  for (const auto& control : FControls) control->RenderTo(Surface);
}

void TForm::ControlChanged(TControl& Control) { FHost.Backend().ControlChanged(Control); }

}  // namespace tandor
