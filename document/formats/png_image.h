// An entry's image stored as a PNG stream: the stream as read, carried as it
// is, and its decoded pixels; the stream is encoded anew only after its
// pixels changed, a stream of 16-bit samples again at 16 bits with the
// samples of the pixels not painted as they were.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/entry_image.h"

namespace tandor {

class TPngImage final : public IEntryImage {
public:
  // Reads the PNG stream at Offset in Stream, signature through IEND, for
  // entry EntryNumber: a stream longer than MaxImageSize bytes raises
  // EReadError, one cut short or not valid EImageError.
  static std::unique_ptr<TPngImage> Read(TStream& Stream, int64_t Offset, int EntryNumber, int64_t MaxImageSize);
  // An image holding Picture (no XOR pixels), encoded at once.
  static std::unique_ptr<TPngImage> FromPicture(TPicture Picture);

  TImageKind Kind() const override { return TImageKind::Png; }
  int32_t Width() const override { return FPngPixels.Width; }
  int32_t Height() const override { return FPngPixels.Height; }
  uint16_t BitCount() const override { return 32; }
  bool CanHoldXor() const override { return false; }
  int32_t Colors() const override;
  TColor PaletteColor(int32_t Index) const override;
  TRgba PixelAt(int32_t X, int32_t Y, bool& IsXor) const override;
  TPicture Picture() const override;
  bool Paint(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode) override;
  TPixelValue ValueFor(TRgba Color, TPaintMode Mode) const override;
  TPixelValue ValueAt(int32_t X, int32_t Y) const override;
  std::vector<TPixelValue> Values() const override;
  bool Store(int32_t X, int32_t Y, TPixelValue Value) override;
  bool StoreAll(const std::vector<TPixelValue>& Values) override;
  bool SetPaletteColor(int32_t /*Index*/, TColor /*Color*/) override { return false; }
  std::vector<uint8_t> PixelState() const override;
  void SetPixelState(const std::vector<uint8_t>& State) override;
  int64_t ImageSize() const override;
  void Write(TStream& Stream) const override;

private:
  void EncodeIfStale() const;

  mutable std::vector<uint8_t> FPng;  // the stream written
  // The stream as read (empty for images made here), written again when
  // the pixels come back to it.
  std::vector<uint8_t> FStreamAsRead;
  mutable bool FPngStale = false;
  TPicture FPngPixels;
  // The samples read from a stream of 16-bit samples (straight RGBA, 4 a
  // pixel), which FPngPixels holds narrowed to 8 bits; empty otherwise.
  std::vector<uint16_t> FSamplesAsRead;
};

}  // namespace tandor
