// The stored image of one entry, whatever form the file keeps it in (a
// bitmap, TBmpImage; a PNG stream, TPngImage): the entry reads, paints and
// writes its pixels through this one interface.
#pragma once

#include <cstdint>
#include <vector>

#include "picture.h"

namespace tandor {

class TStream;

// How the image is stored: a palette bitmap (1 to 8 bits per pixel), a
// direct-colour bitmap (16, 24 or 32 bits) or a PNG stream.
enum class TImageKind { Indexed, Direct, Png };

// How a colour is painted: opaque, or through the mask (transparent for
// colour 0, an XOR pixel of the colour otherwise).
enum class TPaintMode { Opaque, Masked };

class IEntryImage {
public:
  virtual ~IEntryImage() = default;

  virtual TImageKind Kind() const = 0;
  // The image's own size (bitmap header or PNG header).
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  // Bits per pixel as stored; 32 for PNG streams.
  virtual uint16_t BitCount() const = 0;
  // False where XOR pixels cannot be stored (32-bit bitmaps with alpha, PNG
  // streams).
  virtual bool CanHoldXor() const = 0;

  // Number of colours that can be picked, and colour Index of them (black
  // outside them).
  virtual int32_t Colors() const = 0;
  virtual TColor PaletteColor(int32_t Index) const = 0;

  // Pixel (X, Y), which lies inside the image.
  virtual TRgba PixelAt(int32_t X, int32_t Y, bool& IsXor) const = 0;
  // The whole image as one RGBA picture with its XOR pixels.
  virtual TPicture Picture() const = 0;
  // Paints pixel (X, Y), which lies inside the image, with colour
  // ColorIndex (PaletteColor); colours the image does not have are ignored.
  // True when a stored pixel changed.
  virtual bool Paint(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode) = 0;

  // Every byte that painting can change, as one block (for undo).
  virtual std::vector<uint8_t> PixelState() const = 0;
  virtual void SetPixelState(const std::vector<uint8_t>& State) = 0;

  // Size in bytes of the image as Write writes it.
  virtual int64_t ImageSize() const = 0;
  virtual void Write(TStream& Stream) const = 0;
};

}  // namespace tandor
