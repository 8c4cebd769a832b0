// Little-endian readers and writers over a byte range of known length. Every
// access checks the remaining length first: a read past the end raises
// EReadError, a write past the end EWriteError.
#pragma once

#include <cstddef>
#include <cstdint>

#include "document/errors.h"

namespace tandor {

class ByteReader {
public:
  ByteReader(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

  uint8_t U8() {
    Need(1);
    return FData[FPos++];
  }
  uint16_t U16() {
    Need(2);
    uint16_t v = static_cast<uint16_t>(FData[FPos] | (FData[FPos + 1] << 8));
    FPos += 2;
    return v;
  }
  uint32_t U32() {
    Need(4);
    uint32_t v = static_cast<uint32_t>(FData[FPos]) | (static_cast<uint32_t>(FData[FPos + 1]) << 8) |
                 (static_cast<uint32_t>(FData[FPos + 2]) << 16) | (static_cast<uint32_t>(FData[FPos + 3]) << 24);
    FPos += 4;
    return v;
  }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  size_t Remaining() const { return FSize - FPos; }

private:
  void Need(size_t Count) const {
    if (FSize - FPos < Count) throw EReadError();
  }
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

class ByteWriter {
public:
  ByteWriter(uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

  void U8(uint8_t v) {
    Need(1);
    FData[FPos++] = v;
  }
  void U16(uint16_t v) {
    Need(2);
    FData[FPos++] = static_cast<uint8_t>(v);
    FData[FPos++] = static_cast<uint8_t>(v >> 8);
  }
  void U32(uint32_t v) {
    Need(4);
    for (int i = 0; i < 4; ++i) FData[FPos++] = static_cast<uint8_t>(v >> (8 * i));
  }
  void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
  size_t Written() const { return FPos; }

private:
  void Need(size_t Count) const {
    if (FSize - FPos < Count) throw EWriteError();
  }
  uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

}  // namespace tandor
