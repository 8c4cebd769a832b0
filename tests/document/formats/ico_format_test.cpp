// Reading and writing the container: sizes, layout, what is carried
// through, one-entry saves.
#include <gtest/gtest.h>

#include "document/cursor_data.h"
#include "document/errors.h"
#include "document/formats/bmp_image.h"
#include "tests/document/test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using fixtures::BuildCursorFile;
using fixtures::ByteBuilder;
using fixtures::EntrySpec;
using testing::LoadBytes;
using testing::SaveBytes;
using testing::U16At;
using testing::U32At;

struct SizeCase {
  uint16_t BitCount;
  size_t Palette, Indices, Mask, FileSize;
};

class OneEntrySizes : public ::testing::TestWithParam<SizeCase> {};

// Each bit count loads with the array sizes of the size rules and is written
// back byte for byte, as a whole file and as a one-entry file.
TEST_P(OneEntrySizes, LoadsWithRuleSizesAndRoundTrips) {
  const SizeCase c = GetParam();
  EntrySpec spec;
  spec.BitCount = c.BitCount;
  spec.Masked = [](int x, int y) { return (x * y) % 3 == 0; };
  const std::vector<uint8_t> file = BuildCursorFile({spec});
  ASSERT_EQ(file.size(), c.FileSize);

  TCursorData data;
  LoadBytes(data, file);
  ASSERT_EQ(data.Count(), 1);
  const TCursorEntry& e = data.GetEntry(0);
  EXPECT_EQ(e.Colors(), 1 << c.BitCount);
  EXPECT_EQ(TBmpImage::Of(e.Image()).Palette().size(), c.Palette);
  EXPECT_EQ(TBmpImage::Of(e.Image()).XorBits().size(), c.Indices);
  EXPECT_EQ(TBmpImage::Of(e.Image()).AndBits().size(), c.Mask);
  EXPECT_EQ(SaveBytes(data, -1), file);
  EXPECT_EQ(SaveBytes(data, 0), file);
}

INSTANTIATE_TEST_SUITE_P(BitCounts, OneEntrySizes,
                         ::testing::Values(SizeCase{1, 8, 128, 128, 326}, SizeCase{2, 16, 256, 128, 462},
                                           SizeCase{4, 64, 512, 128, 766}, SizeCase{8, 1024, 1024, 128, 2238}),
                         [](const auto& Info) { return "Bits" + std::to_string(Info.param.BitCount); });

TEST(CursorDataLoad, ManyEntriesOfMixedBitCountsRoundTripByteForByte) {
  const std::vector<uint8_t> file = fixtures::BuildCursorFile(7, {1, 2, 4, 8});
  TCursorData data;
  LoadBytes(data, file);
  ASSERT_EQ(data.Count(), 7);
  EXPECT_EQ(U32At(file, 6 + 12), 6u + 16 * 7);  // first image right after the directory
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(data.GetHotSpot(i).X, i);
    EXPECT_EQ(data.GetHotSpot(i).Y, 2 * i);
  }
  EXPECT_EQ(SaveBytes(data), file);
}

// Fields the document does not use travel through unchanged: header
// Reserved and ImageType, ColorCount, record Reserved, every bitmap header
// field, palette reserved bytes. A BytesInRes running past the end of the
// file is the one exception: it becomes the size written.
TEST(CursorDataLoad, CarriesUnusedFieldsThroughUnchanged) {
  EntrySpec spec;
  spec.BitCount = 4;
  spec.ColorCount = 0;  // does not shorten the palette
  spec.Reserved = 0xA5;
  spec.BytesInRes = 12345;  // more than the file holds
  std::vector<uint8_t> file = BuildCursorFile({spec}, 1);
  file[0] = 0x34;  // header Reserved
  file[1] = 0x12;
  // Odd values in every bitmap header field the document does not use.
  const size_t image = 22;
  for (size_t at : {12u, 20u, 24u, 28u, 36u}) file[image + at] ^= 0x5A;

  TCursorData data;
  LoadBytes(data, file);
  const TCursorEntry& e = data.GetEntry(0);
  EXPECT_EQ(e.Colors(), 16);
  EXPECT_EQ(e.DirEntry().BytesInRes, 744u);
  EXPECT_EQ(data.Header().Reserved, 0x1234);
  EXPECT_EQ(data.Header().ImageType, 1);
  ByteBuilder counted;
  counted.Bytes(file).PatchU32(6 + 8, 744);
  EXPECT_EQ(SaveBytes(data), counted.Get());
}

