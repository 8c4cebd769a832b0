// Little-endian fields in fixed-size byte buffers. The offset is a template
// argument, so a field that would reach past the end of its buffer does not
// compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace bmpico {

// Bytes 0x34, 0x12 give 0x1234. In a 118-byte buffer the last offset that compiles is 116.
template <std::size_t Offset, std::size_t N>
constexpr std::uint16_t LoadU16(const std::array<std::uint8_t, N>& Buffer) {
  static_assert(Offset + 2 <= N, "field lies outside the buffer");
  return static_cast<std::uint16_t>(Buffer[Offset] | (Buffer[Offset + 1] << 8));
}

template <std::size_t Offset, std::size_t N>
constexpr std::uint32_t LoadU32(const std::array<std::uint8_t, N>& Buffer) {
  static_assert(Offset + 4 <= N, "field lies outside the buffer");
  // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
  // would be shifted into the sign bit.
  return static_cast<std::uint32_t>(Buffer[Offset]) | static_cast<std::uint32_t>(Buffer[Offset + 1]) << 8 |
         static_cast<std::uint32_t>(Buffer[Offset + 2]) << 16 | static_cast<std::uint32_t>(Buffer[Offset + 3]) << 24;
}

template <std::size_t Offset, std::size_t N>
constexpr std::int32_t LoadI32(const std::array<std::uint8_t, N>& Buffer) {
  const std::uint32_t Bits = LoadU32<Offset>(Buffer);
  // Values above 0x7FFFFFFF are negative in two's complement and are rebuilt without an
  // out-of-range cast: 0xFFFFFFFE inverts to 1, giving -1 - 1 = -2. Subtracting 1 last lets
  // 0x80000000 reach the lowest int32 without overflow.
  return Bits <= 0x7FFFFFFFu ? static_cast<std::int32_t>(Bits) : -static_cast<std::int32_t>(~Bits) - 1;
}

template <std::size_t Offset, std::size_t N>
constexpr void StoreU8(std::array<std::uint8_t, N>& Buffer, std::uint8_t Value) {
  static_assert(Offset + 1 <= N, "field lies outside the buffer");
  Buffer[Offset] = Value;
}

template <std::size_t Offset, std::size_t N>
constexpr void StoreU16(std::array<std::uint8_t, N>& Buffer, std::uint16_t Value) {
  static_assert(Offset + 2 <= N, "field lies outside the buffer");
  Buffer[Offset] = static_cast<std::uint8_t>(Value);
  Buffer[Offset + 1] = static_cast<std::uint8_t>(Value >> 8);
}

// Writes the lowest byte first, whatever the machine's own byte order: 630 (0x276) is stored as 76
// 02 00 00.
template <std::size_t Offset, std::size_t N>
constexpr void StoreU32(std::array<std::uint8_t, N>& Buffer, std::uint32_t Value) {
  static_assert(Offset + 4 <= N, "field lies outside the buffer");
  for (std::size_t I = 0; I < 4; ++I) {
    Buffer[Offset + I] = static_cast<std::uint8_t>(Value >> (8 * I));
  }
}

template <std::size_t Offset, std::size_t N>
constexpr void StoreI32(std::array<std::uint8_t, N>& Buffer, std::int32_t Value) {
  // The cast to unsigned wraps modulo 2^32, so -2 is stored as FE FF FF FF and LoadI32 reads it
  // back as -2.
  StoreU32<Offset>(Buffer, static_cast<std::uint32_t>(Value));
}

}  // namespace bmpico
