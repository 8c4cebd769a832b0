// Bitmap images: reading, pixels, painting and writing of palette and
// direct-colour DIBs with their mask.
#include "document/formats/bmp_image.h"

#include <algorithm>
#include <string>

#include "document/bitmap_layout.h"
#include "document/byte_io.h"
#include "document/errors.h"
#include "document/standard_colors.h"
#include "base/streams.h"

namespace tandor {

namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr size_t BitFieldMasksSize = 12;  // red, green and blue masks after a 40-byte header
// A palette entry is stored as blue, green, red and a fourth byte, which the code here neither
// shows nor changes once it has been read.
constexpr uint32_t RgbQuadSize = 4;
// Bitmap header sizes in use: BITMAPINFOHEADER, V2, V3, V4 and V5.
bool IsKnownHeaderSize(uint32_t Size) { return Size == 40 || Size == 52 || Size == 56 || Size == 108 || Size == 124; }

// The zero mask is tested first because __builtin_ctz is undefined for 0. The 32 it then gets must
// not be used as a shift of a 32-bit value; Unpack and Pack test Bits for 0 before they shift.
int LowestBit(uint32_t Mask) { return Mask == 0 ? 32 : __builtin_ctz(Mask); }
int BitsIn(uint32_t Mask) {
  // Mask & (Mask - 1) drops the lowest set bit, so the loop runs once per set bit: 0x03E0 gives 5.
  int bits = 0;
  for (; Mask; Mask &= Mask - 1) ++bits;
  return bits;
}

}  // namespace

// In alpha mode Classify returns before it looks at the mask, so a masked colour in such an entry
// could not show as an XOR pixel.
bool TBmpImage::CanHoldXor() const { return !(FBitmapHeader.biBitCount == 32 && FAlphaMode); }

// Adds up the same parts that Write puts out, so the two must change together.
int64_t TBmpImage::ImageSize() const {
  return int64_t{BITMAPINFOHEADER::Size} +
         static_cast<int64_t>(FHeaderTail.size() + FPalette.size() + FXorBits.size() + FAndBits.size());
}

