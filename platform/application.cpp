// The application object: forms, the event loop's entry and exit, the
// error box around every event handler, message boxes, process services.
#include "platform/application.h"

#include "base/errors.h"

#include <unistd.h>

#include <climits>
#include <stdexcept>
#include <cstdlib>
#include <vector>

namespace tandor {

TApplication::TApplication(IBackend& Backend, std::vector<std::string> Args, std::string ExeName)
    : FBackend(Backend), FArgs(std::move(Args)), FExeName(std::move(ExeName)), FCursors(Backend) {}

TApplication::~TApplication() {
  // The last created form goes first; each hears OnDestroy before it goes.
  while (!FForms.empty()) {
    TForm* form = FForms.back().get();
    // Dispatch catches what the handler throws; an exception leaving a destructor would end the
    // process, and the remaining forms would never be destroyed.
    if (form->OnDestroy) Dispatch([form] { form->OnDestroy(form); });
    // Cleared before the form is freed, so that ShowException and the dialogs, which test
    // FMainForm, never call into a destroyed form.
    if (form == FMainForm) FMainForm = nullptr;
    FForms.pop_back();
  }
}

void TApplication::AddForm(std::unique_ptr<TForm> Form) {
  TForm* form = Form.get();
  FForms.push_back(std::move(Form));
  // Set before OnCreate runs, so that an error or message box raised there already finds a main
  // form. If OnCreate throws, the form still stays in FForms.
  if (!FMainForm) FMainForm = form;
  if (form->OnCreate) Dispatch([form] { form->OnCreate(form); });
}

int TApplication::Run() {
  // Terminate may have been called from an OnCreate handler, before the event loop exists.
  if (FTerminated || !FMainForm) return FExitCode;
  FBackend.Run(*FMainForm);
  return FExitCode;
}

void TApplication::Terminate(int ExitCode) {
  FTerminated = true;
  FExitCode = ExitCode;
}

bool TApplication::Dispatch(const std::function<void()>& Handler) {
  try {
    Handler();
    return true;
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("Unknown error"));
  }
  return false;
}

std::string ErrorBoxText(const std::exception& Error) {
  std::string text = Error.what();
  const auto* own = dynamic_cast<const Exception*>(&Error);
  // Only the program's own Exception type has a cause; for others the text is what() alone.
  const std::string cause = own != nullptr ? own->Cause() : std::string();
  if (cause.empty()) return text;
  text += "\n" + cause;
  if (dynamic_cast<const EFCreateError*>(&Error) != nullptr) text += ": use Save As to save elsewhere";
  return text;
}

void TApplication::ShowException(const std::exception& Error) {
  // Copy the message first: ending the press may run more code.
  const std::string message = ErrorBoxText(Error);
  if (FMainForm) FMainForm->CancelCapture();
  FBackend.ShowError(message);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags) {
  if (FMainForm) FMainForm->CancelCapture();
  return FBackend.MessageBox(Text, Caption, Flags);
}

bool TApplication::FileDialog(TFileDialog& Dialog) {
  if (FMainForm) FMainForm->CancelCapture();
  return FBackend.FileDialog(Dialog);
}

bool TApplication::FormDialog(const std::string& Caption, std::vector<TDialogField>& Fields) {
  if (FMainForm) FMainForm->CancelCapture();
  return FBackend.FormDialog(Caption, Fields);
}

// The program itself is not counted: two entries in FArgs give 1, and an empty list gives 0, not
// -1.
int TApplication::ParamCount() const { return FArgs.empty() ? 0 : static_cast<int>(FArgs.size()) - 1; }

std::string TApplication::ParamStr(int I) const {
  if (I < 0 || static_cast<size_t>(I) >= FArgs.size()) return std::string();
  return FArgs[static_cast<size_t>(I)];
}

std::string ExecutablePath(const char* Argv0) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) break;
    // readlink cuts a long path silently and adds no terminator, so a completely filled buffer may
    // hold only part of it. A path of 300 bytes fills the first 256, and is read whole with 512.
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(n));
    if (buffer.size() >= (1u << 16)) break;
    buffer.resize(buffer.size() * 2);
  }
  const std::string given = Argv0 ? Argv0 : "";
  // Without /proc, an absolute or empty name is returned as it is; a relative one is joined to the
  // working directory, so bin/app started in /opt gives /opt/bin/app.
  if (given.empty() || given[0] == '/') return given;
  std::vector<char> cwd(PATH_MAX);
  if (!getcwd(cwd.data(), cwd.size())) return given;
  return std::string(cwd.data()) + "/" + given;
}

}  // namespace tandor
