// Runs the bmpico binary as a child process and collects what it leaves:
// exit status, standard output and standard error.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bmpico {

struct TRunOptions {
  // Working folder of the child.
  std::filesystem::path WorkDir;
  // When not 0: RLIMIT_FSIZE of the child, with SIGXFSZ at its default
  // action (ending the process), which bmpico itself must ignore so that a
  // write past the limit falls short.
  unsigned long FileSizeLimit = 0;
  // Run as the unprivileged user "nobody" when the tests run as root, so that
  // file permissions apply to the child.
  bool Unprivileged = false;
};

struct TRunResult {
  int ExitStatus = -1;  // -1 when the child did not exit normally
  int Signal = 0;
  std::string Out;
  std::string Err;
};

TRunResult RunBmpico(const std::vector<std::string>& Arguments, const TRunOptions& Options);

// The id the child takes for TRunOptions::Unprivileged (65534, "nobody").
constexpr unsigned UnprivilegedId = 65534;

}  // namespace bmpico