// Expects Stream just past the 40 bytes already parsed into header, while ImageOffset is where
// those 40 bytes begin. Every check comes before the first read, so a refused image has allocated
// no pixel data. EntryNumber serves only the error messages.
std::unique_ptr<TBmpImage> TBmpImage::Read(TStream& Stream, const BITMAPINFOHEADER& header, int EntryNumber,
                                           int64_t MaxImageSize, int64_t ImageOffset) {
  const uint16_t bits = header.biBitCount;
  if (!IsSupportedBitCount(bits)) throw EBitCountError(EntryNumber, bits);
  // This throws each time it is called, so the code after a check can rely on what was checked.
  const auto fail = [EntryNumber](const std::string& What) { throw EImageError(EntryNumber, What); };
  // biHeight counts the colour bitmap and the mask together.
  if (header.biWidth < 1 || header.biWidth > MaxEntrySide || header.biHeight < 2 ||
      header.biHeight > 2 * MaxEntrySide || header.biHeight % 2 != 0)
    fail("its bitmap header gives a width of " + std::to_string(header.biWidth) + " and a height of " +
         std::to_string(header.biHeight) + "; sides of 1 to 256 (the height doubled) are supported");
  // The bitmap header says what the image is; the record's width and
  // height bytes are hints, carried as read.
  const int32_t width = header.biWidth;
  // A biHeight of 64 means 32 colour rows followed by 32 mask rows. Odd, zero and negative heights
  // were refused above, so the division is exact.
  const int32_t height = header.biHeight / 2;
  const bool bitFields = header.biCompression == BI_BITFIELDS;
  // Bit fields are accepted for 16 and 32 bits only; at the other depths just uncompressed pixels
  // pass.
  if (header.biCompression != BI_RGB && !(bitFields && (bits == 16 || bits == 32)))
    fail("its bitmap has compression " + std::to_string(header.biCompression) + ", which icons cannot use");

  // Palette depths have 2^bits colours, or biClrUsed when fewer; direct
  // depths may carry an unused table of biClrUsed colours, kept as it is.
  int64_t paletteEntries = 0;
  if (bits <= 8) {
    // At 4 bits full is 16: a biClrUsed of 0 means all 16 colours, 10 means a table of 10, and 17
    // is refused. With a short table, pixels may still hold indexes 10 to 15, which PaletteColor
    // shows as black.
    const int64_t full = int64_t{1} << bits;
    if (header.biClrUsed > full)
      fail("its bitmap names " + std::to_string(header.biClrUsed) + " colours; " + std::to_string(bits) +
           " bits per pixel hold at most " + std::to_string(full));
    paletteEntries = header.biClrUsed != 0 ? header.biClrUsed : full;
  } else {
    // The limit keeps a table that no pixel refers to at 1024 bytes or less.
    if (header.biClrUsed > 256) fail("its bitmap names a table of " + std::to_string(header.biClrUsed) + " colours");
    paletteEntries = header.biClrUsed;
  }
  // Later header versions put their extra fields (among them the bit-field
  // masks) between the 40 bytes and the palette. Any other biSize is taken
  // as the 40-byte header it nearly always is, and carried as read.
  const int64_t headerSize = IsKnownHeaderSize(header.biSize) ? header.biSize : BITMAPINFOHEADER::Size;
  // A 40-byte header with bit fields has a tail of 12 bytes, a 108-byte header one of 68 with or
  // without them. In both cases the colour masks come first in the tail, which is where
  // SetChannels looks for them.
  const int64_t tail = (headerSize - int64_t{BITMAPINFOHEADER::Size}) +
                       (bitFields && headerSize == BITMAPINFOHEADER::Size ? int64_t{BitFieldMasksSize} : 0);
  // The sums are in 64 bits. For 32 x 32 at 4 bits with a full palette: colour rows of 16 bytes
  // make 512, mask rows of 4 bytes make 128, the palette takes 64, and with the 40-byte header
  // imageSize is 744.
  const int64_t colorBytes = ColorRowBytes(width, bits) * height;
  const int64_t maskBytes = MaskRowBytes(width) * height;
  const int64_t paletteBytes = paletteEntries * RgbQuadSize;
  const int64_t imageSize = int64_t{BITMAPINFOHEADER::Size} + tail + paletteBytes + colorBytes + maskBytes;
  // The whole image must be there before anything is allocated for it.
  const int64_t remaining = Stream.Size() - (ImageOffset + int64_t{BITMAPINFOHEADER::Size});
  // Both sides leave out the 40 header bytes. An image that lacks only part of its mask is refused
  // too, since the mask counts towards imageSize.
  if (imageSize - int64_t{BITMAPINFOHEADER::Size} > remaining)
    throw EReadError(ImageOffset, static_cast<uint64_t>(imageSize), Stream.Size());
  // The caller's own limit, applied even when the stream does hold all the bytes.
  if (imageSize > MaxImageSize) throw EReadError();

  // These four reads follow the order of the parts in the file, each starting where the one before
  // ended, so they cannot be reordered.
  std::vector<uint8_t> headerTail = Stream.ReadBytes(static_cast<size_t>(tail));
  std::vector<uint8_t> palette = Stream.ReadBytes(static_cast<size_t>(paletteBytes));
  std::vector<uint8_t> xorBits = Stream.ReadBytes(static_cast<size_t>(colorBytes));
  std::vector<uint8_t> andBits = Stream.ReadBytes(static_cast<size_t>(maskBytes));

  auto image = std::make_unique<TBmpImage>();
  TBmpImage& i = *image;
  i.FKind = bits <= 8 ? TImageKind::Indexed : TImageKind::Direct;
  i.FWidth = width;
  i.FHeight = height;
  i.FBitmapHeader = header;
  i.FHeaderTail = std::move(headerTail);
  i.FPalette = std::move(palette);
  i.FXorBits = std::move(xorBits);
  i.FAndBits = std::move(andBits);
  // For a palette image this is the number of colours really stored, so ValueFor does not pick an
  // index past a short table.
  i.FColors = bits <= 8 ? static_cast<int32_t>(paletteEntries) : StandardColorCount;
  // The order matters: SetChannels needs the header and its tail, CountAlpha needs the kind, the
  // alpha channel and the colour bits, and the alpha mode below needs the count.
  i.SetChannels();
  i.CountAlpha();
  // A 32-bit image whose alpha bytes are all 0 is 0RGB: the mask decides
  // transparency, as Windows draws it.
  i.FAlphaMode = i.FAlpha.Mask != 0 && i.FAlphaCount > 0;
  return image;
}

