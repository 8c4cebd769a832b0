#include "file_stream.h"

#include "stream_errors.h"

// Header-only: the converter still links nothing of the document.
#include "../base/printable.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bmpico {

namespace {

// Names show with control characters escaped, so that a name cannot drive
// the terminal or split the line.
std::string OpenMessage(const std::string& Name, int Error) {
  return "Unable to open file \"" + tandor::Printable(Name) + "\": " + std::strerror(Error);
}

std::string CreateMessage(const std::string& Name, const std::string& Reason) {
  return "Unable to create file \"" + tandor::Printable(Name) + "\": " + Reason;
}

std::string CreateMessage(const std::string& Name, int Error) { return CreateMessage(Name, std::strerror(Error)); }

bool LockExclusive(int Handle) {
  int Result;
  do {
    Result = flock(Handle, LOCK_EX | LOCK_NB);
  } while (Result != 0 && errno == EINTR);
  return Result == 0;
}

// Closes a handle that is being given up after a failure, keeping errno.
void Discard(int Handle) {
  const int Saved = errno;
  close(Handle);
  errno = Saved;
}

// The error reported for an output name that holds something other than a
// regular file.
int NotRegularError(const struct stat& Info) { return S_ISDIR(Info.st_mode) ? EISDIR : ENOTSUP; }

std::string DirectoryOf(const std::string& Path) {
  const std::size_t Slash = Path.rfind('/');
  if (Slash == std::string::npos) return ".";
  return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// Whether the kernel would follow the link Link (lstat gave Info) with
// fs.protected_symlinks on (the kernel's documentation of /proc/sys/fs):
// in a sticky, world-writable folder only a link of the user or of the
// folder's owner. The folder goes into Folder.
bool MayFollowLink(const std::string& Link, const struct stat& Info, std::string& Folder) {
  Folder = DirectoryOf(Link);
  struct stat FolderInfo;
  if (stat(Folder.c_str(), &FolderInfo) != 0) return false;
  const bool Shared = (FolderInfo.st_mode & S_ISVTX) != 0 && (FolderInfo.st_mode & S_IWOTH) != 0;
  return !Shared || Info.st_uid == geteuid() || Info.st_uid == FolderInfo.st_uid;
}

// Follows symbolic links in the last component, so that an output reached
// through a link replaces the link's target and the link stays. Each link of
// the chain is followed only as MayFollowLink allows, whatever the system's
// own setting: a link another user planted in /tmp never leads the output to
// a file of ours. Raises EFCreateError naming the refused link.
std::string FollowLinks(const std::string& Path) {
  constexpr int MaxLinks = 40;  // the kernel's own limit (ELOOP)
  std::string Current = Path;
  for (int Hop = 0; Hop < MaxLinks; ++Hop) {
    struct stat Info;
    if (lstat(Current.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode)) return Current;
    std::string Folder;
    if (!MayFollowLink(Current, Info, Folder))
      throw EFCreateError(CreateMessage(Path, "the link \"" + tandor::Printable(Current) +
                                                  "\" belongs to another user of the shared folder \"" +
                                                  tandor::Printable(Folder) + "\"; it is not followed"));
    char Buffer[PATH_MAX];
    const ssize_t Length = readlink(Current.c_str(), Buffer, sizeof Buffer);
    if (Length <= 0 || static_cast<std::size_t>(Length) >= sizeof Buffer) return Current;
    std::string Next(Buffer, static_cast<std::size_t>(Length));
    Current = Next[0] == '/' ? Next : DirectoryOf(Current) + "/" + Next;
  }
  return Current;
}

// A hidden name beside Target that does not exist yet: "." + the start of
// Target's name (so that the whole stays within 255 bytes) + 6 random
// letters.
std::string HiddenNameBeside(const std::string& Target) {
  const std::size_t Slash = Target.rfind('/');
  const std::string Folder = Slash == std::string::npos ? "" : Target.substr(0, Slash + 1);
  const std::string Base = Target.substr(Slash == std::string::npos ? 0 : Slash + 1);
  constexpr std::size_t MaxStem = 200;
  return Folder + "." + Base.substr(0, MaxStem) + ".XXXXXX";
}

// Creates a new hidden file beside Target; its handle (and name in Name),
// or -1 with errno set.
int CreateHiddenFile(const std::string& Target, std::string& Name) {
  std::string Pattern = HiddenNameBeside(Target);
  const int Handle = mkostemp(&Pattern[0], O_CLOEXEC);
  if (Handle < 0) return -1;
  // mkostemp makes 0600; a new output gets 0666 less the umask.
  const mode_t Mask = umask(0);
  umask(Mask);
  if (fchmod(Handle, 0666 & ~Mask) != 0) {
    Discard(Handle);
    unlink(Pattern.c_str());
    return -1;
  }
  Name = Pattern;
  return Handle;
}

// Gives the unnamed file Handle a hidden name beside Target: through its
// /proc entry, else by AT_EMPTY_PATH (which needs CAP_DAC_READ_SEARCH).
bool NameTheFile(int Handle, const std::string& Target, std::string& Name) {
  const std::string Entry = "/proc/self/fd/" + std::to_string(Handle);
  constexpr int Attempts = 100;
  for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
    // A fresh unique name: mkostemp makes it, and it is removed again for the
    // link to take its place.
    std::string Candidate;
    const int Placeholder = CreateHiddenFile(Target, Candidate);
    if (Placeholder < 0) return false;
    close(Placeholder);
    unlink(Candidate.c_str());
    if (linkat(AT_FDCWD, Entry.c_str(), AT_FDCWD, Candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        linkat(Handle, "", AT_FDCWD, Candidate.c_str(), AT_EMPTY_PATH) == 0) {
      Name = Candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

}  // namespace

TFileStream::~TFileStream() {
  // An output never closed (its run ended by an error) is dropped.
  if (FWritable) {
    Abandon();
  } else if (FHandle >= 0) {
    close(FHandle);
  }
}

void TFileStream::OpenRead(const std::string& Name) {
  Close();
  // O_NONBLOCK keeps the open of a FIFO without writers from hanging; it is
  // cleared again before any read.
  const int Handle = open(Name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (Handle < 0) throw EFOpenError(OpenMessage(Name, errno));
  struct stat Info;
  if (fstat(Handle, &Info) != 0) {
    Discard(Handle);
    throw EFOpenError(OpenMessage(Name, errno));
  }
  if (S_ISDIR(Info.st_mode)) {
    close(Handle);
    throw EFOpenError(OpenMessage(Name, EISDIR));
  }
  const int Flags = fcntl(Handle, F_GETFL);
  if (Flags < 0 || fcntl(Handle, F_SETFL, Flags & ~O_NONBLOCK) != 0 || !LockExclusive(Handle)) {
    Discard(Handle);
    throw EFOpenError(OpenMessage(Name, errno));
  }
  FHandle = Handle;
  FWritable = false;
}

void TFileStream::Create(const std::string& Name) {
  Close();
  const std::string Target = FollowLinks(Name);
  // An existing file is refused unless it is a regular file: a FIFO or a
  // device is never opened (the open of a FIFO could block), a folder never
  // replaced.
  struct stat Info;
  if (stat(Target.c_str(), &Info) == 0) {
    if (!S_ISREG(Info.st_mode)) throw EFCreateError(CreateMessage(Name, NotRegularError(Info)));
    // Opened for writing so that a file we may not write is refused as
    // before; non-blocking in case it has become a FIFO meanwhile.
    const int Existing = open(Target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (Existing < 0) throw EFCreateError(CreateMessage(Name, errno));
    if (fstat(Existing, &Info) != 0 || !S_ISREG(Info.st_mode) || !LockExclusive(Existing)) {
      const int Error = S_ISREG(Info.st_mode) ? errno : NotRegularError(Info);
      close(Existing);
      throw EFCreateError(CreateMessage(Name, Error));
    }
    FReplacedHandle = Existing;
  } else if (errno != ENOENT) {
    throw EFCreateError(CreateMessage(Name, errno));
  }

  FTarget = Target;
  // Unnamed while it is written, so that a killed run leaves nothing.
  int Handle = open(DirectoryOf(Target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without.
  if (Handle < 0 && (errno == EISDIR || errno == EOPNOTSUPP)) Handle = CreateHiddenFile(Target, FTemporaryName);
  if (Handle < 0 || (FReplacedHandle >= 0 && fchmod(Handle, Info.st_mode & 07777) != 0)) {
    const int Error = errno;
    if (Handle >= 0) close(Handle);
    FHandle = -1;
    Abandon();
    throw EFCreateError(CreateMessage(Name, Error));
  }
  FHandle = Handle;
  FWritable = true;
  FCreatedName = Name;
}

std::int64_t TFileStream::Size() const {
  struct stat Info;
  if (FHandle < 0 || fstat(FHandle, &Info) != 0) throw EReadError();
  return static_cast<std::int64_t>(Info.st_size);
}

void TFileStream::ReadExactly(void* Buffer, std::size_t Count) {
  if (FHandle < 0) throw EReadError();
  auto* Cursor = static_cast<unsigned char*>(Buffer);
  while (Count > 0) {
    const ssize_t Got = read(FHandle, Cursor, Count);
    if (Got < 0 && errno == EINTR) continue;
    if (Got <= 0) throw EReadError();
    Cursor += Got;
    Count -= static_cast<std::size_t>(Got);
  }
}

void TFileStream::WriteExactly(const void* Buffer, std::size_t Count) {
  if (FHandle < 0 || !FWritable) throw EWriteError();
  const auto* Cursor = static_cast<const unsigned char*>(Buffer);
  while (Count > 0) {
    const ssize_t Put = write(FHandle, Cursor, Count);
    if (Put < 0 && errno == EINTR) continue;
    if (Put <= 0) throw EWriteError();
    Cursor += Put;
    Count -= static_cast<std::size_t>(Put);
  }
}

void TFileStream::Close() {
  if (FHandle < 0) return;
  if (!FWritable) {
    close(FHandle);  // a read-only file loses nothing on closing
    FHandle = -1;
    return;
  }
  // From here on the new file goes, whatever happens, unless it is renamed.
  struct TAbandonUnlessDone {
    TFileStream& Stream;
    ~TAbandonUnlessDone() { Stream.Abandon(); }
  } Guard{*this};
  // No fsync: the rename keeps the old output whole against every failure
  // of the run itself (a full disk, a size limit, a kill); against a crash
  // of the whole system the file system's ordering of a replacing rename
  // (ext4's auto_da_alloc) is relied on, as it was when the output was cut
  // and rewritten. Two fsyncs made a run 4 to 5 times slower (see
  // bench/converter/RESULTS.md).
  if (FTemporaryName.empty() && !NameTheFile(FHandle, FTarget, FTemporaryName))
    throw EFCreateError(CreateMessage(FCreatedName, errno));
  // The handle is gone after close() whatever it returns; EINTR is no loss.
  const int Handle = FHandle;
  FHandle = -1;
  if (close(Handle) != 0 && errno != EINTR) throw EWriteError();
  // A file of the name that did not exist at Create and that another stream
  // has made and locked since stays theirs.
  if (FReplacedHandle < 0) {
    const int Appeared = open(FTarget.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (Appeared >= 0) {
      const bool Free = LockExclusive(Appeared);
      const int Error = errno;
      close(Appeared);
      if (!Free) throw EFCreateError(CreateMessage(FCreatedName, Error));
    }
  }
  if (rename(FTemporaryName.c_str(), FTarget.c_str()) != 0) throw EFCreateError(CreateMessage(FCreatedName, errno));
  FTemporaryName.clear();
}

void TFileStream::Abandon() noexcept {
  if (FHandle >= 0) close(FHandle);
  FHandle = -1;
  FWritable = false;
  if (!FTemporaryName.empty()) unlink(FTemporaryName.c_str());
  FTemporaryName.clear();
  if (FReplacedHandle >= 0) close(FReplacedHandle);
  FReplacedHandle = -1;
}

}  // namespace bmpico
