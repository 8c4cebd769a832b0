// tandor: the cursor editor. Opens the cursor file named by its argument (or
// a new cursor) in one window; ends with the window's exit status. --help,
// --version and wrong arguments are answered before any display is needed.
#include <signal.h>

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "base/printable.h"
#include "editor/command_line.h"
#include "editor/form1.h"
#include "platform/application.h"
#include "platform/fltk/fltk_backend.h"

int main(int argc, char** argv) {
  using namespace tandor;
  const std::vector<std::string> args(argv, argv + argc);
  try {
    const TEditorOptions options =
        ParseEditorArguments(std::vector<std::string>(args.begin() + (argc > 0), args.end()));
    if (options.Action == TEditorOptions::TAction::Help) {
      std::cout << EditorUsage();
      return 0;
    }
    if (options.Action == TEditorOptions::TAction::Version) {
      std::cout << EditorVersion() << "\n";
      return 0;
    }
  } catch (const EUsageError& Error) {
    std::cerr << "tandor: " << Printable(Error.what()) << "\nTry 'tandor --help'.\n";
    return UsageExitStatus;
  }

  // Under a file-size limit a save then fails with an error message, the
  // edits kept, instead of the program being killed by SIGXFSZ.
  ::signal(SIGXFSZ, SIG_IGN);
  std::unique_ptr<TFltkBackend> backend;
  try {
    backend = std::make_unique<TFltkBackend>();
  } catch (const ENoDisplay& Error) {
    std::cerr << "tandor: " << Printable(Error.what()) << "\n";
    return 1;
  }
  try {
    TApplication application(*backend, args, ExecutablePath(argc > 0 ? argv[0] : "tandor"));
    application.Initialize();
    application.CreateForm<TForm1>();
    return application.Run();
  } catch (const std::exception& Error) {
    std::cerr << "tandor: " << Printable(Error.what()) << "\n";
    return 1;
  }
}
