// tandor: the cursor editor. Opens the cursor file named by its argument in
// one window; ends with the window's exit status.
#include <signal.h>

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "editor/form1.h"
#include "platform/application.h"
#include "platform/fltk/fltk_backend.h"

int main(int argc, char** argv) {
  using namespace tandor;
  // Under a file-size limit a save then fails with an error message, the
  // edits kept, instead of the program being killed by SIGXFSZ.
  ::signal(SIGXFSZ, SIG_IGN);
  std::unique_ptr<TFltkBackend> backend;
  try {
    backend = std::make_unique<TFltkBackend>();
  } catch (const ENoDisplay& Error) {
    std::cerr << "tandor: " << Error.what() << "\n";
    return 1;
  }
  try {
    TApplication application(*backend, std::vector<std::string>(argv, argv + argc),
                             ExecutablePath(argc > 0 ? argv[0] : "tandor"));
    application.Initialize();
    application.CreateForm<TForm1>();
    return application.Run();
  } catch (const std::exception& Error) {
    std::cerr << "tandor: " << Error.what() << "\n";
    return 1;
  }
}