// Bytes 4 to 7 of a record are the hotspot, also in an icon file.
TEST(CursorDataLoad, HotSpotIsRecordBytesFourToSevenUnsigned) {
  std::vector<uint8_t> file = BuildCursorFile({EntrySpec{}}, 1);
  file[6 + 4] = 0xFF;
  file[6 + 5] = 0xFF;
  file[6 + 6] = 0x01;
  file[6 + 7] = 0x00;
  TCursorData data;
  LoadBytes(data, file);
  EXPECT_EQ(data.GetHotSpot(0).X, 65535);
  EXPECT_EQ(data.GetHotSpot(0).Y, 1);
  EXPECT_EQ(SaveBytes(data), file);
}

TEST(CursorDataLoad, EntryCountZeroGivesNoEntriesAndSavesTheHeaderAlone) {
  const std::vector<uint8_t> file = ByteBuilder().FileHeader(0, 2, 7).Get();
  TCursorData data;
  LoadBytes(data, file);
  EXPECT_EQ(data.Count(), 0);
  EXPECT_EQ(SaveBytes(data), file);
}

// Images in reverse order with stray bytes between them are found through
// the offsets; written back they follow the directory in directory order.
TEST(CursorDataLoad, ImagesAnywhereAreRewrittenInDirectoryOrder) {
  EntrySpec a, b;
  a.BitCount = 1;
  a.HotSpotX = 1;
  b.BitCount = 8;
  b.HotSpotX = 2;
  const std::vector<uint8_t> imageA = fixtures::BuildImage(a);
  const std::vector<uint8_t> imageB = fixtures::BuildImage(b);
  const uint32_t offsetB = 38 + 5;
  const uint32_t offsetA = offsetB + static_cast<uint32_t>(imageB.size()) + 3;
  ByteBuilder scrambled;
  scrambled.FileHeader(2)
      .DirEntry(32, 32, 1, 0, 304, offsetA, 2)
      .DirEntry(32, 32, 2, 0, 2216, offsetB, 0)
      .Fill(5, 0xEE)
      .Bytes(imageB)
      .Fill(3, 0xEE)
      .Bytes(imageA)
      .Fill(9, 0xEE);

  TCursorData data;
  LoadBytes(data, scrambled.Get());
  ASSERT_EQ(data.Count(), 2);
  EXPECT_EQ(SaveBytes(data), BuildCursorFile({a, b}));
}

// Two records naming one image become two separate entries.
TEST(CursorDataLoad, TwoRecordsNamingOneImageAreSeparateEntries) {
  const std::vector<uint8_t> image = fixtures::BuildImage(EntrySpec{});
  ByteBuilder file;
  file.FileHeader(2).DirEntry(32, 32, 0, 0, 744, 38).DirEntry(32, 32, 5, 5, 744, 38).Bytes(image);
  TCursorData data;
  LoadBytes(data, file.Get());
  ASSERT_EQ(data.Count(), 2);
  const std::vector<uint8_t> original(image.begin() + 104, image.begin() + 616);
  data.GetEntry(0).SetPixel(0, 0, 9, TPaintMode::Masked);
  EXPECT_NE(TBmpImage::Of(data.GetEntry(0).Image()).XorBits(), original);
  EXPECT_EQ(TBmpImage::Of(data.GetEntry(1).Image()).XorBits(), original);
  EXPECT_EQ(SaveBytes(data).size(), 38u + 2 * 744);
}

// Entries of other sizes are read and written by the size rules, rows
// padded to 4 bytes, a record byte of 0 standing for 256.
TEST(CursorDataLoad, OtherSizesFollowTheSizeRules) {
  struct Case {
    uint8_t W, H;
    uint16_t Bits;
    int64_t Size;
  };
  for (const Case c : {Case{16, 16, 4, 296}, Case{48, 48, 1, 816}, Case{0, 0, 4, 40 + 64 + 128 * 256 + 32 * 256},
                       Case{0, 32, 8, 40 + 1024 + 256 * 32 + 32 * 32}, Case{16, 8, 2, 40 + 16 + 32 + 32},
                       Case{3, 3, 1, 40 + 8 + 12 + 12}, Case{255, 1, 4, 40 + 64 + 128 + 32}}) {
    SCOPED_TRACE(::testing::Message() << int(c.W) << "x" << int(c.H) << "x" << c.Bits);
    EntrySpec spec;
    spec.Width = c.W;
    spec.Height = c.H;
    spec.BitCount = c.Bits;
    const std::vector<uint8_t> file = BuildCursorFile({spec, EntrySpec{}});
    TCursorData data;
    LoadBytes(data, file);
    ASSERT_EQ(data.Count(), 2);
    EXPECT_EQ(data.GetEntry(0).ImageSize(), c.Size);
    EXPECT_EQ(SaveBytes(data), file);
  }
}

