#include "test_support.h"

namespace tandor::testing {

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
