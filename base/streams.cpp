#include "streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "errors.h"

namespace tandor {

void TStream::ReadBuffer(void* Buffer, size_t Count) {
  const int64_t at = Position();
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(at, Count, Size());
}

void TStream::WriteBuffer(const void* Buffer, size_t Count) {
  // A stream over a file leaves the system's error number of its failed
  // write; one over memory none.
  errno = 0;
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(errno);
}

std::vector<uint8_t> TStream::ReadBytes(size_t Count) {
  // Nothing is allocated for bytes the stream does not have.
  if (Position() > Size() || Count > static_cast<uint64_t>(Size() - Position()))
    throw EReadError(Position(), Count, Size());
  std::vector<uint8_t> bytes(Count);
  ReadBuffer(bytes.data(), Count);
  return bytes;
}

namespace {

// The read of every stream over memory: up to Count bytes of Bytes at
// Position into Buffer, Position advanced by as many.
size_t ReadFromMemory(TBytesView Bytes, int64_t& Position, void* Buffer, size_t Count) {
  if (Position >= static_cast<int64_t>(Bytes.size())) return 0;
  const size_t n = std::min(Count, Bytes.size() - static_cast<size_t>(Position));
  if (n == 0) return 0;  // Buffer may be null then
  std::memcpy(Buffer, Bytes.data() + Position, n);
  Position += static_cast<int64_t>(n);
  return n;
}

// A stream position: past the end is allowed (reads there come short);
// negative positions do not exist.
int64_t CheckedPosition(int64_t Position) {
  if (Position < 0) throw EReadError();
  return Position;
}

}  // namespace

// ---- TMemoryStream ----

TMemoryStream::TMemoryStream(std::vector<uint8_t> Bytes) : FBytes(std::move(Bytes)) {}

size_t TMemoryStream::Read(void* Buffer, size_t Count) { return ReadFromMemory(FBytes, FPosition, Buffer, Count); }

std::vector<uint8_t> TMemoryStream::ReadBytes(size_t Count) {
  if (FPosition > Size() || Count > static_cast<uint64_t>(Size() - FPosition))
    throw EReadError(FPosition, Count, Size());
  const auto from = FBytes.begin() + static_cast<std::ptrdiff_t>(FPosition);
  FPosition += static_cast<int64_t>(Count);
  return std::vector<uint8_t>(from, from + static_cast<std::ptrdiff_t>(Count));
}

size_t TMemoryStream::Write(const void* Buffer, size_t Count) {
  if (Count == 0) return 0;
  const size_t end = static_cast<size_t>(FPosition) + Count;
  if (end > FBytes.size()) FBytes.resize(end);
  std::memcpy(FBytes.data() + FPosition, Buffer, Count);
  FPosition = static_cast<int64_t>(end);
  return Count;
}

void TMemoryStream::SetPosition(int64_t Position) { FPosition = CheckedPosition(Position); }

// ---- TViewStream ----

size_t TViewStream::Read(void* Buffer, size_t Count) { return ReadFromMemory(FBytes, FPosition, Buffer, Count); }

size_t TViewStream::Write(const void* /*Buffer*/, size_t /*Count*/) { return 0; }

void TViewStream::SetPosition(int64_t Position) { FPosition = CheckedPosition(Position); }

// ---- TFileStream ----

namespace {

// The files that streams of this process hold locked, by (device, inode),
// and the thread holding each. A file's lock (flock) is refused to a second
// open even within one process, so that threads reading the same file (two
// configurations naming one PNG image) take turns instead: the second waits
// until the first has closed it, as if they ran one after the other. A
// thread holds one file at a time, so that no two wait for each other.
class TFileTurns {
public:
  // True when the turn is taken (waiting for another thread's), false when
  // this thread holds the file already (its lock is then refused as ever).
  bool Take(uint64_t Device, uint64_t Inode) {
    std::unique_lock<std::mutex> lock(FMutex);
    const auto key = std::make_pair(Device, Inode);
    for (auto held = FHolders.find(key); held != FHolders.end(); held = FHolders.find(key)) {
      if (held->second == std::this_thread::get_id()) return false;
      FReleased.wait(lock);
    }
    FHolders.emplace(key, std::this_thread::get_id());
    return true;
  }
  void Release(uint64_t Device, uint64_t Inode) {
    {
      const std::lock_guard<std::mutex> lock(FMutex);
      FHolders.erase(std::make_pair(Device, Inode));
    }
    FReleased.notify_all();
  }

private:
  std::mutex FMutex;
  std::condition_variable FReleased;
  std::map<std::pair<uint64_t, uint64_t>, std::thread::id> FHolders;
};

TFileTurns& FileTurns() {
  static TFileTurns turns;
  return turns;
}

}  // namespace

TFileStream::TFileStream(const std::string& FileName, Mode /*OpenMode*/) {
  // Non-blocking open so that a FIFO cannot hang us; only regular files are
  // accepted.
  TFileHandle file(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st;
  if (!file.Valid() || ::fstat(file.Get(), &st) != 0) throw EFOpenError(FileName, errno);
  if (!S_ISREG(st.st_mode)) throw EFOpenError(FileName, S_ISDIR(st.st_mode) ? EISDIR : 0);
  const uint64_t device = st.st_dev;
  const uint64_t inode = st.st_ino;
  const bool inTurn = FileTurns().Take(device, inode);
  if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
    const int reason = errno;
    if (inTurn) FileTurns().Release(device, inode);
    throw EFOpenError(FileName, reason);
  }
  FDevice = device;
  FInode = inode;
  FInTurn = inTurn;
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK);
  FHandle = std::move(file);
  FSize = st.st_size;
}

