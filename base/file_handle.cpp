/*
 * Holds the moves and the closing of a descriptor's single owner, and loops that turn partial
 * system reads and writes into whole ones. The loops report failure only as a count below the one
 * asked for, so callers compare the two.
 */
#include "file_handle.h"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tandor {

TFileHandle& TFileHandle::operator=(TFileHandle&& Other) noexcept {
  // Moving a handle onto itself must not reach Close(), which would close the very descriptor to
  // be kept.
  if (this != &Other) {
    Close();
    FFd = Other.Release();
  }
  return *this;
}

int TFileHandle::Release() noexcept {
  const int fd = FFd;
  FFd = -1;
  return fd;
}

bool TFileHandle::Close() noexcept {
  if (FFd < 0) return true;
  // The descriptor is gone after close() whatever it returns; an
  // interruption loses nothing.
  const bool ok = ::close(FFd) == 0 || errno == EINTR;
  // Forgotten even after a failed close, so that the destructor cannot close a number the system
  // may have given out again.
  FFd = -1;
  return ok;
}

size_t ReadAll(int Fd, void* Buffer, size_t Count) {
  auto* out = static_cast<uint8_t*>(Buffer);
  size_t done = 0;
  while (done < Count) {
    const ssize_t n = ::read(Fd, out + done, Count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t ReadAllAt(int Fd, void* Buffer, size_t Count, int64_t Offset) {
  auto* out = static_cast<uint8_t*>(Buffer);
  size_t done = 0;
  while (done < Count) {
    // With Offset 100 and Count 50, if 30 bytes come first, the next call asks for 20 at byte 130.
    const ssize_t n = ::pread(Fd, out + done, Count - done, static_cast<off_t>(Offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t WriteAll(int Fd, const void* Buffer, size_t Count) {
  const auto* in = static_cast<const uint8_t*>(Buffer);
  size_t done = 0;
  while (done < Count) {
    const ssize_t n = ::write(Fd, in + done, Count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool FolderEntryNames(int Folder, std::vector<std::string>& Names) {
  Names.clear();
  const int fd = ::dup(Folder);  // closedir closes the descriptor it is given
  if (fd < 0) return false;
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    ::close(fd);
    return false;
  }
  // The copy shares the folder's position: an earlier listing left it at the end.
  ::rewinddir(listing);
  while (const dirent* entry = ::readdir(listing)) {
    // Copied at once, as the next readdir may overwrite the entry.
    const std::string name = entry->d_name;
    if (name != "." && name != "..") Names.push_back(name);
  }
  ::closedir(listing);
  return true;
}

}  // namespace tandor