// Derives the bit position and width of each channel from the header. Palette depths without bit
// fields end with four empty channels, whose Bits are 0.
void TBmpImage::SetChannels() {
  FRed = FGreen = FBlue = FAlpha = TChannel{};
  uint32_t red = 0, green = 0, blue = 0, alpha = 0;
  const uint16_t bits = FBitmapHeader.biBitCount;
  if (FBitmapHeader.biCompression == BI_BITFIELDS && FHeaderTail.size() >= BitFieldMasksSize) {
    ByteReader masks(FHeaderTail.data(), FHeaderTail.size());
    red = masks.U32();
    green = masks.U32();
    blue = masks.U32();
    // The top byte is taken as alpha only when no colour mask reaches into it. With a red mask of
    // 0x3FF00000, for example, there is no alpha channel, and the image stays out of alpha mode.
    if (bits == 32 && ((red | green | blue) & 0xFF000000u) == 0) alpha = 0xFF000000u;
  } else if (bits == 16) {
    // Five bits per channel; the top bit of the 16 belongs to none of them.
    red = 0x7C00;
    green = 0x03E0;
    blue = 0x001F;
  } else if (bits == 24 || bits == 32) {
    red = 0x00FF0000u;
    green = 0x0000FF00u;
    blue = 0x000000FFu;
    if (bits == 32) alpha = 0xFF000000u;
  }
  const auto channel = [](uint32_t Mask) { return TChannel{Mask, LowestBit(Mask), BitsIn(Mask)}; };
  FRed = channel(red);
  FGreen = channel(green);
  FBlue = channel(blue);
  FAlpha = channel(alpha);
}

// Splits a stored pixel value into 8-bit channels. An absent channel gives 0, so without an alpha
// channel A comes back 0 and Classify has to set it to 255 itself.
TRgba TBmpImage::Unpack(uint32_t Value) const {
  const auto get = [Value](const TChannel& C) -> uint8_t {
    if (C.Bits == 8) return static_cast<uint8_t>(Value >> C.Shift);  // the usual case, no scaling
    if (C.Bits == 0) return 0;
    const uint64_t v = (Value & C.Mask) >> C.Shift;
    const uint64_t top = (uint64_t{1} << C.Bits) - 1;
    // Scales to 0..255, rounding to nearest. For a 5-bit channel top is 31: 16 becomes (4080 + 15)
    // / 31 = 132, and 31 becomes 255.
    return static_cast<uint8_t>((v * 255 + top / 2) / top);
  };
  return TRgba{get(FRed), get(FGreen), get(FBlue), get(FAlpha)};
}

// The reverse of Unpack: each channel is scaled down with rounding and moved to its place. At 5
// bits 132 becomes (4092 + 127) / 255 = 16, the value Unpack made 132 from.
uint32_t TBmpImage::Pack(TRgba Color) const {
  const auto put = [](const TChannel& C, uint8_t V) -> uint32_t {
    if (C.Bits == 0) return 0;
    // 64 bits are needed because a mask read from a file may have all 32 bits set, and shifting a
    // 32-bit 1 by 32 is undefined.
    const uint64_t top = (uint64_t{1} << C.Bits) - 1;
    return static_cast<uint32_t>(((uint64_t{V} * top + 127) / 255) << C.Shift) & C.Mask;
  };
  return put(FRed, Color.R) | put(FGreen, Color.G) | put(FBlue, Color.B) | put(FAlpha, Color.A);
}

// Colour rows and mask rows are stored bottom row first, each padded to 4
// bytes; within a row, pixels of fewer than 8 bits fill each byte from its
// high bits.
const uint8_t* TBmpImage::ColorRow(int32_t Y) const {
  // Y counts from the top: in an image 32 high, Y 0 lies at stored row 31 and Y 31 at the start of
  // the buffer. Y is not checked.
  return &FXorBits[static_cast<size_t>(ColorRowBytes(FWidth, FBitmapHeader.biBitCount)) *
                   static_cast<size_t>(FHeight - 1 - Y)];
}
const uint8_t* TBmpImage::MaskRow(int32_t Y) const {
  return &FAndBits[static_cast<size_t>(MaskRowBytes(FWidth)) * static_cast<size_t>(FHeight - 1 - Y)];
}
// Reuses the const version so that the row arithmetic exists once. Dropping const is allowed here
// because this overload is called on a non-const object.
uint8_t* TBmpImage::ColorRow(int32_t Y) {
  return const_cast<uint8_t*>(static_cast<const TBmpImage*>(this)->ColorRow(Y));
}
uint8_t* TBmpImage::MaskRow(int32_t Y) { return const_cast<uint8_t*>(static_cast<const TBmpImage*>(this)->MaskRow(Y)); }

