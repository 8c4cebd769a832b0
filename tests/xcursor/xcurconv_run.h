// One run of xcurconv's command line in the test's own process: its exit
// status and what it wrote to standard output and standard error.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "xcursor/cli.h"

namespace tandor::xcur::testing {

struct TRun {
  int ExitStatus;  // not "Status": Xlib defines that as a macro
  std::string Out;
  std::string Err;
  // Lines of standard error that are not notes.
  std::vector<std::string> Refusals() const {
    std::vector<std::string> lines;
    std::istringstream in(Err);
    for (std::string line; std::getline(in, line);)
      if (line.find(": note: ") == std::string::npos) lines.push_back(line);
    return lines;
  }
};

inline TRun Xcurconv(const std::vector<std::string>& Args) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunXcurconv(Args, out, err);
  return TRun{status, out.str(), err.str()};
}

}  // namespace tandor::xcur::testing
