// The application object: process services, the main form, the modal
// message box and the standard error box. Every event handler runs through
// Dispatch, which catches what it raises and shows it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/cursors.h"
#include "platform/dispatcher.h"
#include "platform/form.h"

namespace tandor {

// The error box's text for Error: its described text, then on a second
// line the cause its facts give (the system's reason, where a read came
// short); a file that cannot be created adds that Save As can put it
// elsewhere.
std::string ErrorBoxText(const std::exception& Error);

class TApplication : public IFormHost {
public:
  // Args are the process's arguments as given (Args[0] the program).
  TApplication(IBackend& Backend, std::vector<std::string> Args, std::string ExeName);
  ~TApplication();  // destroys the forms (OnDestroy first)

  void Initialize() {}

  // Creates a form of class F (constructed with this application), makes
  // the first one the main form, and runs its OnCreate through Dispatch.
  template <class F>
  F* CreateForm() {
    auto form = std::make_unique<F>(*this);
    F* raw = form.get();
    AddForm(std::move(form));
    return raw;
  }

  // Shows the main form and dispatches events until it closes, unless
  // Terminate was called. Returns the exit code.
  int Run();

  // Ends the program with ExitCode: Run returns at once (or when the
  // current event is done), the window is not shown (again).
  void Terminate(int ExitCode = 0);
  bool Terminated() const { return FTerminated; }
  int ExitCode() const { return FExitCode; }

  // Runs an event handler; an exception it raises is shown in the error
  // box and the handler's remaining steps are skipped. False on error.
  bool Dispatch(const std::function<void()>& Handler) override;
  // Shows ErrorBoxText(Error).
  void ShowException(const std::exception& Error);

  int MessageBox(const std::string& Text, const std::string& Caption, unsigned Flags);
  // The modal dialogs of platform/dialogs.h (a press under way ends first).
  bool FileDialog(TFileDialog& Dialog);
  bool FormDialog(const std::string& Caption, std::vector<TDialogField>& Fields);

  // Full path of the executable file.
  const std::string& ExeName() const { return FExeName; }
  // Number of arguments after the program's name, and argument I (0: the
  // program); an argument that was not given is empty.
  int ParamCount() const;
  std::string ParamStr(int I) const;

  TForm* MainForm() const { return FMainForm; }
  IBackend& Backend() const override { return FBackend; }
  TApplication& Application() override { return *this; }
  TCursors& Cursors() { return FCursors; }

private:
  void AddForm(std::unique_ptr<TForm> Form);

  IBackend& FBackend;
  std::vector<std::string> FArgs;
  std::string FExeName;
  std::vector<std::unique_ptr<TForm>> FForms;
  TForm* FMainForm = nullptr;
  TCursors FCursors;
  bool FTerminated = false;
  int FExitCode = 0;
};

// The executable's full path (/proc/self/exe), or Argv0 made absolute.
std::string ExecutablePath(const char* Argv0);

}  // namespace tandor
