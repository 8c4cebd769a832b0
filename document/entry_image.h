// The stored image of one entry, whatever form the file keeps it in (a
// bitmap, TBmpImage; a PNG stream, TPngImage): the entry reads, paints and
// writes its pixels through this one interface.
#pragma once

#include <cstdint>
#include <vector>

#include "document/picture.h"

namespace tandor {

class TStream;

// The palette index nearest to Color among Count colours of Palette: the
// smallest squared RGB distance, the lowest index among equals; -1 when
// Count is 0.
template <class TPaletteOf>
int32_t NearestPaletteIndex(TColor Color, int32_t Count, TPaletteOf&& PaletteOf) {
  int32_t best = -1;
  int32_t bestDistance = 0;
  for (int32_t i = 0; i < Count; ++i) {
    const TColor c = PaletteOf(i);
    const int32_t dr = int32_t{c.R} - Color.R, dg = int32_t{c.G} - Color.G, db = int32_t{c.B} - Color.B;
    const int32_t distance = dr * dr + dg * dg + db * db;
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

// How the image is stored: a palette bitmap (1 to 8 bits per pixel), a
// direct-colour bitmap (16, 24 or 32 bits) or a PNG stream.
enum class TImageKind { Indexed, Direct, Png };

// How a colour is painted: opaque, or through the mask (transparent for
// colour 0, an XOR pixel of the colour otherwise).
enum class TPaintMode { Opaque, Masked };

// One pixel as the image stores it: its colour value and its mask bit. The
// value is a palette index (palette bitmaps), the packed colour of the
// bitmap's channels (direct colours), or R | G << 8 | B << 16 | A << 24 (PNG
// streams, never masked). Two pixels are the same pixel when their values
// are equal, transparency and XOR state included, which is what a fill
// compares.
struct TPixelValue {
  uint32_t Color = 0;
  bool Masked = false;
  friend constexpr bool operator==(TPixelValue A, TPixelValue B) { return A.Color == B.Color && A.Masked == B.Masked; }
  friend constexpr bool operator!=(TPixelValue A, TPixelValue B) { return !(A == B); }
};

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

  // The stored value that paints Color (straight RGBA) in Mode on this
  // image, by the colour rules of its kind:
  // - alpha 0 paints the transparent pixel (colour 0, masked) on every kind;
  // - palette bitmaps take the nearest palette colour (NearestPaletteIndex);
  // - 32-bit bitmaps with alpha and PNG streams keep the exact RGBA;
  // - 16- and 24-bit bitmaps and 32-bit ones without alpha (0RGB) have no
  //   alpha channel: any alpha above 0 paints the colour opaque;
  // - Masked paints an XOR pixel of the colour where the image can hold one
  //   (a black XOR pixel is the transparent one), transparent elsewhere.
  virtual TPixelValue ValueFor(TRgba Color, TPaintMode Mode) const = 0;
  // The stored value of pixel (X, Y), which lies inside the image.
  virtual TPixelValue ValueAt(int32_t X, int32_t Y) const = 0;
  // Every pixel's stored value, rows top first (Width x Height).
  virtual std::vector<TPixelValue> Values() const = 0;
  // Stores Value (made by ValueFor or read by ValueAt/Values) at pixel
  // (X, Y), which lies inside the image; true when a stored pixel changed.
  virtual bool Store(int32_t X, int32_t Y, TPixelValue Value) = 0;
  // Stores every pixel's value at once (Width x Height, rows top first);
  // EListError when the size differs. True when a stored pixel changed.
  virtual bool StoreAll(const std::vector<TPixelValue>& Values) = 0;
  // Sets palette colour Index of a palette bitmap (the reserved byte of the
  // palette entry is kept); ignored on other kinds and outside the palette.
  // True when the palette changed.
  virtual bool SetPaletteColor(int32_t Index, TColor Color) = 0;

  // Every byte that painting can change, as one block (for undo).
  virtual std::vector<uint8_t> PixelState() const = 0;
  virtual void SetPixelState(const std::vector<uint8_t>& State) = 0;

  // Size in bytes of the image as Write writes it.
  virtual int64_t ImageSize() const = 0;
  virtual void Write(TStream& Stream) const = 0;
};

}  // namespace tandor
