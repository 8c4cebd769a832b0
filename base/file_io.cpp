#include "file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "errors.h"
#include "file_handle.h"
#include "path_names.h"
#include "save_copy_name.h"
#include "streams.h"
#include "temporary_name.h"
#include "user_folders.h"

namespace tandor {

namespace {

// Whether the kernel would follow a link (lstat gave Info) that lies in
// the folder Folder with fs.protected_symlinks on (the kernel's
// documentation of /proc/sys/fs): in a sticky, world-writable folder only a
// link of the user or of the folder's owner.
bool MayFollowLink(const struct stat& Info, const std::string& Folder) {
  struct stat folder;
  if (::stat(Folder.c_str(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return !shared || Info.st_uid == ::geteuid() || Info.st_uid == folder.st_uid;
}

// Pushes the components of Path onto Stack so that the first is on top; a
// path ending in a slash gets a last "." so that its last name is followed
// as a folder, as the kernel follows it.
void PushComponents(const std::string& Path, std::vector<std::string>& Stack) {
  std::vector<std::string> parts;
  for (size_t at = 0; at < Path.size();) {
    const size_t slash = std::min(Path.find('/', at), Path.size());
    if (slash > at) parts.push_back(Path.substr(at, slash - at));
    at = slash + 1;
  }
  if (!parts.empty() && Path.back() == '/') parts.emplace_back(".");
  Stack.insert(Stack.end(), parts.rbegin(), parts.rend());
}

std::string JoinPath(const std::string& Folder, const std::string& Name) {
  if (Folder.empty()) return Name;
  return Folder.back() == '/' ? Folder + Name : Folder + "/" + Name;
}

}  // namespace

namespace {

// ResolveLinks, naming NameForErrors in a refusal.
std::string WalkPath(const std::string& Path, const std::string& NameForErrors, TLastLink Last) {
  constexpr int MaxLinks = 40;  // as the kernel's own limit (ELOOP)
  // Resolved is a path without links ("" for the current folder); Pending
  // holds what is left to walk, its next component on top.
  std::string resolved = !Path.empty() && Path[0] == '/' ? "/" : "";
  std::vector<std::string> pending;
  PushComponents(Path, pending);
  int hops = 0;
  while (!pending.empty()) {
    const std::string name = pending.back();
    pending.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      // Resolved holds no link, so its parent is the text's parent.
      if (resolved.empty() || BaseNameOf(resolved) == "..")
        resolved = JoinPath(resolved, "..");
      else if (resolved != "/")
        resolved = DirectoryOf(resolved) == "." ? "" : DirectoryOf(resolved);
      continue;
    }
    const std::string current = JoinPath(resolved, name);
    struct stat st;
    // A name that does not exist (or no folder, or a link too many): the
    // lookup of the rest makes it, or fails there.
    const bool found = ::lstat(current.c_str(), &st) == 0;
    if (!found || !S_ISLNK(st.st_mode) || hops == MaxLinks) {
      resolved = current;
      if (found && !S_ISLNK(st.st_mode)) continue;
      break;
    }
    const std::string folder = resolved.empty() ? "." : resolved;
    if (!MayFollowLink(st, folder)) throw ELinkRefusedError(NameForErrors, current, folder);
    if (pending.empty() && Last == TLastLink::Keep) {
      // Kept, but the chain it starts is held to the rule all the same.
      WalkPath(current, NameForErrors, TLastLink::Follow);
      return current;
    }
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
    if (n <= 0) {
      resolved = current;
      break;
    }
    ++hops;
    const std::string target(buffer.data(), static_cast<size_t>(n));
    if (target[0] == '/') resolved = "/";
    PushComponents(target, pending);
  }
  // What could not be walked stays as written.
  for (auto name = pending.rbegin(); name != pending.rend(); ++name) resolved = JoinPath(resolved, *name);
  return resolved.empty() ? "." : resolved;
}

}  // namespace

std::string ResolveLinks(const std::string& Path, TLastLink Last) { return WalkPath(Path, Path, Last); }

std::string FollowLinks(const std::string& Path) { return ResolveLinks(Path, TLastLink::Follow); }

std::string LinkTarget(const std::string& Path) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = ::readlink(Path.c_str(), target.data(), target.size());
  return length < 0 ? "" : target.substr(0, static_cast<size_t>(length));
}

bool MakeDirectories(const std::string& Path, mode_t Mode) {
  if (Path.empty()) return false;
  struct stat st;
  if (::stat(Path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string parent = DirectoryOf(Path);
  if (parent != Path && parent != "." && parent != "/" && !MakeDirectories(parent, Mode)) return false;
  if (::mkdir(Path.c_str(), Mode) == 0) return true;
  return errno == EEXIST && ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool ReadFileLimited(const std::string& Path, size_t MaxBytes, std::string& Bytes) {
  Bytes.clear();
  // Non-blocking, so that opening a named pipe never waits for a writer;
  // only regular files are read.
  TFileHandle file(::open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st;
  if (!file.Valid() || ::fstat(file.Get(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : 0;
    return false;
  }
  char buffer[4096];
  for (;;) {
    const size_t n = ReadAll(file.Get(), buffer, sizeof buffer);
    if (Bytes.size() + n > MaxBytes) {
      errno = EFBIG;
      return false;
    }
    Bytes.append(buffer, n);
    if (n < sizeof buffer) {
      // A short read is the end of the file, or an error: a final read of
      // nothing tells which.
      return n != 0 || ::read(file.Get(), buffer, 1) == 0;
    }
  }
}

bool operator==(const TFileIdentity& A, const TFileIdentity& B) {
  if (A.Exists != B.Exists) return false;
  return !A.Exists || (A.Device == B.Device && A.Inode == B.Inode && A.Size == B.Size &&
                       A.Modified.tv_sec == B.Modified.tv_sec && A.Modified.tv_nsec == B.Modified.tv_nsec);
}

bool operator!=(const TFileIdentity& A, const TFileIdentity& B) { return !(A == B); }

namespace {

TFileIdentity IdentityOf(const struct stat& St) {
  TFileIdentity identity;
  identity.Exists = true;
  identity.Device = St.st_dev;
  identity.Inode = St.st_ino;
  identity.Size = St.st_size;
  identity.Modified = St.st_mtim;
  return identity;
}

}  // namespace

TFileIdentity FileIdentityOf(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0 ? IdentityOf(st) : TFileIdentity();
}

bool RegularFilesIn(const std::string& Folder, std::vector<TFolderFile>& Files, std::vector<std::string>& Skipped) {
  Files.clear();
  Skipped.clear();
  DIR* dir = ::opendir(Folder.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::stat((Folder + "/" + name).c_str(), &st) != 0)
      Skipped.push_back(name);
    else if (S_ISREG(st.st_mode))
      Files.push_back(TFolderFile{name, IdentityOf(st)});
    else if (!S_ISDIR(st.st_mode))
      Skipped.push_back(name);
  }
  ::closedir(dir);
  std::sort(Files.begin(), Files.end(), [](const TFolderFile& A, const TFolderFile& B) { return A.Name < B.Name; });
  std::sort(Skipped.begin(), Skipped.end());
  return true;
}

namespace {

// Folders made for the user's own files, and the safety copies: private,
// since a copy may hold what its folder hid from others (the XDG Base
// Directory rules give 0700 to the folders they name).
constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;

// Hands every byte of the file From (read from its start, whatever its
// position) to Take, block by block; false when a read fails or Take does.
bool ForEachBlock(int From, const std::function<bool(const uint8_t*, size_t)>& Take) {
  std::vector<uint8_t> buffer(size_t{1} << 16);
  for (off_t offset = 0;;) {
    const ssize_t n = ::pread(From, buffer.data(), buffer.size(), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!Take(buffer.data(), static_cast<size_t>(n))) return false;
    offset += n;
  }
}

// Copies every byte of the file From to To at To's position.
bool CopyContents(int From, int To) {
  return ForEachBlock(From, [To](const uint8_t* Bytes, size_t Count) { return WriteAll(To, Bytes, Count) == Count; });
}

void SyncFolder(const std::string& Folder) {
  // Makes a rename or a removal in Folder durable; a failure loses nothing.
  TFileHandle folder(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Valid()) ::fsync(folder.Get());
}

// A write-only stream that gathers small writes into large ones. A failed
// write to the file makes this and every later Write come short, so that
// WriteBuffer raises EWriteError.
class TBufferedFileWriter : public TStream {
public:
  explicit TBufferedFileWriter(int Fd) : FFd(Fd) { FBuffer.reserve(kCapacity); }
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* Buffer, size_t Count) override {
    if (FFailed) return 0;
    const auto* bytes = static_cast<const uint8_t*>(Buffer);
    if (FBuffer.size() + Count > kCapacity && !Flush()) return 0;
    if (Count >= kCapacity) {
      if (WriteAll(FFd, bytes, Count) != Count) {
        FFailed = true;
        return 0;
      }
      FFlushed += static_cast<int64_t>(Count);
    } else {
      FBuffer.insert(FBuffer.end(), bytes, bytes + Count);
    }
    return Count;
  }
  int64_t Position() const override { return FFlushed + static_cast<int64_t>(FBuffer.size()); }
  void SetPosition(int64_t Position) override {
    if (Position != this->Position()) throw EWriteError();
  }
  int64_t Size() const override { return Position(); }
  bool Flush() {
    if (FFailed) return false;
    if (WriteAll(FFd, FBuffer.data(), FBuffer.size()) != FBuffer.size()) {
      FFailed = true;
      return false;
    }
    FFlushed += static_cast<int64_t>(FBuffer.size());
    FBuffer.clear();
    return true;
  }

private:
  static constexpr size_t kCapacity = size_t{1} << 20;
  int FFd;
  std::vector<uint8_t> FBuffer;
  int64_t FFlushed = 0;
  bool FFailed = false;
};

// The new file that replaces Target: unnamed (O_TMPFILE) while it is being
// written, so that a save killed midway leaves nothing behind; it gets a
// name only in Commit, just before the rename. On file systems without
// unnamed files it is a hidden named file from the start, removed unless
// committed.
class TReplacementFile {
public:
  TReplacementFile(const std::string& Target, const std::string& NameForErrors, TDurability Durability)
      : FTarget(Target), FNameForErrors(NameForErrors), FDurability(Durability) {
    FHandle = TFileHandle(::open(DirectoryOf(Target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666));
    if (FHandle.Valid()) return;
    // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without.
    if (errno != EISDIR && errno != EOPNOTSUPP) throw EFCreateError(FNameForErrors, errno);
    FHandle = CreateUniqueFile(TemporaryPrefixBeside(FTarget), ".tmp", 0666, FName);
    if (!FHandle.Valid()) throw EFCreateError(FNameForErrors, errno);
  }
  ~TReplacementFile() {
    FHandle.Close();
    if (!FName.empty()) ::unlink(FName.c_str());
  }
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  int Fd() const { return FHandle.Get(); }

  // Closes the written (and flushed) file and renames it over the target.
  void Commit() {
    if (FName.empty()) GiveName();
    if (!FHandle.Close()) throw EWriteError(errno);
    if (::rename(FName.c_str(), FTarget.c_str()) != 0) throw EFCreateError(FNameForErrors, errno);
    FName.clear();  // the name now belongs to the target
    if (FDurability == TDurability::Flushed) SyncFolder(DirectoryOf(FTarget));
  }

private:
  // Links the unnamed file under a fresh hidden name: through its /proc
  // entry, else by AT_EMPTY_PATH (which needs CAP_DAC_READ_SEARCH), else by
  // copying it into a named file.
  void GiveName() {
    const std::string procEntry = "/proc/self/fd/" + std::to_string(FHandle.Get());
    for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
      const std::string name = TemporaryNameBeside(FTarget);
      if (::linkat(AT_FDCWD, procEntry.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
          ::linkat(FHandle.Get(), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
        FName = name;
        return;
      }
      if (errno != EEXIST) break;
    }
    std::string name;
    TFileHandle copy = CreateUniqueFile(TemporaryPrefixBeside(FTarget), ".tmp", 0600, name);
    if (!copy.Valid()) throw EFCreateError(FNameForErrors, errno);
    FName = name;  // removed by the destructor unless renamed
    struct stat st;
    if (!CopyContents(FHandle.Get(), copy.Get()) || ::fstat(FHandle.Get(), &st) != 0 ||
        ::fchmod(copy.Get(), st.st_mode & 07777) != 0 || ::fsync(copy.Get()) != 0)
      throw EWriteError(errno);
    FHandle = std::move(copy);
  }

  std::string FTarget;
  std::string FNameForErrors;
  TDurability FDurability;
  TFileHandle FHandle;
  std::string FName;  // empty while the file has no name
};

bool IsUnsupported(int Error) { return Error == ENOTSUP || Error == EOPNOTSUPP; }

// Copies every extended attribute of the file From (by descriptor, or by
// path when it could not be opened) to the descriptor To; ACLs are the
// attributes system.posix_acl_access and system.posix_acl_default. A file
// system without extended attributes has none to copy. False when one that
// exists cannot be carried over.
bool CopyExtendedAttributes(int From, const std::string& FromPath, int To) {
  const auto list = [&](char* Names, size_t Size) {
    return From >= 0 ? ::flistxattr(From, Names, Size) : ::listxattr(FromPath.c_str(), Names, Size);
  };
  const auto get = [&](const char* Name, void* Value, size_t Size) {
    return From >= 0 ? ::fgetxattr(From, Name, Value, Size) : ::getxattr(FromPath.c_str(), Name, Value, Size);
  };
  ssize_t size = list(nullptr, 0);
  if (size < 0) return IsUnsupported(errno);
  std::vector<char> names(static_cast<size_t>(size) + 1);
  size = list(names.data(), names.size() - 1);
  if (size < 0) return false;  // changed meanwhile (ERANGE): not sure of the whole list
  for (size_t at = 0; at < static_cast<size_t>(size); at += std::strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    const ssize_t length = get(name, nullptr, 0);
    if (length < 0) return false;
    std::vector<char> value(static_cast<size_t>(length) + 1);
    const ssize_t got = get(name, value.data(), value.size() - 1);
    if (got < 0) return false;
    value.resize(static_cast<size_t>(got));
    // One the new file was given already (a security label set on
    // creation) is left alone: setting it again may need a permission that
    // an ordinary user lacks.
    std::vector<char> present(value.size() + 1);
    const ssize_t has = ::fgetxattr(To, name, present.data(), present.size());
    if (has == got && std::equal(value.begin(), value.end(), present.begin())) continue;
    if (::fsetxattr(To, name, value.data(), value.size(), 0) != 0 && !IsUnsupported(errno)) return false;
  }
  return true;
}

// Gives the new file To the owner, group, extended attributes and
// permission bits of the old file Old (open as From, or -1). False when it
// cannot carry one of them: the file is then better rewritten in place.
bool CarryFileIdentity(int From, const std::string& FromPath, const struct stat& Old, int To) {
  struct stat made;
  if (::fstat(To, &made) != 0) return false;
  // A new file is ours, in our group or the folder's; the old owner and
  // group are given back where permitted (root; or a group we belong to).
  if ((made.st_uid != Old.st_uid || made.st_gid != Old.st_gid) && ::fchown(To, Old.st_uid, Old.st_gid) != 0)
    return false;
  if (!CopyExtendedAttributes(From, FromPath, To)) return false;
  // Last, since a change of owner clears the set-user-ID and set-group-ID
  // bits, and an ACL's mask follows the group bits.
  return ::fchmod(To, Old.st_mode & 07777) == 0;
}

// Whether replacing Target by a new file could keep everything of it: a
// folder we may write, one name only, and our own file (root may give any
// file back its owner). The group and attributes are checked as they are
// copied.
bool MayReplaceWhole(const std::string& Target, const struct stat& Old) {
  const uid_t self = ::geteuid();
  return Old.st_nlink == 1 && (Old.st_uid == self || self == 0) &&
         ::faccessat(AT_FDCWD, DirectoryOf(Target).c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Writes a new file over Target by rename, with its state as written in
// Written. False (nothing changed, the new file gone) when it could not
// carry the old file's identity.
bool ReplaceByNewFile(const std::string& Target, const std::string& FileName, int Existing, const struct stat* Old,
                      const std::function<void(TStream&)>& Produce, TDurability Durability, TFileIdentity& Written) {
  TReplacementFile replacement(Target, FileName, Durability);
  if (Old != nullptr && !CarryFileIdentity(Existing, Target, *Old, replacement.Fd())) return false;
  TBufferedFileWriter writer(replacement.Fd());
  Produce(writer);
  struct stat st;
  if (!writer.Flush() || (Durability == TDurability::Flushed && ::fsync(replacement.Fd()) != 0) ||
      ::fstat(replacement.Fd(), &st) != 0)
    throw EWriteError(errno);
  replacement.Commit();  // a rename keeps the modification time
  Written = IdentityOf(st);
  return true;
}

// ---- The safety copies of writes in place ----
//
// Their names and what a name says of its file: save_copy_name.h.

// The file's absolute path with every link resolved, as far as it exists.
std::string CanonicalPath(const std::string& Path) {
  std::vector<char> buffer(PATH_MAX + 1);
  if (::realpath(Path.c_str(), buffer.data()) != nullptr) return buffer.data();
  if (!Path.empty() && Path[0] == '/') return Path;
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return Path;
  return std::string(buffer.data()) + "/" + Path;
}

// The 64-bit FNV-1a hash (Fowler, Noll and Vo): a path of any length and
// any bytes becomes a short, safe part of a file name.
uint64_t PathHash(const std::string& Path) {
  constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t hash = kOffsetBasis;
  for (const char c : Path) hash = (hash ^ static_cast<uint8_t>(c)) * kPrime;
  return hash;
}

// The folders that may hold save copies, in the order they are tried: the
// state folder, then the runtime folder (for when the state folder belongs
// to another user, as after sudo with the user's HOME). Copies there are
// offered back at the next start.
std::vector<std::string> CopyFolderNames() {
  std::vector<std::string> names;
  const std::string state = StateFolder();
  if (!state.empty()) names.push_back(state);
  // The XDG rules give the runtime folder to its user alone (0700): one of
  // another user (root run with the user's environment) is left alone.
  const std::string runtime = RuntimeFolder();
  struct stat st;
  if (!runtime.empty() && ::stat(DirectoryOf(runtime).c_str(), &st) == 0 && st.st_uid == ::geteuid())
    names.push_back(runtime);
  return names;
}

// Folder, open, when it is the user's own and private: a copy may hold what
// its file's folder hid from others, and a folder that others may write
// could hand us copies of their making. A folder of ours that others may
// enter is closed to them. Otherwise an invalid handle.
TFileHandle OpenOwnFolder(const std::string& Folder) {
  TFileHandle folder(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  const bool own = folder.Valid() && ::fstat(folder.Get(), &st) == 0 && st.st_uid == ::geteuid() &&
                   ((st.st_mode & 077) == 0 || ::fchmod(folder.Get(), kPrivateFolder) == 0);
  return own ? std::move(folder) : TFileHandle();
}

// A folder for a new safety copy of Target, open, and its name in Folder:
// the first of CopyFolderNames() that is (or can be made) our own, else a
// fresh private folder in the temporary folder, so that a foreign or
// missing state folder never stops a save. EFCreateError naming Target when
// none can be made.
TFileHandle MakeCopyFolder(const std::string& Target, std::string& Folder) {
  for (const std::string& name : CopyFolderNames()) {
    MakeDirectories(name, kPrivateFolder);  // a failure shows in the open
    TFileHandle folder = OpenOwnFolder(name);
    if (folder.Valid()) {
      Folder = name;
      return folder;
    }
  }
  std::string made = TemporaryFolder() + "/tandor-copies-XXXXXX";
  if (::mkdtemp(made.data()) == nullptr) throw EFCreateError(Target, errno);
  TFileHandle folder = OpenOwnFolder(made);
  if (!folder.Valid()) throw EFCreateError(Target, errno);
  Folder = made;
  return folder;
}

// A folder MakeCopyFolder made for one copy: removed with the copy.
bool IsOneCopyFolder(const std::string& Folder) {
  const std::vector<std::string> kept = CopyFolderNames();
  return std::find(kept.begin(), kept.end(), Folder) == kept.end();
}

// Names in the open folder Folder; none when it cannot be listed.
std::vector<std::string> NamesIn(int Folder) {
  std::vector<std::string> names;
  FolderEntryNames(Folder, names);
  return names;
}

// Keeps a private copy of the file Existing (which is Old, at Target) in the
// state folder; its name. EFCreateError, naming what could not be made,
// when it cannot be made whole.
std::string KeepSafetyCopy(int Existing, const std::string& Target, const struct stat& Old) {
  std::string folderName;
  const TFileHandle folder = MakeCopyFolder(Target, folderName);
  const TSaveCopyKey key{static_cast<uint64_t>(Old.st_dev), static_cast<uint64_t>(Old.st_ino),
                     PathHash(CanonicalPath(Target))};
  const std::string stem = BaseNameOf(Target).substr(0, TemporaryNameStemBytes);
  std::string part, name;
  TFileHandle copy;
  for (int attempt = 0; attempt < TemporaryNameAttempts && !copy.Valid(); ++attempt) {
    const std::string random = RandomSuffix();
    part = SaveCopyName(stem, key, random, SaveCopyPartSuffix);
    name = SaveCopyName(stem, key, random, SaveCopySuffix);
    struct stat taken;
    if (::fstatat(folder.Get(), name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) continue;
    copy = TFileHandle(::openat(folder.Get(), part.c_str(),
                                O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, kPrivateFile));
    if (!copy.Valid() && errno != EEXIST) break;
  }
  if (!copy.Valid()) {
    const int error = errno;
    if (IsOneCopyFolder(folderName)) ::rmdir(folderName.c_str());
    throw EFCreateError(folderName + "/" + BaseNameOf(Target), error);
  }
  if (!CopyContents(Existing, copy.Get()) || ::fsync(copy.Get()) != 0 || !copy.Close() ||
      ::renameat(folder.Get(), part.c_str(), folder.Get(), name.c_str()) != 0) {
    const int error = errno;
    ::unlinkat(folder.Get(), part.c_str(), 0);
    if (IsOneCopyFolder(folderName)) ::rmdir(folderName.c_str());
    throw EFCreateError(folderName + "/" + part, error);
  }
  ::fsync(folder.Get());
  return folderName + "/" + name;
}

// After a successful save of Target, which was Old before it (null: the file
// is new), removes the copies that earlier unfinished saves left of it, and
// the parts of copies that were cut short: that save has made them stale.
// A failure here loses nothing and is not reported.
void RemoveStaleCopies(const std::string& Target, const struct stat* Old) {
  const uint64_t hash = PathHash(CanonicalPath(Target));
  for (const std::string& folderName : CopyFolderNames()) {
    const TFileHandle folder = OpenOwnFolder(folderName);
    if (!folder.Valid()) continue;
    bool removed = false;
    for (const std::string& name : NamesIn(folder.Get())) {
      TSaveCopyKey key;
      if (!ParseSaveCopyName(name, SaveCopySuffix, key) && !ParseSaveCopyName(name, SaveCopyPartSuffix, key)) continue;
      const bool sameFile = Old != nullptr && key.Device == static_cast<uint64_t>(Old->st_dev) &&
                            key.Inode == static_cast<uint64_t>(Old->st_ino);
      if ((sameFile || key.PathHash == hash) && ::unlinkat(folder.Get(), name.c_str(), 0) == 0) removed = true;
    }
    if (removed) ::fsync(folder.Get());
  }
}

// Rewrites the file open as Existing (locked, identified by Old) in place,
// behind a safety copy; the state of the file as written.
TFileIdentity RewriteInPlace(const std::string& Target, const std::string& FileName, int Existing,
                             const struct stat& Old, const std::function<void(TStream&)>& Produce) {
  // The new bytes are made whole first, so that an error in making them
  // touches nothing.
  TMemoryStream bytes;
  Produce(bytes);

  // Non-blocking, so that a name changed meanwhile into a FIFO cannot hang
  // the open; the descriptor must be the locked file's.
  TFileHandle file(::open(Target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat now;
  if (Existing < 0 || !file.Valid() || ::fstat(file.Get(), &now) != 0 || now.st_dev != Old.st_dev ||
      now.st_ino != Old.st_ino)
    throw EFCreateError(FileName, errno);

  // The copy stays until the new bytes are written, cut to their length and
  // on disk: a save interrupted before that leaves it to be found.
  const std::string copy = KeepSafetyCopy(Existing, Target, Old);
  const std::vector<uint8_t>& data = bytes.Bytes();
  struct stat written;
  const bool whole = ::lseek(file.Get(), 0, SEEK_SET) == 0 &&
                     WriteAll(file.Get(), data.data(), data.size()) == data.size() &&
                     ::ftruncate(file.Get(), static_cast<off_t>(data.size())) == 0 && ::fsync(file.Get()) == 0 &&
                     ::fstat(file.Get(), &written) == 0 && file.Close();
  if (!whole) throw ESaveCopyKeptError(copy, errno);
  ::unlink(copy.c_str());
  if (IsOneCopyFolder(DirectoryOf(copy)))
    ::rmdir(DirectoryOf(copy).c_str());
  else
    SyncFolder(DirectoryOf(copy));
  return IdentityOf(written);
}

}  // namespace

TFileIdentity ReplaceFileAtomically(const std::string& FileName, const std::function<void(TStream&)>& Produce,
                                    TDurability Durability) {
  if (FileName.empty()) throw EFCreateError(FileName, ENOENT);
  if (FileName.back() == '/') throw EFCreateError(FileName, EISDIR);
  const std::string target = FollowLinks(FileName);

  // The file being replaced: must be a writable regular file, not locked by
  // another open stream. Its lock is held until it has been replaced.
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // Only a name that does not exist yet is created anew; one that cannot be
  // looked up (a loop of links, a component that is no directory) is not.
  if (!exists && errno != ENOENT) throw EFCreateError(FileName, errno);
  TFileIdentity written;
  if (!exists) {
    ReplaceByNewFile(target, FileName, -1, nullptr, Produce, Durability, written);
    RemoveStaleCopies(target, nullptr);
    return written;
  }
  if (!S_ISREG(old.st_mode)) throw EFCreateError(FileName, S_ISDIR(old.st_mode) ? EISDIR : 0);
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw EFCreateError(FileName, errno);
  // A file we may write but not read (mode 0200) can still be replaced
  // whole, though not rewritten in place.
  TFileHandle existing(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (existing.Valid() && (::flock(existing.Get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(existing.Get(), &old) != 0))
    throw EFCreateError(FileName, errno);

  if (!MayReplaceWhole(target, old) ||
      !ReplaceByNewFile(target, FileName, existing.Get(), &old, Produce, Durability, written))
    written = RewriteInPlace(target, FileName, existing.Get(), old, Produce);
  // While the file is still locked, so that no other save of it is under way.
  RemoveStaleCopies(target, &old);
  return written;
}

std::vector<TSaveCopy> UnfinishedSaveCopies(const std::string& Path) {
  std::vector<TSaveCopy> copies;
  struct stat file;
  if (::stat(Path.c_str(), &file) != 0) return copies;
  const uint64_t hash = PathHash(CanonicalPath(Path));
  for (const std::string& folderName : CopyFolderNames()) {
    const TFileHandle folder = OpenOwnFolder(folderName);
    if (!folder.Valid()) continue;
    for (const std::string& name : NamesIn(folder.Get())) {
      TSaveCopyKey key;
      struct stat st;
      if (!ParseSaveCopyName(name, SaveCopySuffix, key) || key.Device != static_cast<uint64_t>(file.st_dev) ||
          key.Inode != static_cast<uint64_t>(file.st_ino) || (key.PathHash != hash && file.st_nlink < 2) ||
          ::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        continue;
      copies.push_back(TSaveCopy{folderName + "/" + name, st.st_mtim});
    }
  }
  std::sort(copies.begin(), copies.end(), [](const TSaveCopy& A, const TSaveCopy& B) {
    return A.Made.tv_sec != B.Made.tv_sec ? A.Made.tv_sec > B.Made.tv_sec : A.Made.tv_nsec > B.Made.tv_nsec;
  });
  return copies;
}

TFileIdentity RestoreSaveCopy(const TSaveCopy& Copy, const std::string& FileName) {
  TFileHandle copy(::open(Copy.Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
  struct stat st;
  if (!copy.Valid() || ::fstat(copy.Get(), &st) != 0) throw EFOpenError(Copy.Path, errno);
  if (!S_ISREG(st.st_mode)) throw EFOpenError(Copy.Path, S_ISDIR(st.st_mode) ? EISDIR : 0);
  return ReplaceFileAtomically(FileName, [&](TStream& Out) {
    const bool read = ForEachBlock(copy.Get(), [&Out](const uint8_t* Bytes, size_t Count) {
      Out.WriteBuffer(Bytes, Count);
      return true;
    });
    if (!read) throw EReadError();
  });
}

bool SaveWholeFile(const std::string& Path, const std::string& Bytes) {
  try {
    if (!MakeDirectories(DirectoryOf(FollowLinks(Path)), kPrivateFolder)) return false;
    ReplaceFileAtomically(Path, [&](TStream& Out) { Out.WriteBuffer(Bytes.data(), Bytes.size()); });
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace tandor