namespace {

// Gets the raw value of pixel X: a palette index or a packed colour. At 4 bits, X 3 gives bit 12,
// so byte 1 with a shift of 0, its low half; X 2 gives the high half of the same byte.
uint32_t ValueInRow(const uint8_t* Row, int32_t X, int Bits) {
  if (Bits < 8) {
    const int bit = X * Bits;
    return (Row[bit >> 3] >> (8 - Bits - (bit & 7))) & ((1u << Bits) - 1);
  }
  const uint8_t* p = Row + static_cast<size_t>(X) * static_cast<size_t>(Bits / 8);
  uint32_t value = 0;
  // Whole-byte pixels are stored low byte first, whatever the byte order of the machine.
  for (int i = 0; i < Bits / 8; ++i) value |= uint32_t{p[i]} << (8 * i);
  return value;
}

// The counterpart of ValueInRow; both must agree on where a pixel lies.
void StoreInRow(uint8_t* Row, int32_t X, int Bits, uint32_t Value) {
  if (Bits < 8) {
    const int bit = X * Bits;
    const int shift = 8 - Bits - (bit & 7);
    const uint32_t mask = (1u << Bits) - 1;
    uint8_t& byte = Row[bit >> 3];
    // Clears the pixel's own bits before setting them, so the neighbours in the byte survive.
    // Value is cut to the depth, or a too large one would spill into them.
    byte = static_cast<uint8_t>((byte & ~(mask << shift)) | ((Value & mask) << shift));
    return;
  }
  uint8_t* p = Row + static_cast<size_t>(X) * static_cast<size_t>(Bits / 8);
  for (int i = 0; i < Bits / 8; ++i) p[i] = static_cast<uint8_t>(Value >> (8 * i));
}

// The leftmost pixel is the high bit: X 10 is byte 1, shifted right by 5.
bool BitInRow(const uint8_t* Row, int32_t X) { return (Row[X >> 3] >> (7 - (X & 7))) & 1; }

}  // namespace

uint32_t TBmpImage::ReadColorValue(int32_t X, int32_t Y) const {
  return ValueInRow(ColorRow(Y), X, FBitmapHeader.biBitCount);
}

// Writes the colour bits alone. FAlphaCount and the mask are left as they are, so a caller that
// changes alpha has to bring the count up to date, as StoreValue, StoreAll and FromPicture do.
void TBmpImage::WriteColorValue(int32_t X, int32_t Y, uint32_t Value) {
  StoreInRow(ColorRow(Y), X, FBitmapHeader.biBitCount, Value);
}

bool TBmpImage::MaskBit(int32_t X, int32_t Y) const { return BitInRow(MaskRow(Y), X); }

