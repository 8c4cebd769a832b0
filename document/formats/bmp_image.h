// An entry's image stored as a bitmap (a DIB without its file header): the
// bitmap header, optional bit-field masks, palette, colour bitmap and mask
// bitmap, kept as stored. Palette depths (1 to 8 bits per pixel) and direct
// colours (16, 24 or 32 bits, 32 with or without alpha).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/entry_image.h"
#include "document/formats/records.h"

namespace tandor {

class TBmpImage final : public IEntryImage {
public:
  // An image with no pixels: a zero bitmap header and no parts.
  TBmpImage() = default;

  // Reads the bitmap whose 40-byte header, Header, starts at ImageOffset in
  // Stream; the stream stands just after those 40 bytes. An image larger
  // than MaxImageSize bytes, or one that does not lie whole inside the
  // stream, raises EReadError; unsupported bit counts EBitCountError, an
  // image that is not valid EImageError (for entry EntryNumber), before
  // anything is allocated for its pixels.
  static std::unique_ptr<TBmpImage> Read(TStream& Stream, const BITMAPINFOHEADER& Header, int EntryNumber,
                                         int64_t MaxImageSize, int64_t ImageOffset);
  // A 32-bit image with alpha holding Picture (no XOR pixels, fully
  // transparent pixels 0 in every channel), masked where alpha is 0.
  static std::unique_ptr<TBmpImage> FromPicture(const TPicture& Picture);
  // A blank Side x Side palette image, all transparent: BitCount 1 (black
  // and white), 4 or 8 (the standard colours first).
  static std::unique_ptr<TBmpImage> Blank(int32_t Side, uint16_t BitCount);
  // A Width x Height palette image of BitCount bits (1, 2, 4 or 8) with
  // Palette (at most 2^BitCount colours, the rest black), pixel i of colour
  // Indexes[i] and masked where Masked[i] is not 0 (rows top first).
  static std::unique_ptr<TBmpImage> FromIndexes(int32_t Width, int32_t Height, uint16_t BitCount,
                                                const std::vector<TColor>& Palette, const std::vector<uint8_t>& Indexes,
                                                const std::vector<uint8_t>& Masked);

  static bool IsSupportedBitCount(uint16_t BitCount) {
    return BitCount == 1 || BitCount == 2 || BitCount == 4 || BitCount == 8 || BitCount == 16 || BitCount == 24 ||
           BitCount == 32;
  }
  // The image of Image, which must be a bitmap (std::bad_cast otherwise).
  static const TBmpImage& Of(const IEntryImage& Image) { return dynamic_cast<const TBmpImage&>(Image); }

  TImageKind Kind() const override { return FKind; }
  int32_t Width() const override { return FWidth; }
  int32_t Height() const override { return FHeight; }
  uint16_t BitCount() const override { return FBitmapHeader.biBitCount; }
  bool CanHoldXor() const override;
  int32_t Colors() const override { return FColors; }
  TColor PaletteColor(int32_t Index) const override;
  TRgba PixelAt(int32_t X, int32_t Y, bool& IsXor) const override;
  TPicture Picture() const override;
  bool Paint(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode) override;
  TPixelValue ValueFor(TRgba Color, TPaintMode Mode) const override;
  TPixelValue ValueAt(int32_t X, int32_t Y) const override;
  std::vector<TPixelValue> Values() const override;
  bool Store(int32_t X, int32_t Y, TPixelValue Value) override;
  bool StoreAll(const std::vector<TPixelValue>& Values) override;
  bool SetPaletteColor(int32_t Index, TColor Color) override;
  std::vector<uint8_t> PixelState() const override;
  void SetPixelState(const std::vector<uint8_t>& State) override;
  int64_t ImageSize() const override;
  void Write(TStream& Stream) const override;

  const BITMAPINFOHEADER& BitmapHeader() const { return FBitmapHeader; }
  const std::vector<uint8_t>& Palette() const { return FPalette; }
  const std::vector<uint8_t>& XorBits() const { return FXorBits; }
  const std::vector<uint8_t>& AndBits() const { return FAndBits; }

private:
  // How the colour of a direct-colour pixel is packed: mask and shift of
  // each channel.
  struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
  };
  void SetChannels();
  const uint8_t* ColorRow(int32_t Y) const;
  const uint8_t* MaskRow(int32_t Y) const;
  uint8_t* ColorRow(int32_t Y);
  uint8_t* MaskRow(int32_t Y);
  TRgba Classify(uint32_t Value, bool Masked, bool& IsXor) const;
  uint32_t ReadColorValue(int32_t X, int32_t Y) const;
  void WriteColorValue(int32_t X, int32_t Y, uint32_t Value);
  bool MaskBit(int32_t X, int32_t Y) const;
  void SetMaskBit(int32_t X, int32_t Y, bool Masked);
  TRgba Unpack(uint32_t Value) const;
  uint32_t Pack(TRgba Color) const;
  bool StoreValue(int32_t X, int32_t Y, uint32_t Value, bool Masked);
  void ClearIfNoAlphaLeft();
  void CountAlpha();
  void InitHeader(int32_t Width, int32_t Height, uint16_t BitCount);

  TImageKind FKind = TImageKind::Indexed;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FColors = 0;

  BITMAPINFOHEADER FBitmapHeader;
  std::vector<uint8_t> FHeaderTail;  // header bytes past 40, and bit-field masks
  std::vector<uint8_t> FPalette;
  std::vector<uint8_t> FXorBits;  // colour rows, bottom row first, each padded to 4 bytes
  std::vector<uint8_t> FAndBits;  // mask rows, the same way
  TChannel FRed, FGreen, FBlue, FAlpha;
  // 32-bit images: whether alpha decides transparency (some alpha byte was
  // not 0 when read, or the image was made with alpha), and how many pixels
  // have alpha other than 0.
  bool FAlphaMode = false;
  int64_t FAlphaCount = 0;
};

}  // namespace tandor
