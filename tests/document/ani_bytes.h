// Builders of .ani bytes for the tests: RIFF chunks, lists and the header,
// so that each test states a file as its chunks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/fixtures/cursor_fixtures.h"

namespace tandor::testing::ani {

using Bytes = std::vector<uint8_t>;

// A chunk: Id, its size (Size, else the data's), Data and the pad byte after
// odd data (unless Pad is false).
inline Bytes Chunk(const std::string& Id, const Bytes& Data, std::optional<uint32_t> Size = {}, bool Pad = true) {
  fixtures::ByteBuilder b;
  for (char c : Id) b.U8(static_cast<uint8_t>(c));
  b.U32(Size.value_or(static_cast<uint32_t>(Data.size()))).Bytes(Data);
  if (Pad && Data.size() % 2 == 1) b.U8(0);
  return b.Get();
}

inline Bytes Join(const std::vector<Bytes>& Parts) {
  Bytes all;
  for (const Bytes& p : Parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

inline Bytes List(const std::string& Type, const std::vector<Bytes>& Chunks) {
  Bytes data(Type.begin(), Type.end());
  const Bytes body = Join(Chunks);
  data.insert(data.end(), body.begin(), body.end());
  return Chunk("LIST", data);
}

inline Bytes Riff(const std::vector<Bytes>& Chunks, std::optional<uint32_t> Size = {}) {
  Bytes data{'A', 'C', 'O', 'N'};
  const Bytes body = Join(Chunks);
  data.insert(data.end(), body.begin(), body.end());
  return Chunk("RIFF", data, Size);
}

inline Bytes U32s(const std::vector<uint32_t>& Values) {
  fixtures::ByteBuilder b;
  for (uint32_t v : Values) b.U32(v);
  return b.Get();
}

constexpr uint32_t IconFlag = 1;
constexpr uint32_t SequenceFlag = 2;

inline Bytes Anih(uint32_t Frames, uint32_t Steps, uint32_t Rate, uint32_t Flags = IconFlag) {
  return Chunk("anih", U32s({36, Frames, Steps, 0, 0, 0, 0, Rate, Flags}));
}

}  // namespace tandor::testing::ani