void TBmpImage::SetMaskBit(int32_t X, int32_t Y, bool Masked) {
  uint8_t& byte = MaskRow(Y)[X >> 3];
  const uint8_t bit = static_cast<uint8_t>(1u << (7 - (X & 7)));
  byte = Masked ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

// Counts the pixels whose alpha is not 0, from scratch. It is for changes to many pixels at once;
// StoreValue adjusts the count for a single one.
void TBmpImage::CountAlpha() {
  FAlphaCount = 0;
  if (FKind != TImageKind::Direct || FAlpha.Mask == 0) return;
  // Only 32-bit pixels have alpha; rows of 32-bit pixels need no padding.
  for (size_t i = 0; i + 4 <= FXorBits.size(); i += 4) {
    const uint32_t value = FXorBits[i] | uint32_t{FXorBits[i + 1]} << 8 | uint32_t{FXorBits[i + 2]} << 16 |
                           uint32_t{FXorBits[i + 3]} << 24;
    FAlphaCount += (value & FAlpha.Mask) != 0;
  }
}

// What a stored bitmap pixel shows: its colour where it is not masked;
// where it is, nothing for colour 0 (index 0, or black) and an XOR pixel of
// its colour otherwise. 32-bit entries with alpha take alpha instead.
TRgba TBmpImage::Classify(uint32_t Value, bool Masked, bool& IsXor) const {
  IsXor = false;
  TRgba color;
  bool blank;
  // For a palette image it is the index that makes a masked pixel blank, not the colour: a masked
  // pixel of index 3 is an XOR pixel even when entry 3 is black.
  if (FKind == TImageKind::Indexed) {
    const TColor c = PaletteColor(static_cast<int32_t>(Value));
    color = TRgba{c.R, c.G, c.B, 255};
    blank = Value == 0;
  } else {
    color = Unpack(Value);
    if (FAlphaMode) return color;  // alpha decides; the mask is not applied
    color.A = 255;
    blank = (color.R | color.G | color.B) == 0;
  }
  if (!Masked) return color;
  if (blank) return TRgba{};
  IsXor = true;
  return color;
}

TRgba TBmpImage::PixelAt(int32_t X, int32_t Y, bool& IsXor) const {
  return Classify(ReadColorValue(X, Y), MaskBit(X, Y), IsXor);
}

// Gives the same pixels as calling PixelAt for each position, but finds the row pointers once per
// row.
TPicture TBmpImage::Picture() const {
  TPicture picture(FWidth, FHeight);
  const int bits = FBitmapHeader.biBitCount;
  // The direct byte copy is right only for this exact channel layout in alpha mode. It leaves
  // picture.Xor as the new TPicture has it, since an image in alpha mode shows no XOR pixels.
  const bool plainArgb = bits == 32 && FAlphaMode && FRed.Mask == 0x00FF0000u && FGreen.Mask == 0x0000FF00u &&
                         FBlue.Mask == 0x000000FFu && FAlpha.Mask == 0xFF000000u;
  for (int32_t y = 0; y < FHeight; ++y) {
    const uint8_t* colors = ColorRow(y);
    const uint8_t* mask = MaskRow(y);
    TRgba* out = &picture.Pixels[picture.IndexOf(0, y)];
    uint8_t* xorOut = &picture.Xor[picture.IndexOf(0, y)];
    if (plainArgb) {
      // The common modern entry: B, G, R, A bytes straight into R, G, B, A.
      for (int32_t x = 0; x < FWidth; ++x, colors += 4) out[x] = TRgba{colors[2], colors[1], colors[0], colors[3]};
      continue;
    }
    for (int32_t x = 0; x < FWidth; ++x) {
      bool isXor = false;
      out[x] = Classify(ValueInRow(colors, x, bits), BitInRow(mask, x), isXor);
      xorOut[x] = isXor;
    }
  }
  return picture;
}

// For direct images the index means one of the standard colours. In a palette image an index past
// the stored table is black, not an error, because a short table can be met by larger pixel
// values.
TColor TBmpImage::PaletteColor(int32_t Index) const {
  if (FKind != TImageKind::Indexed) return StandardColor(Index);
  if (Index < 0 || static_cast<size_t>(Index) >= FPalette.size() / RgbQuadSize) return TColor{0, 0, 0};
  const uint8_t* quad = FPalette.data() + static_cast<size_t>(Index) * RgbQuadSize;
  return TColor{quad[2], quad[1], quad[0]};
}

// Writes one pixel's colour value and mask bit together. The result tells whether anything
// changed; storing what is already there returns false and touches nothing.
bool TBmpImage::StoreValue(int32_t X, int32_t Y, uint32_t Value, bool Masked) {
  const uint32_t before = ReadColorValue(X, Y);
  const bool maskedBefore = MaskBit(X, Y);
  if (before == Value && maskedBefore == Masked) return false;
  WriteColorValue(X, Y, Value);
  SetMaskBit(X, Y, Masked);
  if (FAlpha.Mask != 0 && FKind == TImageKind::Direct) {
    // Alpha going from 255 to 0 takes 1 off, 0 to 128 adds 1, and 40 to 200 leaves the count
    // alone. This spares a recount of the whole image for each painted pixel.
    FAlphaCount += ((Value & FAlpha.Mask) != 0) - ((before & FAlpha.Mask) != 0);
    ClearIfNoAlphaLeft();
  }
  return true;
}

void TBmpImage::ClearIfNoAlphaLeft() {
  // FAlphaMode stays on, so a later colour is again stored with its alpha. When the count does
  // reach 0, storing one pixel rewrites the whole image: to take such a change back, a caller
  // needs PixelState, not just the old value of that pixel.
  if (!FAlphaMode || FAlphaCount != 0) return;
  // With no alpha left a reader takes the mask instead (0RGB): every pixel
  // must then be masked with colour 0 to stay transparent.
  for (int32_t y = 0; y < FHeight; ++y)
    for (int32_t x = 0; x < FWidth; ++x) {
      WriteColorValue(x, y, 0);
      SetMaskBit(x, y, true);
    }
}

bool TBmpImage::Paint(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode) {
  const bool masked = Mode == TPaintMode::Masked;
  if (FKind == TImageKind::Indexed) {
    // The limit comes from the depth, not from the stored table: at 4 bits, indexes 0 to 15 are
    // accepted even if the table has 10 colours.
    if (ColorIndex < 0 || ColorIndex >= (int32_t{1} << FBitmapHeader.biBitCount)) return false;
    return StoreValue(X, Y, static_cast<uint32_t>(ColorIndex), masked);
  }
  if (ColorIndex < 0 || ColorIndex >= StandardColorCount) return false;
  const TColor c = StandardColors[ColorIndex];
  const TPixelValue value = ValueFor(TRgba{c.R, c.G, c.B, 255}, Mode);
  return StoreValue(X, Y, value.Color, value.Masked);
}

// Works out what Color would be stored as, without changing the image; Store or StoreAll can then
// write the result. Alpha 0 gives value 0 with the mask set in either mode, which Classify reads
// back as transparent.
TPixelValue TBmpImage::ValueFor(TRgba Color, TPaintMode Mode) const {
  constexpr TPixelValue transparent{0, true};
  if (Color.A == 0) return transparent;
  const bool masked = Mode == TPaintMode::Masked;
  if (FKind == TImageKind::Indexed) {
    // The search covers the first FColors entries and takes their colours through PaletteColor; a
    // negative result is treated as no match.
    const int32_t index =
        NearestPaletteIndex(TColor{Color.R, Color.G, Color.B}, FColors, [this](int32_t I) { return PaletteColor(I); });
    if (index < 0) return transparent;
    return TPixelValue{static_cast<uint32_t>(index), masked};
  }
  // Where XOR pixels cannot be stored, a masked colour paints transparent.
  if (masked && !CanHoldXor()) return transparent;
  // An entry with alpha keeps the colour's own alpha; without alpha (0RGB,
  // 16 and 24 bits) the colour is opaque, its alpha byte 0, and the mask
  // decides.
  const uint8_t alpha = FAlphaMode ? Color.A : 0;
  const uint32_t packed = Pack(TRgba{Color.R, Color.G, Color.B, alpha});
  // A black XOR pixel changes nothing on screen: it is the transparent one.
  if (masked && (packed & ~FAlpha.Mask) == 0) return transparent;
  return TPixelValue{packed, masked};
}

TPixelValue TBmpImage::ValueAt(int32_t X, int32_t Y) const { return TPixelValue{ReadColorValue(X, Y), MaskBit(X, Y)}; }

// Raw values and mask bits, row by row from the top: the order StoreAll takes them in.
std::vector<TPixelValue> TBmpImage::Values() const {
  std::vector<TPixelValue> values(static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight));
  const int bits = FBitmapHeader.biBitCount;
  TPixelValue* out = values.data();
  for (int32_t y = 0; y < FHeight; ++y) {
    const uint8_t* colors = ColorRow(y);
    const uint8_t* mask = MaskRow(y);
    for (int32_t x = 0; x < FWidth; ++x) *out++ = TPixelValue{ValueInRow(colors, x, bits), BitInRow(mask, x)};
  }
  return values;
}

