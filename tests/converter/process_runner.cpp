/*
 * Runs the bmpico binary as a child process and collects its output, error text and exit status or
 * signal. The parent makes two pipes, forks, drains both pipes to their end and only then waits
 * for the child. The child applies the options to itself before exec, so the test process keeps
 * its own folder, limits and user.
 */
#include "process_runner.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bmpico {

#ifndef BMPICO_PATH
#error "BMPICO_PATH must name the bmpico binary"
#endif

namespace {

// Both pipes are polled together: reading one to its end first could leave the child blocked on
// the other once that is full.
void ReadBoth(int OutPipe, int ErrPipe, std::string& Out, std::string& Err) {
  pollfd Fds[2] = {{OutPipe, POLLIN, 0}, {ErrPipe, POLLIN, 0}};
  std::string* Sinks[2] = {&Out, &Err};
  int Open = 2;
  while (Open > 0) {
    if (poll(Fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    for (int I = 0; I < 2; ++I) {
      if (Fds[I].fd < 0 || Fds[I].revents == 0) continue;
      char Chunk[4096];
      const ssize_t Got = read(Fds[I].fd, Chunk, sizeof Chunk);
      if (Got < 0 && errno == EINTR) continue;
      if (Got <= 0) {
        close(Fds[I].fd);
        // poll skips negative descriptors, so the finished pipe drops out while the other goes on.
        Fds[I].fd = -1;
        --Open;
      } else {
        Sinks[I]->append(Chunk, static_cast<std::size_t>(Got));
      }
    }
  }
}

// In the child: only async-signal-safe calls until exec.
[[noreturn]] void StartChild(char* const* Argv, const TRunOptions& Options, int OutWrite, int ErrWrite) {
  // The copies made by dup2 lose close-on-exec and survive execv; the original pipe ends do not.
  if (dup2(OutWrite, STDOUT_FILENO) < 0 || dup2(ErrWrite, STDERR_FILENO) < 0) _exit(126);
  if (!Options.WorkDir.empty() && chdir(Options.WorkDir.c_str()) != 0) _exit(126);
  if (Options.FileSizeLimit != 0) {
    const rlimit Limit{Options.FileSizeLimit, Options.FileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &Limit) != 0) _exit(126);
    // The default action: bmpico must ignore the signal itself.
    signal(SIGXFSZ, SIG_DFL);
  }
  if (Options.Unprivileged && geteuid() == 0) {
    // Groups go first and the user last, since after setuid the process may no longer change its
    // groups.
    if (setgroups(0, nullptr) != 0 || setgid(UnprivilegedId) != 0 || setuid(UnprivilegedId) != 0) _exit(126);
  }
  execv(Argv[0], Argv);
  _exit(127);
}

}  // namespace

TRunResult RunBmpico(const std::vector<std::string>& Arguments, const TRunOptions& Options) {
  static char Program[] = BMPICO_PATH;
  std::vector<char*> Argv{Program};
  for (const auto& Argument : Arguments) Argv.push_back(const_cast<char*>(Argument.c_str()));
  Argv.push_back(nullptr);

  int OutPipe[2];
  int ErrPipe[2];
  if (pipe2(OutPipe, O_CLOEXEC) != 0 || pipe2(ErrPipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  const pid_t Child = fork();
  if (Child < 0) throw std::runtime_error("fork failed");
  if (Child == 0) StartChild(Argv.data(), Options, OutPipe[1], ErrPipe[1]);
  // While the parent holds a write end, ReadBoth would never see end of file.
  close(OutPipe[1]);
  close(ErrPipe[1]);

  TRunResult Result;
  ReadBoth(OutPipe[0], ErrPipe[0], Result.Out, Result.Err);
  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  if (WIFEXITED(Status)) Result.ExitStatus = WEXITSTATUS(Status);
  if (WIFSIGNALED(Status)) Result.Signal = WTERMSIG(Status);
  return Result;
}

}  // namespace bmpico
