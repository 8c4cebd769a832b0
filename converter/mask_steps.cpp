/*
 * Both steps walk the rows in stored order and pair each mask byte with four pixel bytes, or eight
 * pixels. One moves a chosen colour index into the mask, the other turns mask bits back into a
 * fixed index.
 */
#include "mask_steps.h"

#include <cstddef>

namespace bmpico {

namespace {
constexpr std::size_t PixelBytesPerRow = 16;
constexpr std::size_t MaskBytesPerRow = 4;
constexpr std::size_t PixelBytesPerMaskByte = 4;  // eight pixels
constexpr std::uint8_t MaskedPixelIndex = 3;
}  // namespace

std::uint8_t ReferenceColour(const TPixelBits& Pixels) { return Pixels[0] & 0x0F; }

void BuildMask(TPixelBits& Pixels, TMaskBits& Mask, std::uint8_t Reference) {
  for (std::size_t Row = 0; Row < ImageSide; ++Row) {
    for (std::size_t Group = 0; Group < MaskBytesPerRow; ++Group) {
      unsigned Bits = 0;
      for (std::size_t K = 0; K < PixelBytesPerMaskByte; ++K) {
        std::uint8_t& Pair = Pixels[Row * PixelBytesPerRow + Group * PixelBytesPerMaskByte + K];
        // Shifting before each test leaves the first of the eight pixels in bit 7. With Reference
        // 5, a Pair of 0x53 adds bits 1 and 0 and becomes 0x03.
        Bits <<= 1;
        if ((Pair >> 4) == Reference) {
          Bits |= 1;
          Pair &= 0x0F;
        }
        Bits <<= 1;
        if ((Pair & 0x0F) == Reference) {
          Bits |= 1;
          Pair &= 0xF0;
        }
      }
      Mask[Row * MaskBytesPerRow + Group] = static_cast<std::uint8_t>(Bits);
    }
  }
}

void PaintMaskedPixels(TPixelBits& Pixels, const TMaskBits& Mask) {
  for (std::size_t Row = 0; Row < ImageSide; ++Row) {
    for (std::size_t Group = 0; Group < MaskBytesPerRow; ++Group) {
      unsigned Bits = Mask[Row * MaskBytesPerRow + Group];
      for (std::size_t K = 0; K < PixelBytesPerMaskByte; ++K) {
        std::uint8_t& Pair = Pixels[Row * PixelBytesPerRow + Group * PixelBytesPerMaskByte + K];
        // The next pixel's bit is always at 0x80; bits shifted higher are ignored. A set bit turns
        // a Pair of 0x07 into 0x37, leaving the right pixel alone.
        if (Bits & 0x80) Pair = static_cast<std::uint8_t>((Pair & 0x0F) | (MaskedPixelIndex << 4));
        Bits <<= 1;
        if (Bits & 0x80) Pair = static_cast<std::uint8_t>((Pair & 0xF0) | MaskedPixelIndex);
        Bits <<= 1;
      }
    }
  }
}

}  // namespace bmpico
