#include "streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "errors.h"

namespace tandor {

void TStream::ReadBuffer(void* Buffer, size_t Count) {
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError();
}

void TStream::WriteBuffer(const void* Buffer, size_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError();
}

// ---- TMemoryStream ----

TMemoryStream::TMemoryStream(std::vector<uint8_t> Bytes) : FBytes(std::move(Bytes)) {}

size_t TMemoryStream::Read(void* Buffer, size_t Count) {
  const int64_t size = Size();
  if (FPosition >= size) return 0;
  const size_t available = static_cast<size_t>(size - FPosition);
  const size_t n = Count < available ? Count : available;
  std::memcpy(Buffer, FBytes.data() + FPosition, n);
  FPosition += static_cast<int64_t>(n);
  return n;
}

size_t TMemoryStream::Write(const void* Buffer, size_t Count) {
  if (Count == 0) return 0;
  const size_t end = static_cast<size_t>(FPosition) + Count;
  if (end > FBytes.size()) FBytes.resize(end);
  std::memcpy(FBytes.data() + FPosition, Buffer, Count);
  FPosition = static_cast<int64_t>(end);
  return Count;
}

void TMemoryStream::SetPosition(int64_t Position) {
  // Positions past the end are allowed (reads there come short); negative
  // positions do not exist.
  if (Position < 0) throw EReadError();
  FPosition = Position;
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& FileName, Mode /*OpenMode*/) {
  // Non-blocking open so that a FIFO cannot hang us; only regular files are
  // accepted.
  int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) throw EFOpenError(FileName);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    throw EFOpenError(FileName);
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  FHandle = fd;
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);  // closing also drops the lock
}

size_t TFileStream::Read(void* Buffer, size_t Count) {
  size_t done = 0;
  auto* out = static_cast<uint8_t*>(Buffer);
  while (done < Count) {
    const ssize_t n = ::read(FHandle, out + done, Count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t TFileStream::Write(const void* Buffer, size_t Count) {
  size_t done = 0;
  const auto* in = static_cast<const uint8_t*>(Buffer);
  while (done < Count) {
    const ssize_t n = ::write(FHandle, in + done, Count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

int64_t TFileStream::Position() const { return ::lseek(FHandle, 0, SEEK_CUR); }

void TFileStream::SetPosition(int64_t Position) {
  if (Position < 0 || ::lseek(FHandle, Position, SEEK_SET) < 0) throw EReadError();
}

int64_t TFileStream::Size() const {
  struct stat st;
  if (::fstat(FHandle, &st) != 0) throw EReadError();
  return st.st_size;
}

}  // namespace tandor
