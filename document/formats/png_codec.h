// PNG streams of icon and cursor entries and of every PNG from outside (the
// clipboard, Import PNG, xcursorgen configurations): one reader, which
// walks the chunks before libpng sees them, and the writers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "document/picture.h"

namespace tandor {

// The 8 bytes every PNG stream starts with (PNG standard, ISO/IEC 15948, section 5.2).
constexpr uint8_t PngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
bool StartsWithPngSignature(const uint8_t* Bytes, size_t Size);

// Each chunk starts with a 4-byte big-endian data length and a 4-byte type.
constexpr size_t PngChunkHeadSize = 8;

// The length of a PNG stream, signature through IEND, found by walking its
// chunks: ReadHead(Offset, Head) reads the chunk head at Offset from the
// stream's start, and the stream has Available bytes at most. A chunk longer
// than PNG allows (2^31 - 1), or running past Available, or no IEND, raises
// EImageError for entry EntryNumber; a stream longer than MaxLength
// EReadError.
using TPngHeadReader = std::function<void(int64_t Offset, uint8_t (&Head)[PngChunkHeadSize])>;
int64_t PngStreamLength(const TPngHeadReader& ReadHead, int64_t Available, int64_t MaxLength, int EntryNumber);

// The width and height the IHDR chunk declares, read from the bytes at
// their place (IHDR comes first, sides at offsets 16 and 20) without any
// check of the stream; false when Size is too short to hold them.
struct TPngSides {
  uint32_t Width = 0;
  uint32_t Height = 0;
};
bool PngDeclaredSides(const uint8_t* Bytes, size_t Size, TPngSides& Sides);

// A 16-bit sample to 8 bits, rounded (round(V / 257), as libpng's
// png_set_scale_16), and an 8-bit one to 16 bits exactly.
constexpr uint8_t NarrowSample(uint16_t V) { return static_cast<uint8_t>((uint32_t{V} * 255 + 32895) >> 16); }
constexpr uint16_t WidenSample(uint8_t V) { return static_cast<uint16_t>(V * 257); }

// A decoded stream. Its samples are taken as stored: no gamma or colour
// chunk is applied (as xcursorgen and Windows read them).
struct TDecodedPng {
  // Straight 8-bit RGBA; 16-bit samples narrowed by NarrowSample.
  TPicture Picture;
  // For a stream of 16-bit samples, those samples as straight RGBA
  // (Width x Height x 4, rows top first); empty for one of 8 bits or fewer.
  std::vector<uint16_t> Samples16;
};

// Decodes a whole stream. Before libpng reads it, its chunks are walked
// within Size and its sides read from IHDR: a stream that is not a valid
// PNG, is cut short, or whose sides are not 1 to MaxSide raises EImageError
// for entry EntryNumber before any pixel memory is allocated, and libpng
// never allocates more for a chunk than the stream holds.
TPicture DecodePng(const uint8_t* Bytes, size_t Size, int32_t MaxSide, int EntryNumber);
// The same, keeping 16-bit samples.
TDecodedPng DecodePngKeepingDepth(const uint8_t* Bytes, size_t Size, int32_t MaxSide, int EntryNumber);

// Encodes a picture as 8-bit RGBA PNG (XOR flags are not stored).
std::vector<uint8_t> EncodePng(const TPicture& Picture);
// Encodes Width x Height straight RGBA samples as a 16-bit RGBA PNG.
std::vector<uint8_t> EncodePng16(int32_t Width, int32_t Height, const std::vector<uint16_t>& Samples);

}  // namespace tandor
