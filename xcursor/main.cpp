// xcurconv: Windows cursors to X cursors and back, single files or whole
// themes. See --help.
#include <signal.h>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "base/printable.h"
#include "xcursor/cli.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails (EFBIG): that output is
  // refused and its temporary file goes, instead of the process being
  // killed with a cut-off file left behind.
  ::signal(SIGXFSZ, SIG_IGN);
  try {
    return tandor::xcur::RunXcurconv(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  } catch (const std::exception& e) {
    // Only out of memory and the like arrive here; every file's own trouble
    // is reported and the batch goes on inside.
    std::cerr << "xcurconv: " << tandor::Printable(e.what()) << '\n';
    return tandor::xcur::RefusedStatus;
  }
}
