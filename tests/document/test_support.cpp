#include "test_support.h"

namespace tandor::testing {

uint32_t U32At(const std::vector<uint8_t>& B, size_t At) {
  return B.at(At) | B.at(At + 1) << 8 | B.at(At + 2) << 16 | uint32_t{B.at(At + 3)} << 24;
}

uint16_t U16At(const std::vector<uint8_t>& B, size_t At) { return static_cast<uint16_t>(B.at(At) | B.at(At + 1) << 8); }

void LoadBytes(TCursorData& Data, const std::vector<uint8_t>& Bytes) {
  TMemoryStream stream(Bytes);
  Data.LoadFromStream(stream);
}

std::vector<uint8_t> SaveBytes(TCursorData& Data, int32_t Index) {
  TMemoryStream stream;
  Data.SaveToStream(Index, stream);
  return stream.Bytes();
}

}  // namespace tandor::testing
