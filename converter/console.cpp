#include "console.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace bmpico {

namespace {

// Writes Text and a line feed; gives up quietly when the descriptor refuses,
// as there is nowhere left to report that.
void WriteLineTo(int Handle, std::string_view Text) {
  char LineFeed = '\n';
  iovec Parts[2] = {{const_cast<char*>(Text.data()), Text.size()}, {&LineFeed, 1}};
  int First = 0;
  while (First < 2) {
    const ssize_t Put = writev(Handle, Parts + First, 2 - First);
    if (Put < 0 && errno == EINTR) continue;
    if (Put <= 0) return;
    auto Left = static_cast<std::size_t>(Put);
    while (First < 2 && Left >= Parts[First].iov_len) {
      Left -= Parts[First].iov_len;
      ++First;
    }
    if (First < 2) {
      Parts[First].iov_base = static_cast<char*>(Parts[First].iov_base) + Left;
      Parts[First].iov_len -= Left;
    }
  }
}

}  // namespace

void ReserveStandardHandles() {
  for (int Handle = STDIN_FILENO; Handle <= STDERR_FILENO; ++Handle) {
    if (fcntl(Handle, F_GETFD) >= 0 || errno != EBADF) continue;
    // open() returns the lowest free descriptor, which is this one.
    if (open("/dev/null", Handle == STDIN_FILENO ? O_RDONLY : O_WRONLY) < 0) return;
  }
}

void WriteLine(std::string_view Text) { WriteLineTo(STDOUT_FILENO, Text); }

void WriteErrorLine(std::string_view Text) { WriteLineTo(STDERR_FILENO, Text); }

}  // namespace bmpico
