#include "document/stream_window.h"

#include <algorithm>

#include "document/errors.h"

namespace tandor {

size_t TStreamWindow::Read(void* Buffer, size_t Count) {
  if (FPosition >= FSize) return 0;
  const size_t n = static_cast<size_t>(
      std::min<int64_t>(static_cast<int64_t>(std::min<size_t>(Count, INT64_MAX)), FSize - FPosition));
  FBase.SetPosition(FOffset + FPosition);
  const size_t got = FBase.Read(Buffer, n);
  FPosition += static_cast<int64_t>(got);
  return got;
}

size_t TStreamWindow::Write(const void* /*Buffer*/, size_t /*Count*/) { return 0; }

void TStreamWindow::SetPosition(int64_t Position) {
  // As in a memory stream: past the end is allowed (reads there come short).
  if (Position < 0) throw EReadError();
  FPosition = Position;
}

std::vector<uint8_t> FirstBytes(TStream& Stream, size_t Count) {
  std::vector<uint8_t> bytes(static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(Count), Stream.Size())));
  Stream.SetPosition(0);
  Stream.ReadBuffer(bytes.data(), bytes.size());
  Stream.SetPosition(0);
  return bytes;
}

std::vector<uint8_t> BytesAt(TStream& Stream, int64_t Position, size_t Count) {
  // Checked against the stream's size first, so that a count read from the
  // file never allocates more than the file holds.
  if (Position < 0 || Position > Stream.Size() || static_cast<uint64_t>(Stream.Size() - Position) < Count)
    throw EReadError(Position, Count, Stream.Size());
  std::vector<uint8_t> bytes(Count);
  Stream.SetPosition(Position);
  Stream.ReadBuffer(bytes.data(), Count);
  return bytes;
}

}  // namespace tandor