// Closing the handle also drops the lock, before the next thread's turn.
TFileStream::~TFileStream() {
  FHandle.Close();
  if (FInTurn) FileTurns().Release(FDevice, FInode);
}

size_t TFileStream::HeldInWindow() const {
  if (FPosition < FWindowStart || FPosition >= FWindowStart + static_cast<int64_t>(FWindowLength)) return 0;
  return FWindowLength - static_cast<size_t>(FPosition - FWindowStart);
}

bool TFileStream::FillWindow() {
  if (!FWindow) FWindow = std::make_unique<uint8_t[]>(WindowSize);
  FWindowStart = FPosition;
  FWindowLength = ReadAllAt(FHandle.Get(), FWindow.get(), WindowSize, FPosition);
  return FWindowLength != 0;  // the end of the file, or an error
}

size_t TFileStream::Read(void* Buffer, size_t Count) {
  auto* out = static_cast<uint8_t*>(Buffer);
  size_t done = 0;
  while (done < Count) {
    // Whatever the window holds at the position is taken from there.
    if (const size_t held = HeldInWindow()) {
      const size_t n = std::min(Count - done, held);
      std::memcpy(out + done, FWindow.get() + (FWindowLength - held), n);
      done += n;
      FPosition += static_cast<int64_t>(n);
      continue;
    }
    if (Count - done >= WindowSize) {
      const size_t n = ReadAllAt(FHandle.Get(), out + done, Count - done, FPosition);
      done += n;
      FPosition += static_cast<int64_t>(n);
      break;
    }
    if (!FillWindow()) break;
  }
  return done;
}

std::vector<uint8_t> TFileStream::ReadBytes(size_t Count) {
  // Bytes the window holds, or can hold, are appended from it; a larger
  // rest is read straight into the array.
  if (FPosition > FSize || Count > static_cast<uint64_t>(FSize - FPosition)) throw EReadError(FPosition, Count, FSize);
  std::vector<uint8_t> bytes;
  bytes.reserve(Count);
  while (bytes.size() < Count) {
    const size_t wanted = Count - bytes.size();
    if (const size_t held = HeldInWindow()) {
      const uint8_t* from = FWindow.get() + (FWindowLength - held);
      const size_t n = std::min(wanted, held);
      bytes.insert(bytes.end(), from, from + n);
      FPosition += static_cast<int64_t>(n);
      continue;
    }
    if (wanted >= WindowSize) {
      const size_t at = bytes.size();
      bytes.resize(Count);
      ReadBuffer(bytes.data() + at, wanted);
      break;
    }
    if (!FillWindow()) throw EReadError();
  }
  return bytes;
}

TLargeBytes TFileStream::ReadLargeBytes(size_t Count) {
  // Nothing is allocated for bytes the file does not have.
  if (FPosition > FSize || Count > static_cast<uint64_t>(FSize - FPosition)) throw EReadError(FPosition, Count, FSize);
  TLargeBytes bytes;
  bytes.resize(Count);
  ReadBuffer(bytes.data(), Count);
  return bytes;
}

// The file is open for reading only.
size_t TFileStream::Write(const void* /*Buffer*/, size_t /*Count*/) { return 0; }

int64_t TFileStream::Position() const { return FPosition; }

void TFileStream::SetPosition(int64_t Position) { FPosition = CheckedPosition(Position); }

int64_t TFileStream::Size() const { return FSize; }

}  // namespace tandor
