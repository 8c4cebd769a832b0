#include "platform/fltk/fltk_backend.h"

#include <cstdlib>
#include <optional>

#include <FL/Fl.H>
#include <FL/Fl_Tooltip.H>
#include <FL/x.H>

#include "platform/cursors.h"
#include "platform/fltk/form_dialog.h"
#include "platform/fltk/form_view.h"
#include "platform/fltk/message_dialog.h"
#include "platform/fltk/x_clipboard.h"

namespace tandor {

struct TFltkBackend::TImpl {
  TFormView* View = nullptr;            // while Run shows a form
  std::optional<TCursorImage> Pointer;  // none: the default pointer
  std::unique_ptr<TXClipboard> Clipboard;

  Fl_Window* Owner() const { return View ? &View->Window() : nullptr; }

  // Shows what changed before a modal box takes over.
  void BeforeModal() {
    if (!View) return;
    View->Update();
    View->BeforeModal();
  }
};

namespace {

// FLTK ends the process when it cannot open its display; the connection
// is opened here first, so that a missing display is an error we report.
void OpenDisplay() {
  if (fl_display) return;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) throw ENoDisplay("DISPLAY is not set");
  Display* display = XOpenDisplay(name);
  if (!display) throw ENoDisplay(std::string("no X server answers at DISPLAY=") + name);
  fl_open_display(display);
}

}  // namespace

TFltkBackend::TFltkBackend() : FImpl(std::make_unique<TImpl>()) { OpenDisplay(); }

TFltkBackend::~TFltkBackend() = default;

int TFltkBackend::MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
  FImpl->BeforeModal();
  return RunMessageDialog(Text, Caption, Flags, FImpl->Owner());
}

void TFltkBackend::ShowError(const std::string& Message) {
  FImpl->BeforeModal();
  RunErrorDialog(Message, FImpl->Owner());
}

void TFltkBackend::Run(TForm& MainForm) {
  Fl::background(MainForm.Color.R, MainForm.Color.G, MainForm.Color.B);
  Fl_Tooltip::enable(MainForm.ShowHint ? 1 : 0);
  TFormView view(MainForm);
  struct TShowing {
    TImpl& Impl;
    ~TShowing() { Impl.View = nullptr; }
  } showing{*FImpl};
  FImpl->View = &view;
  view.Show();
  view.ShowPointer(FImpl->Pointer ? &*FImpl->Pointer : nullptr);
  view.Update();
  while (view.Open()) Fl::wait();
  view.Window().hide();
  Fl::flush();
}

void TFltkBackend::ControlChanged(TControl& Control) {
  if (FImpl->View) FImpl->View->ControlChanged(Control);
}

// The caption is compared at every update; nothing to do before.
void TFltkBackend::CaptionChanged(TForm&) {}

void TFltkBackend::ShowPointer(const TCursorImage* Image) {
  if (Image && Image->Width > 0)
    FImpl->Pointer = *Image;
  else
    FImpl->Pointer.reset();
  if (FImpl->View) FImpl->View->ShowPointer(Image);
}

bool TFltkBackend::FileDialog(TFileDialog& Dialog) {
  FImpl->BeforeModal();
  return RunFileDialog(Dialog);
}

bool TFltkBackend::FormDialog(const std::string& Caption, std::vector<TDialogField>& Fields) {
  FImpl->BeforeModal();
  return RunFormDialog(Caption, Fields, FImpl->Owner());
}

IClipboard& TFltkBackend::Clipboard() {
  if (!FImpl->Clipboard) FImpl->Clipboard = std::make_unique<TXClipboard>(fl_display);
  return *FImpl->Clipboard;
}

TRect TFltkBackend::WorkArea(int X, int Y) const {
  int x = 0, y = 0, w = 0, h = 0;
  Fl::screen_work_area(x, y, w, h, X, Y);
  return TRect{x, y, x + w, y + h};
}

}  // namespace tandor