bool TBmpImage::Store(int32_t X, int32_t Y, TPixelValue Value) { return StoreValue(X, Y, Value.Color, Value.Masked); }

// Replaces all pixels in the order of Values. A list of the wrong length is refused before
// anything is written, and the result is true if at least one pixel differed.
bool TBmpImage::StoreAll(const std::vector<TPixelValue>& Values) {
  if (Values.size() != static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight)) throw EListError();
  const int bits = FBitmapHeader.biBitCount;
  bool changed = false;
  const TPixelValue* in = Values.data();
  for (int32_t y = 0; y < FHeight; ++y) {
    uint8_t* colors = ColorRow(y);
    uint8_t* mask = MaskRow(y);
    for (int32_t x = 0; x < FWidth; ++x, ++in) {
      if (ValueInRow(colors, x, bits) == in->Color && BitInRow(mask, x) == in->Masked) continue;
      StoreInRow(colors, x, bits, in->Color);
      // The same bit as in SetMaskBit, set through the row pointer already at hand.
      const uint8_t bit = static_cast<uint8_t>(1u << (7 - (x & 7)));
      mask[x >> 3] = in->Masked ? static_cast<uint8_t>(mask[x >> 3] | bit) : static_cast<uint8_t>(mask[x >> 3] & ~bit);
      changed = true;
    }
  }
  if (changed && FKind == TImageKind::Direct && FAlpha.Mask != 0) {
    // Alpha is counted once, after the last pixel. Going through StoreValue instead, the count
    // could drop to 0 halfway and clear pixels already stored.
    CountAlpha();
    ClearIfNoAlphaLeft();
  }
  return changed;
}

