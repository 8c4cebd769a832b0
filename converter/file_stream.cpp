#include "file_stream.h"

#include "stream_errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string OpenMessage(const std::string& Name, int Error) {
  return "Unable to open file \"" + Name + "\": " + std::strerror(Error);
}

std::string CreateMessage(const std::string& Name, int Error) {
  return "Unable to create file \"" + Name + "\": " + std::strerror(Error);
}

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

}  // namespace

TFileStream::~TFileStream() {
  if (FHandle >= 0) close(FHandle);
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
  // Tell a file created here from one that existed, so that a failed lock can
  // remove the former and must leave the latter alone. A file that vanishes
  // between the two opens is simply tried again. An existing file is opened
  // non-blocking (a FIFO must not hang the open) until it is locked.
  int Handle = -1;
  bool CreatedHere = false;
  for (int Attempt = 0; Attempt < 8 && Handle < 0; ++Attempt) {
    Handle = open(Name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (Handle >= 0) {
      CreatedHere = true;
      break;
    }
    if (errno != EEXIST) break;
    Handle = open(Name.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (Handle < 0 && errno != ENOENT) break;
  }
  if (Handle < 0) throw EFCreateError(CreateMessage(Name, errno));

  const auto Abandon = [&](int Error) {
    if (CreatedHere) unlink(Name.c_str());
    close(Handle);
    throw EFCreateError(CreateMessage(Name, Error));
  };
  if (!LockExclusive(Handle)) {
    const int Error = errno;
    // Another stream locked the file between its creation here and this
    // lock: it is that stream's file now and stays.
    if (Error == EWOULDBLOCK) CreatedHere = false;
    Abandon(Error);
  }
  struct stat Info;
  if (fstat(Handle, &Info) != 0) Abandon(errno);
  if (!CreatedHere) {
    const int Flags = fcntl(Handle, F_GETFL);
    if (Flags < 0 || fcntl(Handle, F_SETFL, Flags & ~O_NONBLOCK) != 0) Abandon(errno);
  }
  // Only a regular file has a length to cut; a FIFO or a device is written
  // as it is.
  if (S_ISREG(Info.st_mode) && Info.st_size != 0) {
    int Result;
    do {
      Result = ftruncate(Handle, 0);
    } while (Result != 0 && errno == EINTR);
    if (Result != 0) Abandon(errno);
  }
  FHandle = Handle;
  FWritable = true;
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
  const int Handle = FHandle;
  const bool Writable = FWritable;
  FHandle = -1;
  FWritable = false;
  // The handle is gone after close() whatever it returns; EINTR is no loss.
  if (close(Handle) != 0 && Writable && errno != EINTR) throw EWriteError();
}
