#include "platform/fltk/fltk_backend.h"

#include <chrono>
#include <cstdlib>
#include <map>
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

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

struct TFltkBackend::TImpl {
  TFormView* View = nullptr;            // while Run shows a form
  std::optional<TCursorImage> Pointer;  // none: the default pointer
  std::unique_ptr<TXClipboard> Clipboard;

  // A timer given to Fl::add_timeout: its id and callback (FLTK holds a
  // pointer to it until it fires or is removed).
  struct TTimer {
    TImpl* Impl;
    int Id;
    double Due;  // on the steady clock (TFltkBackend::Now)
    std::function<void()> Callback;
  };
  std::map<int, std::unique_ptr<TTimer>> Timers;
  int NextTimer = 1;

  static void TimerFired(void* Data) {
    auto* timer = static_cast<TTimer*>(Data);
    TImpl& impl = *timer->Impl;
    auto held = impl.Timers.find(timer->Id);
    if (held == impl.Timers.end()) return;
    // FLTK counts a timeout from its last look at the clock, which may be
    // well before the timer was started (a long handler): one that comes
    // early waits for the rest.
    const double early = timer->Due - SteadySeconds();
    if (early > 0) {
      Fl::add_timeout(early, TimerFired, timer);
      return;
    }
    const std::unique_ptr<TTimer> fired = std::move(held->second);
    impl.Timers.erase(held);
    fired->Callback();
    if (impl.View) impl.View->Update();
  }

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

TFltkBackend::~TFltkBackend() {
  for (const auto& [id, timer] : FImpl->Timers) Fl::remove_timeout(TImpl::TimerFired, timer.get());
}

int TFltkBackend::StartTimer(double Seconds, std::function<void()> Callback) {
  const int id = FImpl->NextTimer++;
  const double delay = Seconds > 0 ? Seconds : 0;
  auto timer =
      std::make_unique<TImpl::TTimer>(TImpl::TTimer{FImpl.get(), id, SteadySeconds() + delay, std::move(Callback)});
  Fl::add_timeout(delay, TImpl::TimerFired, timer.get());
  FImpl->Timers[id] = std::move(timer);
  return id;
}

void TFltkBackend::CancelTimer(int Id) {
  auto held = FImpl->Timers.find(Id);
  if (held == FImpl->Timers.end()) return;
  Fl::remove_timeout(TImpl::TimerFired, held->second.get());
  FImpl->Timers.erase(held);
}

double TFltkBackend::Now() const { return SteadySeconds(); }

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
