// Sizes of the parts of a bitmap entry: rows of the colour bitmap and of the
// mask are each rounded up to a multiple of 4 bytes (BITMAPINFOHEADER
// documentation, "stride"), and only palette depths carry a colour table.
#pragma once

#include <cstdint>

#include "document/formats/records.h"

namespace tandor {

inline int64_t ColorRowBytes(int64_t Width, int64_t BitCount) { return (Width * BitCount + 31) / 32 * 4; }
inline int64_t MaskRowBytes(int64_t Width) { return (Width + 31) / 32 * 4; }

// The side a record byte stands for.
inline int32_t SideOfRecordByte(uint8_t Byte) { return Byte == 0 ? MaxEntrySide : Byte; }
// The record byte of a side of 1 to 256.
inline uint8_t RecordByteOfSide(int32_t Side) { return static_cast<uint8_t>(Side & 0xFF); }

}  // namespace tandor
