// Malformed files: every one gives the described state or a clear error,
// never an out-of-bounds access or an absurd allocation.
#include <gtest/gtest.h>

#include <string>

#include "document/cursor_data.h"
#include "document/errors.h"
#include "document/formats/bmp_image.h"
#include "base/streams.h"
#include "tests/document/test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using fixtures::BuildCursorFile;
using fixtures::ByteBuilder;
using fixtures::EntrySpec;
using testing::LoadBytes;
using testing::SaveBytes;

// A three-entry file (1, 4 and 2 bits) and where its parts end: the
// directory, then each image in turn (images follow the directory, so entry
// i needs everything up to its end).
struct TThreeEntryFile {
  std::vector<uint8_t> File = fixtures::BuildCursorFile(3, {1, 4, 2});
  size_t DirectoryEnd = 6 + 3 * 16;
  std::vector<size_t> ImageEnds;
  TThreeEntryFile() {
    size_t end = DirectoryEnd;
    for (uint16_t bits : {1, 4, 2}) ImageEnds.push_back(end += fixtures::ImageSize(32, 32, bits));
  }
};

// Cut a three-entry file at every length: a short read is a read error and
// exactly the entries whose record and image lie whole before the cut stay.
TEST(Truncated, EveryCutKeepsTheEntriesReadWhole) {
  const TThreeEntryFile cut3;
  const std::vector<uint8_t>& file = cut3.File;
  const size_t directoryEnd = cut3.DirectoryEnd;
  const std::vector<size_t>& imageEnds = cut3.ImageEnds;
  ASSERT_EQ(imageEnds.back(), file.size());

  for (size_t cut = 0; cut < file.size(); ++cut) {
    TCursorData data;
    const std::vector<uint8_t> part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
    try {
      LoadBytes(data, part);
      FAIL() << "no error at cut " << cut;
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), "Erreur de lecture du flux");
    }
    int expected = 0;
    if (cut >= directoryEnd)
      while (expected < 3 && imageEnds[static_cast<size_t>(expected)] <= cut) ++expected;
    ASSERT_EQ(data.Count(), expected) << "cut " << cut;
  }
}

// Opened with repairs, the same cuts keep the same entries without an
// error once one entry is whole, with one note naming the first entry
// dropped and where the file ends; before that the error names the entry
// being read and the offsets. An intact file needs no repair and saves
// byte for byte as it was.
TEST(Truncated, RepairingKeepsTheWholeEntriesAndSaysWhichWereDropped) {
  const TThreeEntryFile cut3;
  const std::vector<uint8_t>& file = cut3.File;
  const size_t directoryEnd = cut3.DirectoryEnd;
  const std::vector<size_t>& imageEnds = cut3.ImageEnds;

  for (size_t cut = 0; cut <= file.size(); ++cut) {
    TCursorData data;
    TMemoryStream in(std::vector<uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)));
    TNotes repairs;
    size_t whole = 0;
    if (cut >= directoryEnd)
      while (whole < 3 && imageEnds[whole] <= cut) ++whole;
    if (whole == 0) {
      try {
        data.LoadFromStream(in, repairs);
        FAIL() << "no error at cut " << cut;
      } catch (const EReadError& e) {
        EXPECT_EQ(e.EntryNumber(), cut < 6 ? 0 : 1) << "cut " << cut;
        EXPECT_EQ(e.End(), static_cast<int64_t>(cut));
      }
      continue;
    }
    data.LoadFromStream(in, repairs);
    ASSERT_EQ(data.Count(), static_cast<int>(whole)) << "cut " << cut;
    if (whole == 3) {
      EXPECT_TRUE(repairs.empty());
      EXPECT_EQ(SaveBytes(data, -1), file);
      continue;
    }
    const std::string first = std::to_string(whole + 1);
    const std::string which = whole == 2 ? "entry 3 of 3 is dropped" : "entries " + first + " to 3 of 3 are dropped";
    // An image is read as its first 8 bytes (a PNG signature or not), the
    // rest of the 40-byte header, then the whole image from its start.
    const size_t start = imageEnds[whole - 1];
    const size_t wanted = cut < start + 8 ? 8 : cut < start + 40 ? 32 : fixtures::ImageSize(32, 32, whole == 1 ? 4 : 2);
    const size_t at = cut < start + 8 ? start : cut < start + 40 ? start + 8 : start;
    const std::string place = std::to_string(wanted) + " bytes wanted at byte " + std::to_string(at) +
                              ", past the end at byte " + std::to_string(cut);
    EXPECT_EQ(repairs, TNotes{which + ": the file is cut short (" + place + ")"}) << "cut " << cut;
  }
}

