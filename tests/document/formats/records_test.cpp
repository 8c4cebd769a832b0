// The records are little-endian fields at fixed offsets, whatever the host.
#include <gtest/gtest.h>

#include <cerrno>
#include <numeric>

#include "document/errors.h"
#include "document/formats/records.h"

namespace tandor {
namespace {

std::vector<uint8_t> Counting(size_t Size) {
  std::vector<uint8_t> b(Size);
  std::iota(b.begin(), b.end(), uint8_t{1});
  return b;
}

TEST(Records, FieldsAreLittleEndianAtTheirOffsets) {
  const std::vector<uint8_t> h = Counting(6), d = Counting(16), b = Counting(40);
  const TCursorFileHeader header = ReadFileHeader(h.data());
  EXPECT_EQ(header.Reserved, 0x0201);
  EXPECT_EQ(header.ImageType, 0x0403);
  EXPECT_EQ(header.EntryCount, 0x0605);

  const TCursorDirEntry entry = ReadDirEntry(d.data());
  EXPECT_EQ(entry.Width, 1);
  EXPECT_EQ(entry.Height, 2);
  EXPECT_EQ(entry.ColorCount, 3);
  EXPECT_EQ(entry.Reserved, 4);
  EXPECT_EQ(entry.HotSpotX, 0x0605);
  EXPECT_EQ(entry.HotSpotY, 0x0807);
  EXPECT_EQ(entry.BytesInRes, 0x0C0B0A09u);
  EXPECT_EQ(entry.ImageOffset, 0x100F0E0Du);

  const BITMAPINFOHEADER info = ReadBitmapInfoHeader(b.data());
  EXPECT_EQ(info.biSize, 0x04030201u);
  EXPECT_EQ(info.biWidth, 0x08070605);
  EXPECT_EQ(info.biPlanes, 0x0E0D);
  EXPECT_EQ(info.biBitCount, 0x100F);
  EXPECT_EQ(info.biClrImportant, 0x28272625u);

  std::vector<uint8_t> out(40);
  WriteFileHeader(header, out.data());
  EXPECT_TRUE(std::equal(h.begin(), h.end(), out.begin()));
  WriteDirEntry(entry, out.data());
  EXPECT_TRUE(std::equal(d.begin(), d.end(), out.begin()));
  WriteBitmapInfoHeader(info, out.data());
  EXPECT_EQ(out, b);
}

TEST(Records, ErrorTextsAreExact) {
  EXPECT_STREQ(EFOpenError("a.cur", ENOENT).what(), "Ne peut ouvrir le fichier a.cur");
  EXPECT_STREQ(EFCreateError("b.cur", EACCES).what(), "Ne peut créer le fichier b.cur");
  EXPECT_STREQ(EReadError().what(), "Erreur de lecture du flux");
  EXPECT_STREQ(EWriteError().what(), "Erreur d'écriture dans le flux");
  EXPECT_STREQ(EListError().what(), "Index liste hors bornes");
  EXPECT_STREQ(EBitCountError(3, 64).what(),
               "Entry 3 has 64 bits per pixel; only 1, 2, 4, 8, 16, 24 and 32 are supported");
}

}  // namespace
}  // namespace tandor
