// A file stream on POSIX calls. Every open stream holds an exclusive,
// non-blocking flock on its file (an output: on the file it replaces), so a
// file that another stream (of this process or another) has open cannot be
// opened or replaced meanwhile. The converter links nothing of the rest of
// the tree, so this keeps its own small copy of the path helpers and of the
// replace-by-rename that the document's writer has.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bmpico {

class TFileStream {
public:
  TFileStream() = default;
  ~TFileStream();
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // Opens an existing file (not a directory) read-only at byte 0 and locks
  // it. Raises EFOpenError.
  void OpenRead(const std::string& Name);

  // Prepares the output Name: an existing file of that name must be a
  // regular file that no other stream has locked; it is opened and locked,
  // and left as it is. The bytes go into a new file beside it, unnamed where
  // the system allows it (else a hidden named one), which Close renames over
  // Name. A new file gets mode 0666 less the umask; one that replaces a file
  // gets that file's permission bits. A symbolic link named Name is followed
  // and stays. Raises EFCreateError (for anything but a regular file at
  // Name: "Is a directory" or "Operation not supported"). A link in a
  // sticky, world-writable folder is followed only when it belongs to the
  // user or to the folder's owner (as the kernel's fs.protected_symlinks
  // would); another raises EFCreateError naming it, and nothing is made.
  void Create(const std::string& Name);

  // The file's length; the position is left where it was.
  std::int64_t Size() const;

  // Reads exactly Count bytes; raises EReadError when fewer come.
  void ReadExactly(void* Buffer, std::size_t Count);

  // Writes exactly Count bytes; raises EWriteError when fewer are stored.
  void WriteExactly(const void* Buffer, std::size_t Count);

  // Closes the file and releases its lock; does nothing when not open.
  // A stream created for writing is renamed over its name, so that the name
  // holds the old file or the whole new one: raises EWriteError when the
  // system reports written data lost on closing, EFCreateError when the
  // rename fails or another stream has meanwhile made and locked a file of
  // that name (which stays).
  void Close();

  bool IsOpen() const noexcept { return FHandle >= 0; }

private:
  // Drops the output's new file and its lock.
  void Abandon() noexcept;

  int FHandle = -1;
  bool FWritable = false;
  // Of an output: the name it gets, its new file's hidden name ("" while it
  // has none), and the existing file of that name, held locked.
  std::string FTarget;
  std::string FCreatedName;  // as given, for messages
  std::string FTemporaryName;
  int FReplacedHandle = -1;
};

}  // namespace bmpico