// A one-entry save of entry 2 of 4: EntryCount 1, offset 22, the image of
// entry 2; Count stays 4; the next full save restores count and offsets.
TEST(CursorDataSave, OneEntrySaveThenFullSave) {
  const std::vector<uint8_t> file = fixtures::BuildCursorFile(4, {1, 4, 8, 2});
  TCursorData data;
  LoadBytes(data, file);

  const std::vector<uint8_t> one = SaveBytes(data, 2);
  EXPECT_EQ(U16At(one, 4), 1);
  EXPECT_EQ(U32At(one, 6 + 12), 22u);
  EXPECT_EQ(data.Header().EntryCount, 1);
  EXPECT_EQ(data.GetEntry(2).DirEntry().ImageOffset, 22u);
  EXPECT_EQ(data.Count(), 4);
  TCursorData reread;
  LoadBytes(reread, one);
  ASSERT_EQ(reread.Count(), 1);
  EXPECT_EQ(TBmpImage::Of(reread.GetEntry(0).Image()).XorBits(), TBmpImage::Of(data.GetEntry(2).Image()).XorBits());
  EXPECT_EQ(reread.GetHotSpot(0).X, 2);
  EXPECT_EQ(one.size(), 22u + fixtures::ImageSize(32, 32, 8));

  const std::vector<uint8_t> all = SaveBytes(data);
  EXPECT_EQ(U16At(all, 4), 4);
  EXPECT_EQ(U32At(all, 6 + 12), 70u);
  EXPECT_EQ(all, file);
}

TEST(CursorDataSave, FourBitOneEntryFileIsExactly766BytesInOrder) {
  EntrySpec spec;
  spec.Masked = [](int x, int) { return x < 3; };
  TCursorData data;
  LoadBytes(data, BuildCursorFile({spec, EntrySpec{}}));
  const std::vector<uint8_t> one = SaveBytes(data, 0);
  ASSERT_EQ(one.size(), 766u);
  const TCursorEntry& e = data.GetEntry(0);
  EXPECT_TRUE(std::equal(TBmpImage::Of(e.Image()).Palette().begin(), TBmpImage::Of(e.Image()).Palette().end(),
                         one.begin() + 62));
  EXPECT_TRUE(std::equal(TBmpImage::Of(e.Image()).XorBits().begin(), TBmpImage::Of(e.Image()).XorBits().end(),
                         one.begin() + 126));
  EXPECT_TRUE(std::equal(TBmpImage::Of(e.Image()).AndBits().begin(), TBmpImage::Of(e.Image()).AndBits().end(),
                         one.begin() + 638));
}

TEST(CursorDataSave, SetHotSpotIsWritten) {
  TCursorData data;
  LoadBytes(data, BuildCursorFile({EntrySpec{}}));
  data.GetEntry(0).SetHotSpot(7, 300);
  const std::vector<uint8_t> saved = SaveBytes(data);
  EXPECT_EQ(U16At(saved, 6 + 4), 7);
  EXPECT_EQ(U16At(saved, 6 + 6), 300);
}

// A bad index: list error; the header was already written, nothing else;
// the entries are unchanged.
TEST(CursorDataSave, OneEntrySaveWithBadIndexWritesTheHeaderAlone) {
  const std::vector<uint8_t> file = fixtures::BuildCursorFile(2, {4});
  TCursorData data;
  LoadBytes(data, file);
  for (int32_t bad : {2, 1000}) {
    TMemoryStream out;
    EXPECT_THROW(data.SaveToStream(bad, out), EListError);
    EXPECT_EQ(out.Bytes().size(), 6u);
  }
  EXPECT_EQ(SaveBytes(data), file);
}

}  // namespace
}  // namespace tandor