// Recolours an entry, and with it each pixel that holds its index; the pixel data stays as it is.
// False means a direct image, an index outside the stored table or a colour that was there
// already.
bool TBmpImage::SetPaletteColor(int32_t Index, TColor Color) {
  if (FKind != TImageKind::Indexed || Index < 0 || static_cast<size_t>(Index) >= FPalette.size() / RgbQuadSize)
    return false;
  uint8_t* quad = FPalette.data() + static_cast<size_t>(Index) * RgbQuadSize;
  if (quad[0] == Color.B && quad[1] == Color.G && quad[2] == Color.R) return false;
  quad[0] = Color.B;
  quad[1] = Color.G;
  quad[2] = Color.R;
  return true;
}

// A copy of the colour bits followed by the mask bits. Palette and header are not in it, so a
// palette change has to be kept separately.
std::vector<uint8_t> TBmpImage::PixelState() const {
  std::vector<uint8_t> state;
  state.reserve(FXorBits.size() + FAndBits.size());
  state.insert(state.end(), FXorBits.begin(), FXorBits.end());
  state.insert(state.end(), FAndBits.begin(), FAndBits.end());
  return state;
}

void TBmpImage::SetPixelState(const std::vector<uint8_t>& State) {
  // The length is the only thing checked: the state has to come from an image of the same size and
  // depth.
  if (State.size() != FXorBits.size() + FAndBits.size()) throw EListError();
  const auto split = State.begin() + static_cast<std::ptrdiff_t>(FXorBits.size());
  std::copy(State.begin(), split, FXorBits.begin());
  std::copy(split, State.end(), FAndBits.begin());
  // The count must match the restored bits. ClearIfNoAlphaLeft is not called here, so the pixels
  // come back exactly as they were saved.
  CountAlpha();
}

// Writes the parts in the order Read takes them: header, tail, palette, colour rows, mask rows. An
// empty tail or palette adds no bytes.
void TBmpImage::Write(TStream& Stream) const {
  uint8_t header[BITMAPINFOHEADER::Size];
  WriteBitmapInfoHeader(FBitmapHeader, header);
  Stream.WriteBuffer(header, sizeof header);
  Stream.WriteBuffer(FHeaderTail.data(), FHeaderTail.size());
  Stream.WriteBuffer(FPalette.data(), FPalette.size());
  Stream.WriteBuffer(FXorBits.data(), FXorBits.size());
  Stream.WriteBuffer(FAndBits.data(), FAndBits.size());
}

// Sets size and depth for an image made in memory; header fields not named here keep the values
// they had. The caller must still size the buffers to match.
void TBmpImage::InitHeader(int32_t Width, int32_t Height, uint16_t BitCount) {
  FWidth = Width;
  FHeight = Height;
  FBitmapHeader.biSize = BITMAPINFOHEADER::Size;
  FBitmapHeader.biWidth = Width;
  // Doubled to count the mask rows, as Read expects.
  FBitmapHeader.biHeight = 2 * Height;
  FBitmapHeader.biPlanes = 1;
  FBitmapHeader.biBitCount = BitCount;
  FBitmapHeader.biCompression = BI_RGB;
  // Covers colour and mask rows: 32 x 32 at 32 bits gives (128 + 4) * 32 = 4224.
  FBitmapHeader.biSizeImage =
      static_cast<uint32_t>((ColorRowBytes(Width, BitCount) + MaskRowBytes(Width)) * static_cast<int64_t>(Height));
}

std::unique_ptr<TBmpImage> TBmpImage::FromPicture(const TPicture& Picture) {
  auto image = std::make_unique<TBmpImage>();
  TBmpImage& e = *image;
  e.FKind = TImageKind::Direct;
  e.FColors = StandardColorCount;
  e.InitHeader(Picture.Width, Picture.Height, 32);
  e.FXorBits.assign(static_cast<size_t>(ColorRowBytes(Picture.Width, 32) * Picture.Height), 0);
  e.FAndBits.assign(static_cast<size_t>(MaskRowBytes(Picture.Width) * Picture.Height), 0);
  // Must follow InitHeader, whose depth and compression decide the channels, and come before the
  // first Pack.
  e.SetChannels();
  // Set outright, not derived from the count as in Read, so that a fully transparent picture is
  // still an image with alpha and keeps the alpha of colours painted later.
  e.FAlphaMode = true;
  for (int32_t y = 0; y < Picture.Height; ++y)
    for (int32_t x = 0; x < Picture.Width; ++x) {
      const TRgba c = Picture.At(x, y);
      // Fully transparent pixels are masked, so that a reader that takes
      // the mask (all alpha 0) sees them transparent too.
      e.WriteColorValue(x, y, e.Pack(c));
      e.SetMaskBit(x, y, c.A == 0);
    }
  // Needed because WriteColorValue does not keep the count.
  e.CountAlpha();
  return image;
}

