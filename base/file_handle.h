// The one owner of an open file descriptor, and whole reads and writes on
// one. Every file operation of the document, the platform layer and the
// editor goes through these (the converter keeps its own, as it links
// nothing of the tree).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tandor {

// An open file descriptor, closed when the holder goes.
class TFileHandle {
public:
  explicit TFileHandle(int Fd = -1) noexcept : FFd(Fd) {}
  ~TFileHandle() { Close(); }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  TFileHandle(TFileHandle&& Other) noexcept : FFd(Other.Release()) {}
  TFileHandle& operator=(TFileHandle&& Other) noexcept;

  int Get() const noexcept { return FFd; }
  bool Valid() const noexcept { return FFd >= 0; }
  // Gives the descriptor up without closing it.
  int Release() noexcept;
  // Closes now; false when close reports an error (for a file written to,
  // a late write failure). Nothing to close is no error.
  bool Close() noexcept;

private:
  int FFd;
};

// Reads until Count bytes have come, the end of the file or an error;
// returns how many came. Interrupted calls are repeated.
size_t ReadAll(int Fd, void* Buffer, size_t Count);

// The same from byte Offset of the file, leaving its position alone.
size_t ReadAllAt(int Fd, void* Buffer, size_t Count, int64_t Offset);

// Writes until Count bytes are stored or a write fails or stores nothing
// (a full disk may report 0); returns how many were stored.
size_t WriteAll(int Fd, const void* Buffer, size_t Count);

// The names in the open folder Folder, "." and ".." left out, read from its
// start whatever was read of it before; false (Names cleared) when it
// cannot be listed.
bool FolderEntryNames(int Folder, std::vector<std::string>& Names);

}  // namespace tandor
