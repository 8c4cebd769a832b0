// The two pixel steps of the conversions, in place on the image buffers.
#pragma once

#include "image_buffers.h"

#include <cstdint>

namespace bmpico {

// The reference colour of a bitmap: the index of the pixel in column 1 of
// the bottom row (the low half of the first byte).
std::uint8_t ReferenceColour(const TPixelBits& Pixels);

// Bitmap to icon: every pixel of index Reference gets mask bit 1 and index 0;
// every other pixel keeps its index and gets mask bit 0.
void BuildMask(TPixelBits& Pixels, TMaskBits& Mask, std::uint8_t Reference);

// Icon to bitmap: every masked pixel, transparent or XOR, gets index 3.
void PaintMaskedPixels(TPixelBits& Pixels, const TMaskBits& Mask);

}  // namespace bmpico
