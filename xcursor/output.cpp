#include "xcursor/output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "base/file_handle.h"
#include "base/file_io.h"
#include "base/temporary_name.h"
#include "xcursor/errors.h"
#include "xcursor/text.h"

namespace tandor::xcur {

namespace {

std::string Reason() { return std::strerror(errno); }

// Renames From over To; without Replace only when To does not exist, checked
// by the rename itself so that nothing made meanwhile is lost.
bool RenameOver(const std::string& From, const std::string& To, bool Replace) {
  if (Replace) return ::rename(From.c_str(), To.c_str()) == 0;
  if (::renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without RENAME_NOREPLACE: a hard link fails just the same
  // on an existing name.
  if (::link(From.c_str(), To.c_str()) != 0) return false;
  ::unlink(From.c_str());
  return true;
}

// The signals after which no named temporary file may stay: an interrupt
// (Ctrl+C), a kill's default SIGTERM, and a closed terminal.
constexpr int CleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The named temporary files that exist now. Changed only with those signals
// blocked, so that the handler never sees it half changed.
std::vector<std::string>& NamedTemporaries() {
  static std::vector<std::string> names;
  return names;
}

// Removes every named temporary file, then raises the signal again: its
// action is back to the default (SA_RESETHAND), so that once the handler
// returns the process ends with the status the signal gives. Only unlink
// and raise are called, both async-signal-safe.
extern "C" void RemoveTemporariesAndRaise(int Signal) {
  const int saved = errno;
  for (const std::string& name : NamedTemporaries()) ::unlink(name.c_str());
  ::raise(Signal);
  errno = saved;
}

// Blocks the cleaned signals for its lifetime.
class TSignalsBlocked {
public:
  TSignalsBlocked() {
    sigset_t blocked;
    ::sigemptyset(&blocked);
    for (const int signal : CleanedSignals) ::sigaddset(&blocked, signal);
    ::sigprocmask(SIG_BLOCK, &blocked, &FPrevious);
  }
  ~TSignalsBlocked() { ::sigprocmask(SIG_SETMASK, &FPrevious, nullptr); }
  TSignalsBlocked(const TSignalsBlocked&) = delete;
  TSignalsBlocked& operator=(const TSignalsBlocked&) = delete;

private:
  sigset_t FPrevious;
};

// Installs the handler once, for each signal not ignored (a run under nohup
// keeps ignoring SIGHUP).
void InstallCleanup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  NamedTemporaries();  // made now, never first inside the handler
  for (const int signal : CleanedSignals) {
    struct sigaction previous {};
    if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndRaise;
    action.sa_flags = SA_RESETHAND;
    ::sigfillset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

// Call with the signals blocked, right after the file Name was made.
void Remember(const std::string& Name) { NamedTemporaries().push_back(Name); }

// Call with the signals blocked, right after Name was renamed or removed.
void Forget(const std::string& Name) {
  std::vector<std::string>& names = NamedTemporaries();
  names.erase(std::remove(names.begin(), names.end(), Name), names.end());
}

void RemoveTemporary(const std::string& Name) {
  TSignalsBlocked blocked;
  ::unlink(Name.c_str());
  Forget(Name);
}

// Set (to anything) in the environment, outputs use named temporary files
// even where unnamed ones exist: the tests reach the fallback this way.
constexpr const char* NamedTemporariesVariable = "XCURCONV_NAMED_TEMPORARIES";

// Unnamed files stay open until the commit; past this many, outputs use
// named files, so that the descriptors (usually 1024) suffice for reading.
constexpr size_t MaxUnnamedFiles = 256;

// Whether the unnamed file can be given a name later: through its entry in
// /proc, or by AT_EMPTY_PATH with CAP_DAC_READ_SEARCH (root).
bool CanNameUnnamedFiles() {
  static const bool can = ::access("/proc/self/fd", X_OK) == 0 || ::geteuid() == 0;
  return can && ::getenv(NamedTemporariesVariable) == nullptr;
}

}  // namespace

// Refuses Path when a symbolic link on the way to it, or at its name, is
// one that the kernel would not follow with fs.protected_symlinks on (see
// ResolveLinks): an output never goes where another user's link leads, nor
// takes the place of that link, however the path is spelt.
void CheckOutputLinks(const std::string& Path) {
  try {
    ResolveLinks(Path, TLastLink::Keep);
  } catch (const ELinkRefusedError& e) {
    throw EInputRefused("cannot write " + Path + ": " + e.Reason());
  }
}

TOutputBatch::~TOutputBatch() {
  for (const TPending& pending : FPending)
    if (!pending.Temporary.empty()) RemoveTemporary(pending.Temporary);
}

void TOutputBatch::DropFrom(size_t Count) {
  while (FPending.size() > Count) {
    TPending& pending = FPending.back();
    if (!pending.Temporary.empty()) RemoveTemporary(pending.Temporary);
    if (pending.File.Valid()) --FUnnamed;
    FPending.pop_back();
  }
}

void TOutputBatch::CheckName(const std::string& Path) const {
  for (const TPending& pending : FPending)
    if (pending.Path == Path) throw EInputRefused(Path + " is already the output of " + pending.Source);
  CheckOutputLinks(Path);
  if (!FReplace && Exists(Path)) throw EInputRefused(Path + " exists (-f replaces it)");
  if (IsFolder(Path)) throw EInputRefused(Path + " is a folder");
}

std::string TOutputBatch::MakeTemporary(const std::string& Path,
                                        const std::function<int(const std::string&)>& Make) const {
  InstallCleanup();
  for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
    const std::string temporary = TemporaryNameBeside(Path);
    TSignalsBlocked blocked;
    if (Make(temporary) == 0) {
      Remember(temporary);
      return temporary;
    }
    if (errno != EEXIST) return "";
  }
  errno = EEXIST;
  return "";
}

void TOutputBatch::AddFile(const std::string& Path, const std::vector<uint8_t>& Bytes, const std::string& Input) {
  struct stat in;
  struct stat out;
  if (!Input.empty() && ::stat(Input.c_str(), &in) == 0 && ::stat(Path.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
      in.st_ino == out.st_ino)
    throw EInputRefused("the output " + Path + " is the input itself");
  CheckName(Path);
  TPending pending{TFileHandle(), "", Path, Input, ""};
  if (FUnnamed < MaxUnnamedFiles && CanNameUnnamedFiles()) {
    // Unnamed until the commit, so that a run ended by any means leaves
    // nothing; EISDIR (an old kernel) and EOPNOTSUPP (a file system without
    // them) fall back to a named file.
    pending.File = TFileHandle(::open(DirectoryOf(Path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!pending.File.Valid() && errno != EISDIR && errno != EOPNOTSUPP)
      throw EInputRefused("cannot write " + Path + ": " + Reason());
  }
  if (!pending.File.Valid()) {
    int fd = -1;
    pending.Temporary = MakeTemporary(Path, [&](const std::string& Name) {
      fd = ::open(Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
      return fd < 0 ? -1 : 0;
    });
    if (pending.Temporary.empty()) throw EInputRefused("cannot write " + Path + ": " + Reason());
    pending.File = TFileHandle(fd);
  }
  const bool written = WriteAll(pending.File.Get(), Bytes.data(), Bytes.size()) == Bytes.size();
  const std::string reason = written ? "" : Reason();
  // A named file is closed at once; an unnamed one stays open until it is
  // given its name.
  const bool closed = pending.Temporary.empty() || pending.File.Close();
  if (!written || !closed) {
    const std::string why = written ? Reason() : reason;
    if (!pending.Temporary.empty()) RemoveTemporary(pending.Temporary);
    throw EInputRefused("cannot write " + Path + ": " + why);
  }
  if (pending.File.Valid()) ++FUnnamed;
  FPending.push_back(std::move(pending));
}

void TOutputBatch::AddLink(const std::string& Folder, const std::string& Name, const std::string& Target,
                           const std::string& Source) {
  const std::string path = Folder + "/" + Name;
  CheckName(path);
  // Made at the commit, where it exists only for a moment before its rename.
  FPending.push_back(TPending{TFileHandle(), "", path, Source, Target});
}

bool TOutputBatch::NameTemporary(TPending& Pending) const {
  if (!Pending.Temporary.empty()) return true;
  if (!Pending.LinkTarget.empty()) {
    Pending.Temporary = MakeTemporary(
        Pending.Path, [&](const std::string& Name) { return ::symlink(Pending.LinkTarget.c_str(), Name.c_str()); });
    return !Pending.Temporary.empty();
  }
  const std::string procEntry = "/proc/self/fd/" + std::to_string(Pending.File.Get());
  Pending.Temporary = MakeTemporary(Pending.Path, [&](const std::string& Name) {
    if (::linkat(AT_FDCWD, procEntry.c_str(), AT_FDCWD, Name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno == EEXIST) return -1;
    return ::linkat(Pending.File.Get(), "", AT_FDCWD, Name.c_str(), AT_EMPTY_PATH);
  });
  if (Pending.Temporary.empty()) return false;
  return Pending.File.Close();
}

void TOutputBatch::Commit(TReport& Report) {
  std::set<std::string> folders;
  for (const TPending& pending : FPending) folders.insert(DirectoryOf(pending.Path));
  // One flush per file system holding outputs: every temporary file, named
  // or not, is on disk before any name changes.
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::syncfs(fd);
      ::close(fd);
    }
  }
  for (TPending& pending : FPending) {
    bool renamed = false;
    if (NameTemporary(pending)) {
      TSignalsBlocked blocked;
      renamed = RenameOver(pending.Temporary, pending.Path, FReplace);
      if (renamed) Forget(pending.Temporary);
    }
    if (renamed) {
      pending.Temporary.clear();
      continue;
    }
    const std::string reason = errno == EEXIST ? "exists (-f replaces it)" : Reason();
    if (!pending.Temporary.empty()) RemoveTemporary(pending.Temporary);
    pending.Temporary.clear();
    Report.Refused(pending.Source.empty() ? pending.Path : pending.Source, pending.Path + ": " + reason);
  }
  FPending.clear();
  FUnnamed = 0;
  // Make the renames themselves durable; a failure here loses nothing.
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
}

bool IsFolder(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& Path) {
  struct stat st;
  return ::lstat(Path.c_str(), &st) == 0;
}

void MakeFolders(const std::string& Path) {
  constexpr mode_t FolderMode = 0777;  // less the umask, as mkdir(1) makes them
  CheckOutputLinks(Path);
  if (MakeDirectories(Path, FolderMode)) return;
  const std::string reason = Reason();
  throw EInputRefused(Exists(Path) ? Path + " is not a folder" : "cannot make the folder " + Path + ": " + reason);
}

}  // namespace tandor::xcur
