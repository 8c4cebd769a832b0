// Reading inputs without holding them whole: the first bytes (to tell the
// kind), a window onto a part of a stream (a frame inside an .ani), and
// exactly the bytes a table names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/streams.h"

namespace tandor {

// Bytes [Offset, Offset + Size) of Base as a stream of their own, position 0
// at Offset. Base must outlive the window; reads move Base's position.
class TStreamWindow : public TStream {
public:
  TStreamWindow(TStream& Base, int64_t Offset, int64_t Size) : FBase(Base), FOffset(Offset), FSize(Size) {}
  size_t Read(void* Buffer, size_t Count) override;
  size_t Write(const void* Buffer, size_t Count) override;  // read only: writes nothing
  int64_t Position() const override { return FPosition; }
  void SetPosition(int64_t Position) override;
  int64_t Size() const override { return FSize; }

private:
  TStream& FBase;
  int64_t FOffset;
  int64_t FSize;
  int64_t FPosition = 0;
};

// Up to Count bytes from position 0 of Stream (fewer when it is shorter),
// leaving the position at 0.
std::vector<uint8_t> FirstBytes(TStream& Stream, size_t Count);

// Exactly Count bytes at Position of Stream; EReadError when they are not there.
std::vector<uint8_t> BytesAt(TStream& Stream, int64_t Position, size_t Count);

}  // namespace tandor