std::unique_ptr<TBmpImage> TBmpImage::Blank(int32_t Side, uint16_t BitCount) {
  if (BitCount != 1 && BitCount != 4 && BitCount != 8)
    throw Exception("A blank entry of " + std::to_string(BitCount) +
                    " bits per pixel cannot be made; 1, 4, 8 or 32 are supported");
  auto image = std::make_unique<TBmpImage>();
  TBmpImage& e = *image;
  e.FKind = TImageKind::Indexed;
  e.FColors = 1 << BitCount;
  e.InitHeader(Side, Side, BitCount);
  // The table has its full length. Entries beyond the standard colours stay 0, which is black.
  e.FPalette.assign(static_cast<size_t>(e.FColors) * RgbQuadSize, 0);
  for (int32_t i = 0; i < e.FColors && i < StandardColorCount; ++i) {
    // Two colours are black and white; more start with the standard ones.
    const TColor c = BitCount == 1 && i == 1 ? TColor{255, 255, 255} : StandardColors[i];
    e.FPalette[static_cast<size_t>(i) * RgbQuadSize + 0] = c.B;
    e.FPalette[static_cast<size_t>(i) * RgbQuadSize + 1] = c.G;
    e.FPalette[static_cast<size_t>(i) * RgbQuadSize + 2] = c.R;
  }
  // Masked pixels of colour 0 are transparent.
  e.FXorBits.assign(static_cast<size_t>(ColorRowBytes(Side, BitCount) * Side), 0);
  // Setting every bit also sets the padding bits at the end of each row, which no pixel reads.
  e.FAndBits.assign(static_cast<size_t>(MaskRowBytes(Side) * Side), 0xFF);
  return image;
}

// Builds a palette image from one index and one mask flag per pixel, row by row from the top; any
// flag other than 0 masks the pixel. Unlike Blank, it accepts 2 bits and sides that differ.
std::unique_ptr<TBmpImage> TBmpImage::FromIndexes(int32_t Width, int32_t Height, uint16_t BitCount,
                                                  const std::vector<TColor>& Palette,
                                                  const std::vector<uint8_t>& Indexes,
                                                  const std::vector<uint8_t>& Masked) {
  const size_t pixels = static_cast<size_t>(Width) * static_cast<size_t>(Height);
  // The sides are tested before the list lengths, so a negative side, which would make pixels
  // meaningless, is refused before pixels is compared. Palette may be shorter than the depth
  // allows, but not longer.
  if ((BitCount != 1 && BitCount != 2 && BitCount != 4 && BitCount != 8) || Width < 1 || Height < 1 ||
      Width > MaxEntrySide || Height > MaxEntrySide || Palette.size() > (size_t{1} << BitCount) ||
      Indexes.size() != pixels || Masked.size() != pixels)
    throw EListError();
  auto image = std::make_unique<TBmpImage>();
  TBmpImage& e = *image;
  e.FKind = TImageKind::Indexed;
  // The full count for the depth even when Palette is shorter; the missing entries stay black and
  // may be used by pixels.
  e.FColors = 1 << BitCount;
  e.InitHeader(Width, Height, BitCount);
  e.FPalette.assign(static_cast<size_t>(e.FColors) * RgbQuadSize, 0);
  for (size_t i = 0; i < Palette.size(); ++i) {
    e.FPalette[i * RgbQuadSize + 0] = Palette[i].B;
    e.FPalette[i * RgbQuadSize + 1] = Palette[i].G;
    e.FPalette[i * RgbQuadSize + 2] = Palette[i].R;
  }
  e.FXorBits.assign(static_cast<size_t>(ColorRowBytes(Width, BitCount) * Height), 0);
  e.FAndBits.assign(static_cast<size_t>(MaskRowBytes(Width) * Height), 0);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x);
      // At 2 bits an index of 4 is refused here; StoreInRow would cut it to 0 and show a wrong
      // colour. The half-filled image is freed when the exception leaves.
      if (Indexes[i] >= e.FColors) throw EListError();
      e.WriteColorValue(x, y, Indexes[i]);
      e.SetMaskBit(x, y, Masked[i] != 0);
    }
  return image;
}

}  // namespace tandor
