// A small stream layer: a seekable byte stream with exact reads and writes,
// over a file or over memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "file_handle.h"
#include "large_bytes.h"

namespace tandor {

class TStream {
public:
  virtual ~TStream() = default;
  // Reads/writes up to Count bytes at the position, advancing it; returns
  // how many were moved.
  virtual size_t Read(void* Buffer, size_t Count) = 0;
  virtual size_t Write(const void* Buffer, size_t Count) = 0;
  virtual int64_t Position() const = 0;
  virtual void SetPosition(int64_t Position) = 0;  // from the start
  virtual int64_t Size() const = 0;

  // Exactly Count bytes, or EReadError / EWriteError.
  void ReadBuffer(void* Buffer, size_t Count);
  void WriteBuffer(const void* Buffer, size_t Count);
  // Exactly Count bytes as a new array, or EReadError. Streams that hold
  // the bytes copy them straight in, without clearing the array first.
  virtual std::vector<uint8_t> ReadBytes(size_t Count);
};

class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> Bytes);
  size_t Read(void* Buffer, size_t Count) override;
  size_t Write(const void* Buffer, size_t Count) override;
  std::vector<uint8_t> ReadBytes(size_t Count) override;
  int64_t Position() const override { return FPosition; }
  void SetPosition(int64_t Position) override;
  int64_t Size() const override { return static_cast<int64_t>(FBytes.size()); }
  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  std::vector<uint8_t>& Bytes() { return FBytes; }

private:
  std::vector<uint8_t> FBytes;
  int64_t FPosition = 0;
};

// Read-only stream over bytes it does not own (they must outlive it): a
// file kept whole in memory, read again part by part.
class TViewStream : public TStream {
public:
  explicit TViewStream(TBytesView Bytes) : FBytes(Bytes) {}
  size_t Read(void* Buffer, size_t Count) override;
  size_t Write(const void* Buffer, size_t Count) override;  // writes nothing
  int64_t Position() const override { return FPosition; }
  void SetPosition(int64_t Position) override;
  int64_t Size() const override { return static_cast<int64_t>(FBytes.size()); }

private:
  TBytesView FBytes;
  int64_t FPosition = 0;
};

// An open file. Opening for reading takes an exclusive, non-blocking lock
// (no sharing while it is open) and raises EFOpenError on failure. Reads go
// through a window of the file of WindowSize bytes, so that the many small
// reads of records and headers cost one system call per window; reads of
// WindowSize bytes or more go straight into the caller's buffer. The size is
// the one the file had when it was opened.
class TFileStream : public TStream {
public:
  enum class Mode { OpenRead };
  TFileStream(const std::string& FileName, Mode OpenMode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  size_t Read(void* Buffer, size_t Count) override;
  size_t Write(const void* Buffer, size_t Count) override;
  std::vector<uint8_t> ReadBytes(size_t Count) override;
  // Exactly Count bytes in huge pages (TLargeBytes), or EReadError: for
  // files kept whole in memory.
  TLargeBytes ReadLargeBytes(size_t Count);
  int64_t Position() const override;
  void SetPosition(int64_t Position) override;
  int64_t Size() const override;
  int Handle() const { return FHandle.Get(); }

  static constexpr size_t WindowSize = size_t{128} << 10;

private:
  // Moves the window to the position; false at the end of the file.
  bool FillWindow();
  // How many bytes the window holds at the position (0 when it does not
  // cover it).
  size_t HeldInWindow() const;

  TFileHandle FHandle;
  // The file (device, inode) whose turn this stream holds among the
  // process's threads; FInTurn false when it holds none.
  uint64_t FDevice = 0;
  uint64_t FInode = 0;
  bool FInTurn = false;
  int64_t FSize = 0;
  int64_t FPosition = 0;
  std::unique_ptr<uint8_t[]> FWindow;  // allocated at the first read
  int64_t FWindowStart = 0;
  size_t FWindowLength = 0;
};

}  // namespace tandor
