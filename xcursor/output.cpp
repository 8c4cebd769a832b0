#include "xcursor/output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>

#include "document/file_handle.h"
#include "document/file_io.h"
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

}  // namespace

TOutputBatch::~TOutputBatch() {
  for (const TPending& pending : FPending) ::unlink(pending.Temporary.c_str());
}

void TOutputBatch::CheckName(const std::string& Path) const {
  for (const TPending& pending : FPending)
    if (pending.Path == Path) throw EInputRefused(Path + " is already the output of " + pending.Source);
  if (!FReplace && Exists(Path)) throw EInputRefused(Path + " exists (-f replaces it)");
  if (IsFolder(Path)) throw EInputRefused(Path + " is a folder");
}

std::string TOutputBatch::TemporaryName(const std::string& Path) const {
  // Only the start of a long name is used, so that the temporary name stays
  // within the file system's name length.
  static std::mt19937_64 random{std::random_device{}()};
  static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = DirectoryOf(Path) + "/." + BaseName(Path).substr(0, 100) + ".";
  for (int i = 0; i < 8; ++i) name += digits[random() % (sizeof digits - 1)];
  return name + ".tmp";
}

void TOutputBatch::AddFile(const std::string& Path, const std::vector<uint8_t>& Bytes, const std::string& Input) {
  struct stat in;
  struct stat out;
  if (!Input.empty() && ::stat(Input.c_str(), &in) == 0 && ::stat(Path.c_str(), &out) == 0 && in.st_dev == out.st_dev &&
      in.st_ino == out.st_ino)
    throw EInputRefused("the output " + Path + " is the input itself");
  CheckName(Path);
  constexpr int Attempts = 100;
  for (int attempt = 0; attempt < Attempts; ++attempt) {
    const std::string temporary = TemporaryName(Path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) throw EInputRefused("cannot write " + Path + ": " + Reason());
    const bool written = WriteAll(fd, Bytes.data(), Bytes.size()) == Bytes.size();
    const std::string reason = written ? "" : Reason();
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
      ::unlink(temporary.c_str());
      throw EInputRefused("cannot write " + Path + ": " + (written ? Reason() : reason));
    }
    FPending.push_back(TPending{temporary, Path, Input});
    return;
  }
  throw EInputRefused("cannot write " + Path + ": no free temporary name");
}

void TOutputBatch::AddLink(const std::string& Folder, const std::string& Name, const std::string& Target,
                           const std::string& Source) {
  const std::string path = Folder + "/" + Name;
  CheckName(path);
  const std::string temporary = TemporaryName(path);
  if (::symlink(Target.c_str(), temporary.c_str()) != 0)
    throw EInputRefused("cannot make the link " + path + ": " + Reason());
  FPending.push_back(TPending{temporary, path, Source});
}

void TOutputBatch::Commit(TReport& Report) {
  std::set<std::string> folders;
  for (const TPending& pending : FPending) folders.insert(DirectoryOf(pending.Path));
  // One flush per file system holding outputs: every temporary file is on
  // disk before any name changes.
  for (const std::string& folder : folders) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
      ::syncfs(fd);
      ::close(fd);
    }
  }
  for (const TPending& pending : FPending) {
    if (RenameOver(pending.Temporary, pending.Path, FReplace)) continue;
    const std::string reason = errno == EEXIST ? "exists (-f replaces it)" : Reason();
    ::unlink(pending.Temporary.c_str());
    Report.Refused(pending.Source.empty() ? pending.Path : pending.Source, pending.Path + ": " + reason);
  }
  FPending.clear();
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
  if (MakeDirectories(Path, FolderMode)) return;
  const std::string reason = Reason();
  throw EInputRefused(Exists(Path) ? Path + " is not a folder" : "cannot make the folder " + Path + ": " + reason);
}

}  // namespace tandor::xcur
