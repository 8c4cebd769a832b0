#include "xcursor/output.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "base/file_handle.h"
#include "base/file_io.h"
#include "base/temporary_name.h"
#include "xcursor/errors.h"
#include "base/path_names.h"
#include "base/text.h"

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

// Gives the unnamed file File the name Name, which must not exist: through
// its entry in /proc, else by AT_EMPTY_PATH (root); false with errno set.
bool LinkUnnamed(int File, const std::string& Name) {
  const std::string procEntry = "/proc/self/fd/" + std::to_string(File);
  if (::linkat(AT_FDCWD, procEntry.c_str(), AT_FDCWD, Name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;
  return ::linkat(File, "", AT_FDCWD, Name.c_str(), AT_EMPTY_PATH) == 0;
}

// Flushes the file system holding Folder (every file written there so far).
void SyncFileSystemOf(const std::string& Folder) {
  const TFileHandle folder(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::syncfs(folder.Get());
}

// Makes the renames and removals in Folder durable; a failure loses nothing.
void SyncFolder(const std::string& Folder) {
  const TFileHandle folder(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::fsync(folder.Get());
}

// Copies into the new folder To (open) what the folder From (open) holds,
// folders made anew with their permission bits, files hard-linked (so the
// old folder stays whole until the swap), links made again. Skips our own
// temporary names. False when anything cannot be carried: not the user's,
// another kind of file, a failure.
bool CarryOver(int From, int To) {
  std::vector<std::string> names;
  if (!FolderEntryNames(From, names)) return false;
  const uid_t self = ::geteuid();
  for (const std::string& name : names) {
    if (IsTemporaryName(name)) continue;
    struct stat st;
    if (::fstatat(From, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != self) return false;
    if (S_ISDIR(st.st_mode)) {
      if (::mkdirat(To, name.c_str(), 0700) != 0) return false;
      const TFileHandle from(::openat(From, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      const TFileHandle to(::openat(To, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!from.Valid() || !to.Valid() || !CarryOver(from.Get(), to.Get()) ||
          ::fchmod(to.Get(), st.st_mode & 07777) != 0)
        return false;
    } else if (S_ISREG(st.st_mode)) {
      if (::linkat(From, name.c_str(), To, name.c_str(), 0) != 0) return false;
    } else if (S_ISLNK(st.st_mode)) {
      // PATH_MAX bounds a link's target; st_size is not trusted (some file
      // systems report 0 for links).
      char target[PATH_MAX + 1];
      const ssize_t n = ::readlinkat(From, name.c_str(), target, PATH_MAX);
      if (n <= 0 || n >= PATH_MAX) return false;
      target[n] = '\0';
      if (::symlinkat(target, To, name.c_str()) != 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Makes the folders of Path below Root (Path's last component excluded)
// that do not exist yet.
bool MakeParentsBelow(const std::string& Root, const std::string& Relative) {
  for (size_t slash = Relative.find('/'); slash != std::string::npos; slash = Relative.find('/', slash + 1)) {
    const std::string folder = Root + "/" + Relative.substr(0, slash);
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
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

TOutputBatch::TOutputBatch(bool Replace) : FReplace(Replace) { ::clock_gettime(CLOCK_REALTIME, &FStarted); }

void TOutputBatch::CleanOnce(const std::string& Folder) {
  if (FCleaned.insert(Folder).second) RemoveStaleTemporaries(Folder, FStarted);
}

void TOutputBatch::WriteAsOneFolder(const std::string& Folder) {
  FFolder = Folder;
  // The sibling folders that killed runs left beside it.
  try {
    CleanOnce(DirectoryOf(ResolveLinks(Folder, TLastLink::Follow)));
  } catch (const ELinkRefusedError&) {
    // Refused where the folder's links are checked.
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
  CleanOnce(DirectoryOf(Path));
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
  // The disk starts writing the file now, while the next outputs are
  // made, rather than all at the commit's syncfs, which then only waits for
  // what is left; a hint, so its failure changes nothing.
  if (written) ::sync_file_range(pending.File.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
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
  CleanOnce(Folder);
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
  Pending.Temporary = MakeTemporary(
      Pending.Path, [&](const std::string& Name) { return LinkUnnamed(Pending.File.Get(), Name) ? 0 : -1; });
  if (Pending.Temporary.empty()) return false;
  return Pending.File.Close();
}

bool TOutputBatch::PlaceAt(TPending& Pending, const std::string& Name) const {
  if (!Pending.LinkTarget.empty()) return ::symlink(Pending.LinkTarget.c_str(), Name.c_str()) == 0;
  if (!Pending.Temporary.empty()) return ::link(Pending.Temporary.c_str(), Name.c_str()) == 0;
  return LinkUnnamed(Pending.File.Get(), Name);
}

void TOutputBatch::Commit(TReport& Report) {
  std::set<std::string> folders;
  for (const TPending& pending : FPending) folders.insert(DirectoryOf(pending.Path));
  // One flush per file system holding outputs: every temporary file, named
  // or not, is on disk before any name changes.
  for (const std::string& folder : folders) SyncFileSystemOf(folder);
  if (FFolder.empty() || FPending.empty() || !CommitAsOneFolder(Report)) CommitEach(Report);
  FPending.clear();
  FUnnamed = 0;
  // Make the renames themselves durable; a failure here loses nothing.
  for (const std::string& folder : folders) SyncFolder(folder);
}

void TOutputBatch::CommitEach(TReport& Report) {
  for (TPending& pending : FPending) {
    bool placed = false;
    if (!FReplace && pending.Temporary.empty()) {
      // Nothing to replace: linked straight to its name, which fails on an
      // existing one, and no temporary name is ever made.
      placed = PlaceAt(pending, pending.Path) && (!pending.File.Valid() || pending.File.Close());
    } else if (NameTemporary(pending)) {
      TSignalsBlocked blocked;
      placed = RenameOver(pending.Temporary, pending.Path, FReplace);
      if (placed) Forget(pending.Temporary);
    }
    if (placed) {
      pending.Temporary.clear();
      continue;
    }
    const std::string reason = errno == EEXIST ? "exists (-f replaces it)" : Reason();
    if (!pending.Temporary.empty()) RemoveTemporary(pending.Temporary);
    pending.Temporary.clear();
    Report.Refused(pending.Source.empty() ? pending.Path : pending.Source, pending.Path + ": " + reason);
  }
}

bool TOutputBatch::CommitAsOneFolder(TReport& Report) {
  const std::string prefix = FFolder + "/";
  for (const TPending& pending : FPending)
    if (pending.Path.compare(0, prefix.size(), prefix) != 0) return false;
  std::string folder;
  try {
    folder = ResolveLinks(FFolder, TLastLink::Follow);  // a link to the folder stays
  } catch (const ELinkRefusedError&) {
    return false;
  }
  // "." or ".." has no name in its parent to exchange.
  const std::string folderName = BaseNameOf(folder);
  if (folderName == "." || folderName == "..") return false;
  struct stat old;
  if (::lstat(folder.c_str(), &old) != 0 || !S_ISDIR(old.st_mode) || old.st_uid != ::geteuid()) return false;
  const std::string parent = DirectoryOf(folder);
  const TFileHandle parentFd(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  const TFileHandle oldFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!parentFd.Valid() || !oldFd.Valid()) return false;

  // A signal's clean-up waits until the swap is done or undone.
  TSignalsBlocked blocked;
  std::string staging;
  for (int attempt = 0; attempt < TemporaryNameAttempts && staging.empty(); ++attempt) {
    const std::string name = BaseNameOf(TemporaryNameBeside(folder));
    if (::mkdirat(parentFd.Get(), name.c_str(), 0700) == 0)
      staging = name;
    else if (errno != EEXIST)
      return false;
  }
  if (staging.empty()) return false;
  const std::string stagingPath = parent + "/" + staging;
  const TFileHandle stagingFd(
      ::openat(parentFd.Get(), staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!stagingFd.Valid() || !CarryOver(oldFd.Get(), stagingFd.Get()) ||
      ::fchmod(stagingFd.Get(), old.st_mode & 07777) != 0) {
    RemoveFolderTree(parentFd.Get(), staging);
    return false;
  }

  // The outputs take their names in the new folder; one that may not
  // replace what the old folder held there (or what appeared there during
  // the run) is refused, and the old entry stays.
  std::vector<bool> placed(FPending.size(), false);
  for (size_t i = 0; i < FPending.size(); ++i) {
    TPending& pending = FPending[i];
    const std::string relative = pending.Path.substr(prefix.size());
    const std::string name = stagingPath + "/" + relative;
    struct stat there;
    std::string reason;
    if (!MakeParentsBelow(stagingPath, relative)) {
      reason = Reason();
    } else if (::lstat(name.c_str(), &there) == 0) {
      if (!FReplace)
        reason = "exists (-f replaces it)";
      else if (S_ISDIR(there.st_mode))
        reason = "is a folder";
      else if (::unlink(name.c_str()) != 0)
        reason = Reason();
    }
    if (reason.empty() && !PlaceAt(pending, name)) reason = Reason();
    if (reason.empty()) {
      placed[i] = true;
      continue;
    }
    Report.Refused(pending.Source.empty() ? pending.Path : pending.Source, pending.Path + ": " + reason);
  }
  ::syncfs(stagingFd.Get());

  if (::renameat2(parentFd.Get(), staging.c_str(), parentFd.Get(), folderName.c_str(), RENAME_EXCHANGE) != 0) {
    // No exchange on this file system: nothing has changed yet (the
    // outputs are still open or named where they were), and those not
    // refused go in one by one.
    RemoveFolderTree(parentFd.Get(), staging);
    std::vector<TPending> rest;
    for (size_t i = 0; i < FPending.size(); ++i) {
      if (placed[i])
        rest.push_back(std::move(FPending[i]));
      else if (!FPending[i].Temporary.empty())
        RemoveTemporary(FPending[i].Temporary);
    }
    FPending.swap(rest);
    return false;
  }
  // The old folder now has the sibling's name.
  RemoveFolderTree(parentFd.Get(), staging);
  ::fsync(parentFd.Get());
  for (TPending& pending : FPending) {
    if (!pending.Temporary.empty()) Forget(pending.Temporary);  // went with the old folder
    pending.Temporary.clear();
  }
  return true;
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
