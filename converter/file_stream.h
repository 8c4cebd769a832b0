// A file stream on POSIX calls. Every open stream holds an exclusive,
// non-blocking flock on its file, so a file that another stream (of this
// process or another) has open cannot be opened or created meanwhile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TFileStream {
public:
  constexpr TFileStream() noexcept = default;
  ~TFileStream();
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  // Opens an existing file (not a directory) read-only at byte 0 and locks
  // it. Raises EFOpenError.
  void OpenRead(const std::string& Name);

  // Opens or creates Name (mode 0666 less the umask) for reading and writing,
  // locks it and only then truncates it to 0 bytes. When the lock fails the
  // file is left as it was, and a file this call has just created is removed
  // again unless another stream has locked it meanwhile. Raises EFCreateError.
  void Create(const std::string& Name);

  // The file's length; the position is left where it was.
  std::int64_t Size() const;

  // Reads exactly Count bytes; raises EReadError when fewer come.
  void ReadExactly(void* Buffer, std::size_t Count);

  // Writes exactly Count bytes; raises EWriteError when fewer are stored.
  void WriteExactly(const void* Buffer, std::size_t Count);

  // Closes the file and releases its lock; does nothing when not open.
  // A stream created for writing raises EWriteError when the system reports
  // that written data was lost on closing.
  void Close();

  bool IsOpen() const noexcept { return FHandle >= 0; }

private:
  int FHandle = -1;
  bool FWritable = false;
};
