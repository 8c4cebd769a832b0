// Whole-file writes by temporary file, flush and rename; bounded reads.
#include "platform/atomic_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tandor {

namespace {

// Closes a descriptor when it goes out of scope.
class TFileDescriptor {
public:
  explicit TFileDescriptor(int Fd) : FFd(Fd) {}
  ~TFileDescriptor() { Close(); }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return FFd; }
  bool Close() {
    if (FFd < 0) return true;
    const int rc = ::close(FFd);
    FFd = -1;
    return rc == 0;
  }

private:
  int FFd;
};

bool WriteAll(int Fd, const char* Data, size_t Size) {
  while (Size > 0) {
    const ssize_t n = ::write(Fd, Data, Size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    Data += n;
    Size -= static_cast<size_t>(n);
  }
  return true;
}

std::string TemporaryName(const std::string& Path) {
  static std::atomic<unsigned> counter{0};
  return Path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
}

}  // namespace

std::string DirectoryOf(const std::string& Path) {
  const size_t slash = Path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return Path.substr(0, slash);
}

bool MakeDirectories(const std::string& Path) {
  if (Path.empty()) return false;
  struct stat st {};
  if (::stat(Path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = DirectoryOf(Path);
  if (parent != Path && parent != "." && parent != "/" && !MakeDirectories(parent)) return false;
  if (::mkdir(Path.c_str(), 0777) == 0) return true;
  return errno == EEXIST && ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A symbolic link is followed, so that the file it names is replaced and the
// link stays (a dangling link or one that cannot be resolved: the link itself).
std::string ResolvedTarget(const std::string& Path) {
  struct stat st {};
  if (::lstat(Path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return Path;
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(Path.c_str(), nullptr), &std::free);
  return resolved ? std::string(resolved.get()) : Path;
}

bool WriteFileAtomically(const std::string& Target, const std::string& Bytes) {
  const std::string Path = ResolvedTarget(Target);
  const std::string folder = DirectoryOf(Path);
  if (!MakeDirectories(folder)) return false;
  const std::string temporary = TemporaryName(Path);
  TFileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.Get() < 0) return false;
  bool ok = WriteAll(fd.Get(), Bytes.data(), Bytes.size());
  struct stat old {};
  if (ok && ::stat(Path.c_str(), &old) == 0) ok = ::fchmod(fd.Get(), old.st_mode & 07777) == 0;
  ok = ok && ::fsync(fd.Get()) == 0;
  ok = fd.Close() && ok;
  ok = ok && ::rename(temporary.c_str(), Path.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  // Make the rename itself durable.
  TFileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
  return true;
}

bool ReadFileLimited(const std::string& Path, size_t MaxBytes, std::string& Bytes) {
  Bytes.clear();
  // Non-blocking, so that opening a named pipe never waits for a writer;
  // only regular files are read.
  TFileDescriptor fd(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) return false;
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    if (Bytes.size() + static_cast<size_t>(n) > MaxBytes) return false;
    Bytes.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace tandor
