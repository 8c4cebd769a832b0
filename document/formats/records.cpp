/*
 * Converts the records of icon and cursor files between raw bytes and structs, one field at a time
 * through a reader or writer set over the record's Size. The order of the calls is the layout on
 * disk, so a reader and its writer must list the same fields in the same order and widths. Values
 * pass through unchecked.
 */
#include "document/formats/records.h"

#include "document/byte_io.h"

namespace tandor {

TCursorFileHeader ReadFileHeader(const uint8_t* Bytes) {
  ByteReader r(Bytes, TCursorFileHeader::Size);
  TCursorFileHeader h;
  h.Reserved = r.U16();
  h.ImageType = r.U16();
  h.EntryCount = r.U16();
  return h;
}

// The widths add up to Size: four fields of 1 byte, two of 2 and two of 4 make 16.
TCursorDirEntry ReadDirEntry(const uint8_t* Bytes) {
  ByteReader r(Bytes, TCursorDirEntry::Size);
  TCursorDirEntry e;
  e.Width = r.U8();
  e.Height = r.U8();
  e.ColorCount = r.U8();
  e.Reserved = r.U8();
  e.HotSpotX = r.U16();
  e.HotSpotY = r.U16();
  e.BytesInRes = r.U32();
  e.ImageOffset = r.U32();
  return e;
}

BITMAPINFOHEADER ReadBitmapInfoHeader(const uint8_t* Bytes) {
  ByteReader r(Bytes, BITMAPINFOHEADER::Size);
  BITMAPINFOHEADER h;
  h.biSize = r.U32();
  h.biWidth = r.I32();
  // Signed because a DIB whose rows run top down stores a negative height; read unsigned, -32
  // would become 4294967264.
  h.biHeight = r.I32();
  h.biPlanes = r.U16();
  h.biBitCount = r.U16();
  h.biCompression = r.U32();
  h.biSizeImage = r.U32();
  h.biXPelsPerMeter = r.I32();
  h.biYPelsPerMeter = r.I32();
  h.biClrUsed = r.U32();
  h.biClrImportant = r.U32();
  return h;
}

void WriteFileHeader(const TCursorFileHeader& Header, uint8_t* Bytes) {
  ByteWriter w(Bytes, TCursorFileHeader::Size);
  w.U16(Header.Reserved);
  w.U16(Header.ImageType);
  w.U16(Header.EntryCount);
}

void WriteDirEntry(const TCursorDirEntry& Entry, uint8_t* Bytes) {
  ByteWriter w(Bytes, TCursorDirEntry::Size);
  w.U8(Entry.Width);
  w.U8(Entry.Height);
  w.U8(Entry.ColorCount);
  w.U8(Entry.Reserved);
  w.U16(Entry.HotSpotX);
  w.U16(Entry.HotSpotY);
  w.U32(Entry.BytesInRes);
  w.U32(Entry.ImageOffset);
}

void WriteBitmapInfoHeader(const BITMAPINFOHEADER& Header, uint8_t* Bytes) {
  ByteWriter w(Bytes, BITMAPINFOHEADER::Size);
  w.U32(Header.biSize);
  w.I32(Header.biWidth);
  w.I32(Header.biHeight);
  w.U16(Header.biPlanes);
  w.U16(Header.biBitCount);
  w.U32(Header.biCompression);
  w.U32(Header.biSizeImage);
  w.I32(Header.biXPelsPerMeter);
  w.I32(Header.biYPelsPerMeter);
  w.U32(Header.biClrUsed);
  w.U32(Header.biClrImportant);
}

}  // namespace tandor