// The document's example: a file ending inside its second image keeps
// entry 0 alone, and that entry is intact.
TEST(Truncated, EndingInsideTheSecondImageKeepsEntryZero) {
  const std::vector<uint8_t> whole = fixtures::BuildCursorFile(2, {8});
  TCursorData reference;
  LoadBytes(reference, whole);
  std::vector<uint8_t> cut(whole.begin(), whole.end() - 100);
  TCursorData data;
  EXPECT_THROW(LoadBytes(data, cut), EReadError);
  ASSERT_EQ(data.Count(), 1);
  EXPECT_EQ(TBmpImage::Of(data.GetEntry(0).Image()).XorBits(), TBmpImage::Of(reference.GetEntry(0).Image()).XorBits());
  EXPECT_EQ(SaveBytes(data, 0), SaveBytes(reference, 0));
}

struct BitCountCase {
  uint16_t Bits;
  const char* Message;
};

class UnsupportedBitCount : public ::testing::TestWithParam<BitCountCase> {};

// The third entry has an unsupported bit count: its own error, counted from
// 1, and the two entries before it stay.
TEST_P(UnsupportedBitCount, StopsWithItsOwnErrorKeepingEarlierEntries) {
  EntrySpec good;
  std::vector<uint8_t> file = BuildCursorFile({good, good, good, good});
  const size_t thirdImage = 6 + 4 * 16 + 2 * 744;
  file[thirdImage + 14] = static_cast<uint8_t>(GetParam().Bits);
  file[thirdImage + 15] = static_cast<uint8_t>(GetParam().Bits >> 8);
  TCursorData data;
  try {
    LoadBytes(data, file);
    FAIL() << "no error";
  } catch (const EBitCountError& e) {
    EXPECT_STREQ(e.what(), GetParam().Message);
  }
  EXPECT_EQ(data.Count(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, UnsupportedBitCount,
    ::testing::Values(BitCountCase{0, "Entry 3 has 0 bits per pixel; only 1, 2, 4, 8, 16, 24 and 32 are supported"},
                      BitCountCase{3, "Entry 3 has 3 bits per pixel; only 1, 2, 4, 8, 16, 24 and 32 are supported"},
                      BitCountCase{64, "Entry 3 has 64 bits per pixel; only 1, 2, 4, 8, 16, 24 and 32 are supported"},
                      BitCountCase{255, "Entry 3 has 255 bits per pixel; only 1, 2, 4, 8, 16, 24 and 32 are supported"},
                      BitCountCase{65535,
                                   "Entry 3 has 65535 bits per pixel; only 1, 2, 4, 8, 16, 24 and 32 are supported"}),
    [](const ::testing::TestParamInfo<BitCountCase>& Info) { return "Bits" + std::to_string(Info.param.Bits); });

// Offsets that point nowhere useful: at or past the end, so that the image
// runs past the end, wrapping when added to the size, and 2^31 or more.
TEST(BadOffsets, AreReadErrorsKeepingEarlierEntries) {
  const std::vector<uint8_t> base = fixtures::BuildCursorFile(2, {4});
  const uint32_t size = static_cast<uint32_t>(base.size());
  for (uint32_t offset : {size, size - 1, size + 1000, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(offset);
    std::vector<uint8_t> file = base;
    ByteBuilder patched;
    patched.Bytes(file).PatchU32(6 + 16 + 12, offset);
    TCursorData data;
    EXPECT_THROW(LoadBytes(data, patched.Get()), EReadError);
    EXPECT_EQ(data.Count(), 1);
  }
}

// A valid bitmap header at the very end: the image runs past the end, a
// read error raised before its arrays are allocated.
TEST(BadOffsets, ImageRunningPastTheEndIsAReadError) {
  for (uint16_t bits : {1, 8}) {
    const std::vector<uint8_t> base = fixtures::BuildCursorFile(2, {bits});
    ByteBuilder file;
    file.Bytes(base).Bytes(std::vector<uint8_t>(base.begin() + 6 + 32, base.begin() + 6 + 32 + 40 + 8));
    file.PatchU32(6 + 16 + 12, static_cast<uint32_t>(base.size()));
    TCursorData data;
    EXPECT_THROW(LoadBytes(data, file.Get()), EReadError);
    EXPECT_EQ(data.Count(), 1);
  }
}

// An image may lie anywhere, even over the header and directory: a 1 x 8
// entry at offset 0 takes its bit count (1) from the record's BytesInRes.
TEST(BadOffsets, ImageOverlappingTheDirectoryIsAnImageError) {
  ByteBuilder file;
  file.FileHeader(1).DirEntry(1, 8, 0, 0, /*BytesInRes*/ 1, /*ImageOffset*/ 0).Fill(28, 0x5A);
  TCursorData data;
  EXPECT_THROW(LoadBytes(data, file.Get()), EImageError);
  EXPECT_EQ(data.Count(), 0);
}

// A count of 65535 over two records: the third "record" is read from the
// first image's bitmap header, whose offset field points past the end.
TEST(Counts, LargeCountWithShortDirectoryIsAReadError) {
  std::vector<uint8_t> file = fixtures::BuildCursorFile(2, {1});
  file[4] = 0xFF;
  file[5] = 0xFF;
  TCursorData data;
  EXPECT_THROW(LoadBytes(data, file), EReadError);
  EXPECT_EQ(data.Count(), 2);
}

// 65535 records naming one large image: the first records load, and loading
// stops with a read error once the entries would far exceed the file,
// instead of allocating gigabytes.
TEST(Counts, ManyRecordsNamingOneImageCannotFillMemory) {
  const uint16_t count = 65535;
  const uint32_t imageOffset = 6 + 16u * count;
  ByteBuilder file;
  file.FileHeader(count);
  for (int i = 0; i < count; ++i) file.DirEntry(255, 255, 0, 0, fixtures::ImageSize(255, 255, 8), imageOffset);
  EntrySpec big;
  big.Width = 255;
  big.Height = 255;
  big.BitCount = 8;
  file.Bytes(fixtures::BuildImage(big));
  TCursorData data;
  EXPECT_THROW(LoadBytes(data, file.Get()), EReadError);
  const int64_t image = fixtures::ImageSize(255, 255, 8);
  const int64_t limit = static_cast<int64_t>(file.Size()) + TCursorData::MaxImageBytesBeyondStream;
  EXPECT_EQ(data.Count(), limit / image);
}

// A lying ColorCount does not shorten the palette; biClrUsed does, when it
// names fewer colours than the bit count holds.
TEST(LyingCounts, PaletteHasBiClrUsedOrTwoToTheBitCountEntries) {
  for (uint8_t colorCount : {0, 2, 255}) {
    for (uint32_t clrUsed : {0u, 2u, 256u}) {
      SCOPED_TRACE(::testing::Message() << int(colorCount) << " " << clrUsed);
      EntrySpec spec;
      spec.BitCount = 8;
      spec.ColorCount = colorCount;
      spec.ClrUsed = clrUsed;
      spec.Index = [](int X, int) { return X % 2; };
      const std::vector<uint8_t> file = BuildCursorFile({spec});
      TCursorData data;
      LoadBytes(data, file);
      EXPECT_EQ(TBmpImage::Of(data.GetEntry(0).Image()).Palette().size(), clrUsed == 2 ? 8u : 1024u);
      EXPECT_EQ(data.GetEntry(0).Colors(), clrUsed == 2 ? 2 : 256);
      EXPECT_EQ(data.GetEntry(0).PixelAt(1, 0), (TRgba{fixtures::PaletteRed(fixtures::FixturePalette(1)),
                                                       fixtures::PaletteGreen(fixtures::FixturePalette(1)),
                                                       fixtures::PaletteBlue(fixtures::FixturePalette(1)), 255}));
      EXPECT_EQ(SaveBytes(data), file);
    }
  }
}

TEST(Header, ShortHeaderLeavesTheDocumentUnchanged) {
  TCursorData data;
  LoadBytes(data, fixtures::BuildCursorFile(1, {4}));
  EXPECT_THROW(LoadBytes(data, {0, 0, 2}), EReadError);
  EXPECT_EQ(data.Count(), 1);
  EXPECT_EQ(data.Header().EntryCount, 1);
}

}  // namespace
}  // namespace tandor
