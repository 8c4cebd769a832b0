#include "tests/editor/killed_save.h"

#include <signal.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Set only in the child of KilledBeforeTruncate.
bool gKillAtTruncate = false;

int Truncate(int Fd, off_t Length) {
  if (gKillAtTruncate) ::raise(SIGKILL);
  return static_cast<int>(::syscall(SYS_ftruncate, Fd, Length));
}

}  // namespace

// These definitions take the place of the C library's for the whole test
// program; they pass every call on unless the kill is armed.
extern "C" int ftruncate(int Fd, off_t Length) { return Truncate(Fd, Length); }
extern "C" int ftruncate64(int Fd, off_t Length) { return Truncate(Fd, Length); }

namespace tandor::testing {

bool KilledBeforeTruncate(const std::function<void()>& Save) {
  const pid_t child = ::fork();
  if (child == 0) {
    gKillAtTruncate = true;
    try {
      Save();
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

}  // namespace tandor::testing
