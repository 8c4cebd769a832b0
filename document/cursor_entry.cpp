#include "cursor_entry.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "bitmap_layout.h"
#include "byte_io.h"
#include "cursor_data.h"
#include "errors.h"
#include "png_codec.h"
#include "standard_colors.h"
#include "streams.h"

namespace tandor {

namespace {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;
constexpr size_t BitFieldMasksSize = 12;  // red, green and blue masks after a 40-byte header
constexpr uint32_t RgbQuadSize = 4;
// Bitmap header sizes in use: BITMAPINFOHEADER, V2, V3, V4 and V5.
bool IsKnownHeaderSize(uint32_t Size) { return Size == 40 || Size == 52 || Size == 56 || Size == 108 || Size == 124; }

int LowestBit(uint32_t Mask) { return Mask == 0 ? 32 : __builtin_ctz(Mask); }
int BitsIn(uint32_t Mask) {
  int bits = 0;
  for (; Mask; Mask &= Mask - 1) ++bits;
  return bits;
}

}  // namespace

TCursorEntry::TCursorEntry(TCursorData* Owner) : FOwner(Owner) {}

uint16_t TCursorEntry::BitCount() const { return FKind == TKind::Png ? 32 : FBitmapHeader.biBitCount; }

bool TCursorEntry::CanHoldXor() const {
  if (FKind == TKind::Png) return false;
  return !(FBitmapHeader.biBitCount == 32 && FAlphaMode);
}

int64_t TCursorEntry::ImageSize() const {
  const auto trailing = static_cast<int64_t>(FTrailingBytes.size());
  if (FKind == TKind::Png) {
    EncodeIfStale();
    return static_cast<int64_t>(FPng.size()) + trailing;
  }
  return int64_t{BITMAPINFOHEADER::Size} +
         static_cast<int64_t>(FHeaderTail.size() + FPalette.size() + FXorBits.size() + FAndBits.size()) + trailing;
}

namespace {

// A PNG stream is its signature and chunks, each a 4-byte big-endian data
// length (at most 2^31 - 1), a 4-byte type, the data and a 4-byte CRC; the
// IEND chunk ends it (PNG standard, ISO/IEC 15948, sections 5.2 to 5.6).
constexpr int64_t PngChunkHeadSize = 8;
constexpr int64_t PngChunkCrcSize = 4;
constexpr uint32_t PngMaxChunkLength = 0x7FFFFFFFu;
constexpr uint8_t PngEndType[4] = {'I', 'E', 'N', 'D'};

// The length of the PNG stream at Offset, signature to IEND, found by
// walking its chunks; the image's own bytes, whatever its record says. A
// stream longer than MaxImageSize raises EReadError, one with no IEND before
// the end of the stream EImageError.
int64_t PngStreamLength(TStream& Stream, int64_t Offset, int EntryNumber, int64_t MaxImageSize) {
  const int64_t available = Stream.Size() - Offset;
  int64_t length = sizeof PngSignature;
  for (;;) {
    if (available - length < PngChunkHeadSize + PngChunkCrcSize)
      throw EImageError(EntryNumber, "its PNG stream runs past the end of the file");
    uint8_t head[PngChunkHeadSize];
    Stream.SetPosition(Offset + length);
    Stream.ReadBuffer(head, sizeof head);
    const uint32_t dataLength = uint32_t{head[0]} << 24 | uint32_t{head[1]} << 16 | uint32_t{head[2]} << 8 | head[3];
    if (dataLength > PngMaxChunkLength)
      throw EImageError(EntryNumber, "its PNG stream is damaged (a chunk of " + std::to_string(dataLength) + " bytes)");
    // At most 2^31 + 11 is added to a length below the stream's size: no
    // overflow in 64 bits.
    length += PngChunkHeadSize + dataLength + PngChunkCrcSize;
    if (length > available) throw EImageError(EntryNumber, "its PNG stream runs past the end of the file");
    // A record's 32-bit byte count must be able to name the stream.
    if (length > MaxImageSize || length > int64_t{std::numeric_limits<uint32_t>::max()}) throw EReadError();
    if (std::memcmp(head + 4, PngEndType, sizeof PngEndType) == 0) return length;
  }
}

}  // namespace

void TCursorEntry::LoadImage(TStream& Stream, const TCursorDirEntry& Record, int EntryNumber, int64_t MaxImageSize) {
  // Offsets of 2^31 and above are no valid stream position.
  if (Record.ImageOffset > uint32_t{std::numeric_limits<int32_t>::max()}) throw EReadError();
  const int64_t offset = Record.ImageOffset;
  Stream.SetPosition(offset);
  uint8_t head[BITMAPINFOHEADER::Size];
  Stream.ReadBuffer(head, sizeof PngSignature);

  if (StartsWithPngSignature(head, sizeof PngSignature)) {
    // The stream ends with its IEND chunk, as a PNG reader stops there; the
    // record's byte count is only a hint of where.
    const int64_t size = PngStreamLength(Stream, offset, EntryNumber, MaxImageSize);
    Stream.SetPosition(offset);
    std::vector<uint8_t> png = Stream.ReadBytes(static_cast<size_t>(size));
    TPicture pixels = DecodePng(png.data(), png.size(), MaxEntrySide, EntryNumber);
    FDirEntry = Record;
    FDirEntry.BytesInRes = static_cast<uint32_t>(size);
    FKind = TKind::Png;
    FWidth = pixels.Width;
    FHeight = pixels.Height;
    FColors = StandardColorCount;
    FPng = std::move(png);
    FPngStale = false;
    FPngPixels = std::move(pixels);
    FBitmapHeader = BITMAPINFOHEADER{};
    FHeaderTail.clear();
    FPalette.clear();
    FXorBits.clear();
    FAndBits.clear();
    FTrailingBytes.clear();
    return;
  }
  Stream.ReadBuffer(head + sizeof PngSignature, sizeof head - sizeof PngSignature);
  LoadBitmap(ReadBitmapInfoHeader(head), Record, EntryNumber, MaxImageSize, Stream, offset);
}

bool TCursorEntry::LoadTrailingBytes(TStream& Stream, const TCursorDirEntry& Record, int64_t MaxImageSize) {
  const int64_t image = ImageSize();
  const int64_t end = int64_t{Record.ImageOffset} + int64_t{Record.BytesInRes};
  if (!FTrailingBytes.empty() || Record.BytesInRes <= image || end > Stream.Size() ||
      Record.BytesInRes > MaxImageSize)
    return false;
  Stream.SetPosition(int64_t{Record.ImageOffset} + image);
  FTrailingBytes = Stream.ReadBytes(static_cast<size_t>(Record.BytesInRes - image));
  FDirEntry.BytesInRes = Record.BytesInRes;
  return true;
}

void TCursorEntry::LoadBitmap(const BITMAPINFOHEADER& header, const TCursorDirEntry& Record, int EntryNumber,
                              int64_t MaxImageSize, TStream& Stream, int64_t ImageOffset) {
  const uint16_t bits = header.biBitCount;
  if (!IsSupportedBitCount(bits)) throw EBitCountError(EntryNumber, bits);
  const auto fail = [EntryNumber](const std::string& What) { throw EImageError(EntryNumber, What); };
  // biHeight counts the colour bitmap and the mask together.
  if (header.biWidth < 1 || header.biWidth > MaxEntrySide || header.biHeight < 2 ||
      header.biHeight > 2 * MaxEntrySide || header.biHeight % 2 != 0)
    fail("its bitmap header gives a width of " + std::to_string(header.biWidth) + " and a height of " +
         std::to_string(header.biHeight) + "; sides of 1 to 256 (the height doubled) are supported");
  // The bitmap header says what the image is; the record's width and
  // height bytes are hints, carried as read.
  const int32_t width = header.biWidth;
  const int32_t height = header.biHeight / 2;
  const bool bitFields = header.biCompression == BI_BITFIELDS;
  if (header.biCompression != BI_RGB && !(bitFields && (bits == 16 || bits == 32)))
    fail("its bitmap has compression " + std::to_string(header.biCompression) + ", which icons cannot use");

  // Palette depths have 2^bits colours, or biClrUsed when fewer; direct
  // depths may carry an unused table of biClrUsed colours, kept as it is.
  int64_t paletteEntries = 0;
  if (bits <= 8) {
    const int64_t full = int64_t{1} << bits;
    if (header.biClrUsed > full)
      fail("its bitmap names " + std::to_string(header.biClrUsed) + " colours; " + std::to_string(bits) +
           " bits per pixel hold at most " + std::to_string(full));
    paletteEntries = header.biClrUsed != 0 ? header.biClrUsed : full;
  } else {
    if (header.biClrUsed > 256) fail("its bitmap names a table of " + std::to_string(header.biClrUsed) + " colours");
    paletteEntries = header.biClrUsed;
  }
  // Later header versions put their extra fields (among them the bit-field
  // masks) between the 40 bytes and the palette. Any other biSize is taken
  // as the 40-byte header it nearly always is, and carried as read.
  const int64_t headerSize = IsKnownHeaderSize(header.biSize) ? header.biSize : BITMAPINFOHEADER::Size;
  const int64_t tail = (headerSize - int64_t{BITMAPINFOHEADER::Size}) +
                       (bitFields && headerSize == BITMAPINFOHEADER::Size ? int64_t{BitFieldMasksSize} : 0);
  const int64_t colorBytes = ColorRowBytes(width, bits) * height;
  const int64_t maskBytes = MaskRowBytes(width) * height;
  const int64_t paletteBytes = paletteEntries * RgbQuadSize;
  const int64_t imageSize = int64_t{BITMAPINFOHEADER::Size} + tail + paletteBytes + colorBytes + maskBytes;
  // The whole image must be there before anything is allocated for it.
  const int64_t remaining = Stream.Size() - (ImageOffset + int64_t{BITMAPINFOHEADER::Size});
  if (imageSize > MaxImageSize || imageSize - int64_t{BITMAPINFOHEADER::Size} > remaining) throw EReadError();

  std::vector<uint8_t> headerTail = Stream.ReadBytes(static_cast<size_t>(tail));
  std::vector<uint8_t> palette = Stream.ReadBytes(static_cast<size_t>(paletteBytes));
  std::vector<uint8_t> xorBits = Stream.ReadBytes(static_cast<size_t>(colorBytes));
  std::vector<uint8_t> andBits = Stream.ReadBytes(static_cast<size_t>(maskBytes));

  FDirEntry = Record;
  FDirEntry.BytesInRes = static_cast<uint32_t>(imageSize);
  FKind = bits <= 8 ? TKind::Indexed : TKind::Direct;
  FWidth = width;
  FHeight = height;
  FBitmapHeader = header;
  FHeaderTail = std::move(headerTail);
  FPalette = std::move(palette);
  FXorBits = std::move(xorBits);
  FAndBits = std::move(andBits);
  FColors = bits <= 8 ? static_cast<int32_t>(paletteEntries) : StandardColorCount;
  FPng.clear();
  FPngPixels = TPicture{};
  FTrailingBytes.clear();
  SetChannels();
  CountAlpha();
  // A 32-bit image whose alpha bytes are all 0 is 0RGB: the mask decides
  // transparency, as Windows draws it.
  FAlphaMode = FAlpha.Mask != 0 && FAlphaCount > 0;
}

void TCursorEntry::SetChannels() {
  FRed = FGreen = FBlue = FAlpha = TChannel{};
  uint32_t red = 0, green = 0, blue = 0, alpha = 0;
  const uint16_t bits = FBitmapHeader.biBitCount;
  if (FBitmapHeader.biCompression == BI_BITFIELDS && FHeaderTail.size() >= BitFieldMasksSize) {
    ByteReader masks(FHeaderTail.data(), FHeaderTail.size());
    red = masks.U32();
    green = masks.U32();
    blue = masks.U32();
    if (bits == 32 && ((red | green | blue) & 0xFF000000u) == 0) alpha = 0xFF000000u;
  } else if (bits == 16) {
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

TRgba TCursorEntry::Unpack(uint32_t Value) const {
  const auto get = [Value](const TChannel& C) -> uint8_t {
    if (C.Bits == 8) return static_cast<uint8_t>(Value >> C.Shift);  // the usual case, no scaling
    if (C.Bits == 0) return 0;
    const uint64_t v = (Value & C.Mask) >> C.Shift;
    const uint64_t top = (uint64_t{1} << C.Bits) - 1;
    return static_cast<uint8_t>((v * 255 + top / 2) / top);
  };
  return TRgba{get(FRed), get(FGreen), get(FBlue), get(FAlpha)};
}

uint32_t TCursorEntry::Pack(TRgba Color) const {
  const auto put = [](const TChannel& C, uint8_t V) -> uint32_t {
    if (C.Bits == 0) return 0;
    const uint64_t top = (uint64_t{1} << C.Bits) - 1;
    return static_cast<uint32_t>(((uint64_t{V} * top + 127) / 255) << C.Shift) & C.Mask;
  };
  return put(FRed, Color.R) | put(FGreen, Color.G) | put(FBlue, Color.B) | put(FAlpha, Color.A);
}

// Colour rows and mask rows are stored bottom row first, each padded to 4
// bytes; within a row, pixels of fewer than 8 bits fill each byte from its
// high bits.
const uint8_t* TCursorEntry::ColorRow(int32_t Y) const {
  return &FXorBits[static_cast<size_t>(ColorRowBytes(FWidth, FBitmapHeader.biBitCount)) *
                   static_cast<size_t>(FHeight - 1 - Y)];
}
const uint8_t* TCursorEntry::MaskRow(int32_t Y) const {
  return &FAndBits[static_cast<size_t>(MaskRowBytes(FWidth)) * static_cast<size_t>(FHeight - 1 - Y)];
}
uint8_t* TCursorEntry::ColorRow(int32_t Y) {
  return const_cast<uint8_t*>(static_cast<const TCursorEntry*>(this)->ColorRow(Y));
}
uint8_t* TCursorEntry::MaskRow(int32_t Y) {
  return const_cast<uint8_t*>(static_cast<const TCursorEntry*>(this)->MaskRow(Y));
}

namespace {

uint32_t ValueInRow(const uint8_t* Row, int32_t X, int Bits) {
  if (Bits < 8) {
    const int bit = X * Bits;
    return (Row[bit >> 3] >> (8 - Bits - (bit & 7))) & ((1u << Bits) - 1);
  }
  const uint8_t* p = Row + static_cast<size_t>(X) * static_cast<size_t>(Bits / 8);
  uint32_t value = 0;
  for (int i = 0; i < Bits / 8; ++i) value |= uint32_t{p[i]} << (8 * i);
  return value;
}

void StoreInRow(uint8_t* Row, int32_t X, int Bits, uint32_t Value) {
  if (Bits < 8) {
    const int bit = X * Bits;
    const int shift = 8 - Bits - (bit & 7);
    const uint32_t mask = (1u << Bits) - 1;
    uint8_t& byte = Row[bit >> 3];
    byte = static_cast<uint8_t>((byte & ~(mask << shift)) | ((Value & mask) << shift));
    return;
  }
  uint8_t* p = Row + static_cast<size_t>(X) * static_cast<size_t>(Bits / 8);
  for (int i = 0; i < Bits / 8; ++i) p[i] = static_cast<uint8_t>(Value >> (8 * i));
}

bool BitInRow(const uint8_t* Row, int32_t X) { return (Row[X >> 3] >> (7 - (X & 7))) & 1; }

}  // namespace

uint32_t TCursorEntry::ReadColorValue(int32_t X, int32_t Y) const {
  return ValueInRow(ColorRow(Y), X, FBitmapHeader.biBitCount);
}

void TCursorEntry::WriteColorValue(int32_t X, int32_t Y, uint32_t Value) {
  StoreInRow(ColorRow(Y), X, FBitmapHeader.biBitCount, Value);
}

bool TCursorEntry::MaskBit(int32_t X, int32_t Y) const { return BitInRow(MaskRow(Y), X); }

void TCursorEntry::SetMaskBit(int32_t X, int32_t Y, bool Masked) {
  uint8_t& byte = MaskRow(Y)[X >> 3];
  const uint8_t bit = static_cast<uint8_t>(1u << (7 - (X & 7)));
  byte = Masked ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

void TCursorEntry::CountAlpha() {
  FAlphaCount = 0;
  if (FKind != TKind::Direct || FAlpha.Mask == 0) return;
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
TRgba TCursorEntry::Classify(uint32_t Value, bool Masked, bool& IsXor) const {
  IsXor = false;
  TRgba color;
  bool blank;
  if (FKind == TKind::Indexed) {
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

TRgba TCursorEntry::PixelAt(int32_t X, int32_t Y, bool* IsXor) const {
  bool isXor = false;
  TRgba color;
  if (X >= 0 && Y >= 0 && X < FWidth && Y < FHeight) {
    if (FKind == TKind::Png)
      color = FPngPixels.At(X, Y);
    else
      color = Classify(ReadColorValue(X, Y), MaskBit(X, Y), isXor);
  }
  if (IsXor) *IsXor = isXor;
  return color;
}

TPicture TCursorEntry::Picture() const {
  TPicture picture(FWidth, FHeight);
  if (FKind == TKind::Png) {
    picture.Pixels = FPngPixels.Pixels;
    return picture;
  }
  const int bits = FBitmapHeader.biBitCount;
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

void TCursorEntry::Draw(IPixelSurface& Canvas) const {
  constexpr int32_t LegacySide = 32;
  const int32_t width = std::max(FWidth, LegacySide);
  const int32_t height = std::max(FHeight, LegacySide);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      bool isXor = false;
      const TRgba pixel = PixelAt(x, y, &isXor);
      Canvas.SetPixelColor(x, y, DisplayColor(pixel, isXor));
    }
}

TColor TCursorEntry::PaletteColor(int32_t Index) const {
  if (FKind != TKind::Indexed) {
    if (Index < 0 || Index >= StandardColorCount) return TColor{0, 0, 0};
    return StandardColors[Index];
  }
  if (Index < 0 || static_cast<size_t>(Index) >= FPalette.size() / RgbQuadSize) return TColor{0, 0, 0};
  const uint8_t* quad = FPalette.data() + static_cast<size_t>(Index) * RgbQuadSize;
  return TColor{quad[2], quad[1], quad[0]};
}

bool TCursorEntry::PaintBitmap(int32_t X, int32_t Y, TRgba Color, uint32_t IndexValue, bool Masked) {
  const uint32_t value = FKind == TKind::Indexed ? IndexValue : Pack(Color);
  const uint32_t before = ReadColorValue(X, Y);
  const bool maskedBefore = MaskBit(X, Y);
  if (before == value && maskedBefore == Masked) return false;
  WriteColorValue(X, Y, value);
  SetMaskBit(X, Y, Masked);
  if (FAlpha.Mask != 0 && FKind == TKind::Direct) {
    FAlphaCount += ((value & FAlpha.Mask) != 0) - ((before & FAlpha.Mask) != 0);
    if (FAlphaMode && FAlphaCount == 0) {
      // With no alpha left a reader takes the mask instead (0RGB): every
      // pixel must then be masked with colour 0 to stay transparent.
      for (int32_t y = 0; y < FHeight; ++y)
        for (int32_t x = 0; x < FWidth; ++x) {
          WriteColorValue(x, y, 0);
          SetMaskBit(x, y, true);
        }
    }
  }
  return true;
}

bool TCursorEntry::Paint(int32_t X, int32_t Y, int32_t ColorIndex, TPaintMode Mode) {
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return false;
  const bool masked = Mode == TPaintMode::Masked;
  if (FKind == TKind::Indexed) {
    if (ColorIndex < 0 || ColorIndex >= (int32_t{1} << FBitmapHeader.biBitCount)) return false;
    return PaintBitmap(X, Y, TRgba{}, static_cast<uint32_t>(ColorIndex), masked);
  }
  if (ColorIndex < 0 || ColorIndex >= StandardColorCount) return false;
  const TColor c = StandardColors[ColorIndex];
  // Where XOR pixels cannot be stored, a masked colour paints transparent.
  const bool transparent = masked && (ColorIndex == 0 || !CanHoldXor());
  if (FKind == TKind::Png) {
    const TRgba color = transparent ? TRgba{} : TRgba{c.R, c.G, c.B, 255};
    TRgba& pixel = FPngPixels.At(X, Y);
    if (pixel == color) return false;
    pixel = color;
    FPngStale = true;
    return true;
  }
  if (transparent) return PaintBitmap(X, Y, TRgba{}, 0, true);
  // Opaque pixels of an entry with alpha are fully opaque; without alpha
  // (0RGB) their alpha stays 0 and the mask decides.
  const uint8_t alpha = FAlphaMode ? 255 : 0;
  return PaintBitmap(X, Y, TRgba{c.R, c.G, c.B, alpha}, 0, masked);
}

void TCursorEntry::SetHotSpot(uint16_t X, uint16_t Y) {
  FDirEntry.HotSpotX = X;
  FDirEntry.HotSpotY = Y;
}

std::vector<uint8_t> TCursorEntry::PixelState() const {
  if (FKind == TKind::Png) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(FPngPixels.Pixels.data());
    return std::vector<uint8_t>(bytes, bytes + FPngPixels.Pixels.size() * sizeof(TRgba));
  }
  std::vector<uint8_t> state(FXorBits);
  state.insert(state.end(), FAndBits.begin(), FAndBits.end());
  return state;
}

void TCursorEntry::SetPixelState(const std::vector<uint8_t>& State) {
  if (FKind == TKind::Png) {
    if (State.size() != FPngPixels.Pixels.size() * sizeof(TRgba)) throw EListError();
    std::copy(State.begin(), State.end(), reinterpret_cast<uint8_t*>(FPngPixels.Pixels.data()));
    FPngStale = true;
    return;
  }
  if (State.size() != FXorBits.size() + FAndBits.size()) throw EListError();
  const auto split = State.begin() + static_cast<std::ptrdiff_t>(FXorBits.size());
  std::copy(State.begin(), split, FXorBits.begin());
  std::copy(split, State.end(), FAndBits.begin());
  CountAlpha();
}

void TCursorEntry::EncodeIfStale() const {
  if (FKind != TKind::Png || !FPngStale) return;
  FPng = EncodePng(FPngPixels);
  FPngStale = false;
}

void TCursorEntry::WriteDirEntry(TStream& Stream, int32_t& Offset) {
  const int64_t size = ImageSize();
  const int64_t next = int64_t{Offset} + size;
  // A file whose images run past 2^31 - 1 cannot be addressed.
  if (Offset < 0 || next > std::numeric_limits<int32_t>::max()) throw EWriteError();
  // The record's byte count is what is written for the entry, so that the
  // next entry's image follows it (a PNG stream's length changes when
  // painted pixels are encoded anew).
  FDirEntry.BytesInRes = static_cast<uint32_t>(size);
  FDirEntry.ImageOffset = static_cast<uint32_t>(Offset);
  Offset = static_cast<int32_t>(next);
  uint8_t record[TCursorDirEntry::Size];
  tandor::WriteDirEntry(FDirEntry, record);
  Stream.WriteBuffer(record, sizeof record);
}

void TCursorEntry::WriteImage(TStream& Stream) const {
  if (FKind == TKind::Png) {
    EncodeIfStale();
    Stream.WriteBuffer(FPng.data(), FPng.size());
    Stream.WriteBuffer(FTrailingBytes.data(), FTrailingBytes.size());
    return;
  }
  uint8_t header[BITMAPINFOHEADER::Size];
  WriteBitmapInfoHeader(FBitmapHeader, header);
  Stream.WriteBuffer(header, sizeof header);
  Stream.WriteBuffer(FHeaderTail.data(), FHeaderTail.size());
  Stream.WriteBuffer(FPalette.data(), FPalette.size());
  Stream.WriteBuffer(FXorBits.data(), FXorBits.size());
  Stream.WriteBuffer(FAndBits.data(), FAndBits.size());
  Stream.WriteBuffer(FTrailingBytes.data(), FTrailingBytes.size());
}

namespace {

void CheckSide(int32_t Width, int32_t Height) {
  if (Width < 1 || Height < 1 || Width > MaxEntrySide || Height > MaxEntrySide)
    throw Exception("An entry of " + std::to_string(Width) + " x " + std::to_string(Height) +
                    " pixels cannot be made; sides of 1 to 256 are supported");
}

// A record and bitmap header for a new bitmap entry.
void InitBitmapRecords(TCursorDirEntry& Record, BITMAPINFOHEADER& Header, int32_t Width, int32_t Height,
                       uint16_t BitCount) {
  Record.Width = RecordByteOfSide(Width);
  Record.Height = RecordByteOfSide(Height);
  Record.ColorCount = BitCount < 8 ? static_cast<uint8_t>(1u << BitCount) : 0;
  Header.biSize = BITMAPINFOHEADER::Size;
  Header.biWidth = Width;
  Header.biHeight = 2 * Height;
  Header.biPlanes = 1;
  Header.biBitCount = BitCount;
  Header.biCompression = BI_RGB;
  Header.biSizeImage =
      static_cast<uint32_t>((ColorRowBytes(Width, BitCount) + MaskRowBytes(Width)) * static_cast<int64_t>(Height));
}

}  // namespace

std::unique_ptr<TCursorEntry> TCursorEntry::FromPicture(TCursorData* Owner, const TPicture& Picture, uint16_t HotX,
                                                        uint16_t HotY, TEncoding Encoding) {
  CheckSide(Picture.Width, Picture.Height);
  auto entry = std::make_unique<TCursorEntry>(Owner);
  TCursorEntry& e = *entry;
  e.FWidth = Picture.Width;
  e.FHeight = Picture.Height;
  e.FColors = StandardColorCount;
  e.FDirEntry.Width = RecordByteOfSide(Picture.Width);
  e.FDirEntry.Height = RecordByteOfSide(Picture.Height);
  e.FDirEntry.HotSpotX = HotX;
  e.FDirEntry.HotSpotY = HotY;
  // An XOR pixel has no RGBA equivalent (XorReplacement). Fully
  // transparent pixels are stored as 0 in every channel.
  const auto pixelOf = [&Picture](int32_t X, int32_t Y) {
    const TRgba c = Picture.At(X, Y);
    if (Picture.IsXor(X, Y)) return XorReplacement(c);
    return c.A == 0 ? TRgba{} : c;
  };
  if (Encoding == TEncoding::Png) {
    e.FKind = TKind::Png;
    e.FPngPixels = TPicture(Picture.Width, Picture.Height);
    for (int32_t y = 0; y < Picture.Height; ++y)
      for (int32_t x = 0; x < Picture.Width; ++x) e.FPngPixels.At(x, y) = pixelOf(x, y);
    e.FPngStale = true;
    e.EncodeIfStale();
    e.FDirEntry.BytesInRes = static_cast<uint32_t>(e.FPng.size());
    return entry;
  }
  e.FKind = TKind::Direct;
  InitBitmapRecords(e.FDirEntry, e.FBitmapHeader, Picture.Width, Picture.Height, 32);
  e.FXorBits.assign(static_cast<size_t>(ColorRowBytes(Picture.Width, 32) * Picture.Height), 0);
  e.FAndBits.assign(static_cast<size_t>(MaskRowBytes(Picture.Width) * Picture.Height), 0);
  e.SetChannels();
  e.FAlphaMode = true;
  for (int32_t y = 0; y < Picture.Height; ++y)
    for (int32_t x = 0; x < Picture.Width; ++x) {
      const TRgba c = pixelOf(x, y);
      // Fully transparent pixels are masked, so that a reader that takes
      // the mask (all alpha 0) sees them transparent too.
      e.WriteColorValue(x, y, e.Pack(c));
      e.SetMaskBit(x, y, c.A == 0);
    }
  e.CountAlpha();
  e.FDirEntry.BytesInRes = static_cast<uint32_t>(e.ImageSize());
  return entry;
}

std::unique_ptr<TCursorEntry> TCursorEntry::Blank(TCursorData* Owner, int32_t Side, uint16_t BitCount) {
  CheckSide(Side, Side);
  if (BitCount == 32) return FromPicture(Owner, TPicture(Side, Side), 0, 0);
  if (BitCount != 1 && BitCount != 4 && BitCount != 8)
    throw Exception("A blank entry of " + std::to_string(BitCount) +
                    " bits per pixel cannot be made; 1, 4, 8 or 32 are supported");
  auto entry = std::make_unique<TCursorEntry>(Owner);
  TCursorEntry& e = *entry;
  e.FKind = TKind::Indexed;
  e.FWidth = Side;
  e.FHeight = Side;
  e.FColors = 1 << BitCount;
  InitBitmapRecords(e.FDirEntry, e.FBitmapHeader, Side, Side, BitCount);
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
  e.FAndBits.assign(static_cast<size_t>(MaskRowBytes(Side) * Side), 0xFF);
  e.FDirEntry.BytesInRes = static_cast<uint32_t>(e.ImageSize());
  return entry;
}

}  // namespace tandor
