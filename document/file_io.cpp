#include "file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <random>

#include "errors.h"
#include "streams.h"

namespace tandor {

std::vector<uint8_t> ReadWholeFile(const std::string& FileName) {
  TFileStream file(FileName, TFileStream::Mode::OpenRead);
  const int64_t size = file.Size();
  if (size < 0 || static_cast<uint64_t>(size) > SIZE_MAX / 2) throw EReadError();
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return bytes;
}

bool WriteAll(int Fd, const uint8_t* Bytes, size_t Count) {
  size_t done = 0;
  while (done < Count) {
    const ssize_t n = ::write(Fd, Bytes + done, Count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

namespace {

// An open file descriptor, closed when it goes out of scope.
class FileHandle {
public:
  explicit FileHandle(int Fd = -1) : FFd(Fd) {}
  ~FileHandle() { Reset(); }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int Get() const { return FFd; }
  bool Valid() const { return FFd >= 0; }
  // Closes now; false when close reports an error (a late write failure).
  bool Reset() {
    bool ok = true;
    if (FFd >= 0) ok = ::close(FFd) == 0;
    FFd = -1;
    return ok;
  }

private:
  int FFd;
};

std::string DirectoryOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return Path.substr(0, slash);
}

std::string BaseNameOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

// Follows symbolic links in the last component of Path, so that saving
// replaces the file a link leads to and keeps the link. Stops at anything
// that is not a link (including a name that does not exist yet).
std::string FollowLinks(const std::string& Path) {
  std::string current = Path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
    if (n <= 0) return current;
    std::string target(buffer.data(), static_cast<size_t>(n));
    if (target[0] != '/') target = DirectoryOf(current) + "/" + target;
    current = target;
  }
  return current;
}

// A write-only stream that gathers small writes into large ones. A failed
// write to the file makes this and every later Write come short, so that
// WriteBuffer raises EWriteError.
class BufferedFileWriter : public TStream {
public:
  explicit BufferedFileWriter(int Fd) : FFd(Fd) { FBuffer.reserve(kCapacity); }
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* Buffer, size_t Count) override {
    if (FFailed) return 0;
    const auto* bytes = static_cast<const uint8_t*>(Buffer);
    if (FBuffer.size() + Count > kCapacity && !Flush()) return 0;
    if (Count >= kCapacity) {
      if (!WriteAll(FFd, bytes, Count)) {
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
    if (!WriteAll(FFd, FBuffer.data(), FBuffer.size())) {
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

// A new, exclusively created file next to Target; removed unless committed.
class TemporaryFile {
public:
  TemporaryFile(const std::string& Target, const std::string& NameForErrors) {
    // Only the start of a long name is used, so that the temporary name
    // (the name plus 14 bytes) stays within the file system's name limit.
    const std::string prefix = DirectoryOf(Target) + "/." + BaseNameOf(Target).substr(0, 100) + ".";
    std::random_device seed;
    std::mt19937_64 random(seed());
    static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = prefix;
      for (int i = 0; i < 8; ++i) name += kDigits[random() % (sizeof kDigits - 1)];
      name += ".tmp";
      const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
      if (fd >= 0) {
        FHandle = std::make_unique<FileHandle>(fd);
        FName = name;
        return;
      }
      if (errno != EEXIST) break;
    }
    throw EFCreateError(NameForErrors);
  }
  ~TemporaryFile() {
    if (FHandle) {
      FHandle->Reset();
      ::unlink(FName.c_str());
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int Fd() const { return FHandle->Get(); }
  const std::string& Name() const { return FName; }
  bool Close() { return FHandle->Reset(); }
  void Commit() { FHandle.reset(); }  // the name now belongs to the target

private:
  std::unique_ptr<FileHandle> FHandle;
  std::string FName;
};

}  // namespace

void ReplaceFileAtomically(const std::string& FileName, const std::function<void(TStream&)>& Produce) {
  if (FileName.empty() || FileName.back() == '/') throw EFCreateError(FileName);
  const std::string target = FollowLinks(FileName);

  // The file being replaced: must be a writable regular file, not locked by
  // another open stream. Its lock is held until it has been replaced.
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // Only a name that does not exist yet is created anew; one that cannot be
  // looked up (a loop of links, a component that is no directory) is not.
  if (!exists && errno != ENOENT) throw EFCreateError(FileName);
  if (exists && (!S_ISREG(old.st_mode) || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0))
    throw EFCreateError(FileName);
  FileHandle existing(exists ? ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK) : -1);
  if (existing.Valid() && ::flock(existing.Get(), LOCK_EX | LOCK_NB) != 0) throw EFCreateError(FileName);

  TemporaryFile temporary(target, FileName);
  if (exists) {
    // Ownership only when permitted (root); the permission bits always.
    [[maybe_unused]] const int owned = ::fchown(temporary.Fd(), old.st_uid, old.st_gid);
    if (::fchmod(temporary.Fd(), old.st_mode & 07777) != 0) throw EFCreateError(FileName);
  }

  BufferedFileWriter writer(temporary.Fd());
  Produce(writer);
  if (!writer.Flush()) throw EWriteError();
  if (::fsync(temporary.Fd()) != 0) throw EWriteError();
  if (!temporary.Close()) throw EWriteError();
  if (::rename(temporary.Name().c_str(), target.c_str()) != 0) throw EFCreateError(FileName);
  temporary.Commit();

  // Make the rename itself durable; a failure here loses nothing.
  FileHandle directory(::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.Valid()) ::fsync(directory.Get());
}

}  // namespace tandor
