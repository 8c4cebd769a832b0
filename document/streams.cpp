/*
 * Implements byte streams over a growable memory buffer and over a locked regular file. Read and
 * Write may handle fewer bytes than asked; ReadBuffer and WriteBuffer sit on top of them and turn
 * a short count into an exception. Both streams keep one position shared by reading and writing.
 */
#include "streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "errors.h"

namespace tandor {

// A count of 0 returns before Read, so an empty vector's data pointer is never used.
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
  // With 10 bytes, position 8 and Count 5, two are copied.
  const size_t n = Count < available ? Count : available;
  std::memcpy(Buffer, FBytes.data() + FPosition, n);
  FPosition += static_cast<int64_t>(n);
  return n;
}

size_t TMemoryStream::Write(const void* Buffer, size_t Count) {
  if (Count == 0) return 0;
  const size_t end = static_cast<size_t>(FPosition) + Count;
  // Writing 4 bytes at position 12 of a 10-byte stream grows it to 16; bytes 10 and 11 become
  // zero.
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
  TFileHandle file(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st;
  // The opened descriptor is examined, not the name, so the file checked is the one read. The lock
  // does not wait: if another process holds it, opening fails.
  if (!file.Valid() || ::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
    throw EFOpenError(FileName);
  // Non-blocking mode served only the open; later reads use the ordinary mode.
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
  FHandle = std::move(file);
}

// Closing the handle also drops the lock.
TFileStream::~TFileStream() = default;

size_t TFileStream::Read(void* Buffer, size_t Count) { return ReadAll(FHandle.Get(), Buffer, Count); }

size_t TFileStream::Write(const void* Buffer, size_t Count) { return WriteAll(FHandle.Get(), Buffer, Count); }

int64_t TFileStream::Position() const { return ::lseek(FHandle.Get(), 0, SEEK_CUR); }

void TFileStream::SetPosition(int64_t Position) {
  if (Position < 0 || ::lseek(FHandle.Get(), Position, SEEK_SET) < 0) throw EReadError();
}

int64_t TFileStream::Size() const {
  struct stat st;
  if (::fstat(FHandle.Get(), &st) != 0) throw EReadError();
  return st.st_size;
}

}  // namespace tandor
