// xcurconv: Windows cursors to X cursors and back, single files or whole
// themes. See --help.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "xcursor/cli.h"

int main(int argc, char** argv) {
  try {
    return tandor::xcur::RunXcurconv(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
  } catch (const std::exception& e) {
    // Only out of memory and the like arrive here; every file's own trouble
    // is reported and the batch goes on inside.
    std::cerr << "xcurconv: " << e.what() << '\n';
    return tandor::xcur::RefusedStatus;
  }
}
