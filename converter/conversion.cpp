/*
 * Converts between the two file layouts by passing the image through shared static buffers: read
 * and check the headers, read the pixels, transform them in place, then write the pieces in file
 * order. BitmapHeader serves both directions, because an icon's image starts with the same info
 * header and palette but no bitmap file header. The buffers and both streams are globals, so one
 * conversion must finish before another starts.
 */
#include "conversion.h"

#include "image_buffers.h"
#include "little_endian.h"
#include "mask_steps.h"
#include "messages.h"

namespace bmpico {

TFileStream InFile;
TFileStream OutFile;

namespace {

constexpr std::size_t BitmapWidthAt = InfoHeaderOffset + InfoHeaderField::biWidth;
constexpr std::size_t BitmapHeightAt = InfoHeaderOffset + InfoHeaderField::biHeight;
constexpr std::size_t BitmapBitCountAt = InfoHeaderOffset + InfoHeaderField::biBitCount;
// The BITMAPINFOHEADER and the palette, as the icon's image holds them.
constexpr std::size_t InfoAndPaletteSize = BitmapHeaderSize - InfoHeaderOffset;

constexpr std::int32_t ImageHeight = 32;
constexpr std::int32_t IconBitmapsHeight = 64;  // colour indices and mask
constexpr std::uint16_t BitCount = 4;

// The BITMAPINFOHEADER in BitmapHeader describes 32 pixels across, Height
// rows and 4 bits per pixel (tested in this order).
bool HasImageFormat(std::int32_t Height) {
  return LoadI32<BitmapWidthAt>(BitmapHeader) == 32 && LoadI32<BitmapHeightAt>(BitmapHeader) == Height &&
         LoadU16<BitmapBitCountAt>(BitmapHeader) == BitCount;
}

void FillIconHeader() {
  TCursorFileHeader Header;
  Header.Reserved = 0;
  Header.ImageType = 1;
  Header.EntryCount = 1;
  TCursorDirEntry Entry;
  Entry.Width = static_cast<std::uint8_t>(ImageSide);
  Entry.Height = static_cast<std::uint8_t>(ImageSide);
  Entry.ColorCount = 16;
  Entry.Reserved = 0;
  Entry.HotSpotX = 0;
  Entry.HotSpotY = 0;
  Entry.BytesInRes = IconImageSize;
  Entry.ImageOffset = IconHeaderSize;
  StoreIconHeader(IconHeader, Header, Entry);
}

// Sets every byte ahead of the info header, which an icon does not supply and which may still hold
// data from an earlier conversion.
void FillBitmapFileHeader() {
  BitmapHeader[BitmapFileField::Signature] = 'B';
  BitmapHeader[BitmapFileField::Signature + 1] = 'M';
  StoreU32<BitmapFileField::FileSize>(BitmapHeader, static_cast<std::uint32_t>(BitmapFileSize));
  StoreU16<BitmapFileField::Reserved1>(BitmapHeader, 0);
  StoreU16<BitmapFileField::Reserved2>(BitmapHeader, 0);
  StoreU32<BitmapFileField::PixelOffset>(BitmapHeader, BitmapHeaderSize);
}

}  // namespace

void Fail(const char* Msg) { throw ERefusedInput(Msg); }

void BitmapToIcon(const std::string& OutName) {
  InFile.ReadExactly(BitmapHeader.data(), BitmapHeader.size());
  if (BitmapHeader[0] != 'B' || BitmapHeader[1] != 'M') Fail(NotWindowsBitmapMessage);
  if (!HasImageFormat(ImageHeight)) Fail(NotBitmap32x32x16Message);
  InFile.ReadExactly(PixelBits.data(), PixelBits.size());

  // The reference index is taken by value before BuildMask runs, which matters because BuildMask
  // clears the very pixel it came from.
  BuildMask(PixelBits, MaskBits, ReferenceColour(PixelBits));

  OutFile.Create(OutName);
  FillIconHeader();
  OutFile.WriteExactly(IconHeader.data(), IconHeader.size());
  // An icon's height counts the colour rows and the mask rows, 32 + 32 = 64. The change must come
  // after the format check, which expects 32, and before the header is written.
  StoreI32<BitmapHeightAt>(BitmapHeader, IconBitmapsHeight);
  OutFile.WriteExactly(BitmapHeader.data() + InfoHeaderOffset, InfoAndPaletteSize);
  OutFile.WriteExactly(PixelBits.data(), PixelBits.size());
  OutFile.WriteExactly(MaskBits.data(), MaskBits.size());
  OutFile.Close();
}

void IconToBitmap(const std::string& OutName) {
  InFile.ReadExactly(IconHeader.data(), IconHeader.size());
  // Reading past the file header's place puts the fields at the offsets HasImageFormat uses for a
  // bitmap too.
  InFile.ReadExactly(BitmapHeader.data() + InfoHeaderOffset, InfoAndPaletteSize);
  // Only an icon of one 32x32 image at 4 bits per pixel is taken; the
  // directory record is not consulted, the image is read from byte 22.
  const TCursorFileHeader FileHeader = LoadCursorFileHeader(IconHeader);
  // Type 2, a cursor, is accepted as well as type 1, an icon; both have the same layout here.
  const bool IsIcon = FileHeader.Reserved == 0 && (FileHeader.ImageType == 1 || FileHeader.ImageType == 2);
  if (!IsIcon || !HasImageFormat(IconBitmapsHeight)) Fail(NotIcon32x32x16Message);
  InFile.ReadExactly(PixelBits.data(), PixelBits.size());
  InFile.ReadExactly(MaskBits.data(), MaskBits.size());

  // A bitmap file has no mask, so masked pixels are marked in the colour indices before the mask
  // is left out.
  PaintMaskedPixels(PixelBits, MaskBits);

  OutFile.Create(OutName);
  FillBitmapFileHeader();
  // Back from 64 to 32, as the mask rows are not written.
  StoreI32<BitmapHeightAt>(BitmapHeader, ImageHeight);
  OutFile.WriteExactly(BitmapHeader.data(), BitmapHeader.size());
  OutFile.WriteExactly(PixelBits.data(), PixelBits.size());
  OutFile.Close();
}

}  // namespace bmpico
