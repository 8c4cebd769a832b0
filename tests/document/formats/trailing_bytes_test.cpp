// What a record's BytesInRes covers past the image its header describes:
// bytes that lie inside the file and hold no other image belong to the
// entry and are written back after it, painted or not; a span running past
// the end of the file or into another image is a wrong hint, and the entry
// is its image alone. Either way every saved record counts exactly the
// bytes written for its entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "document/cursor_data.h"
#include "tests/document/test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using fixtures::BuildCursorFile;
using fixtures::BuildImage;
using fixtures::BuildPng;
using fixtures::ByteBuilder;
using fixtures::EntrySpec;
using testing::LoadBytes;
using testing::SaveBytes;
using testing::U32At;

// Every record's image follows the last one's, starting after the
// directory, and the last one ends where the file ends.
void ExpectEntriesFillTheFile(const std::vector<uint8_t>& File) {
  const size_t count = File.at(4) | File.at(5) << 8;
  size_t next = 6 + 16 * count;
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(U32At(File, 6 + 16 * i + 12), next);
    next += U32At(File, 6 + 16 * i + 8);
  }
  EXPECT_EQ(next, File.size());
}

// A block of the size of a 32 x 32 mask, as some themes keep past each
// bitmap, numbered so that a shift shows.
std::vector<uint8_t> Block(size_t Size, uint8_t Seed) {
  std::vector<uint8_t> bytes(Size);
  for (size_t i = 0; i < Size; ++i) bytes[i] = static_cast<uint8_t>(Seed + 7 * i);
  return bytes;
}

EntrySpec Entry(uint8_t Side, uint16_t BitCount, size_t Trailing = 0) {
  EntrySpec s;
  s.Width = s.Height = Side;
  s.BitCount = BitCount;
  s.Trailing = Block(Trailing, Side);
  return s;
}

EntrySpec PngEntry(uint8_t Side, size_t Trailing) {
  EntrySpec s = Entry(Side, 32, Trailing);
  s.Png = BuildPng(Side, Side, [](int X, int Y) { return 0xFF000000u | static_cast<uint32_t>(X * 9 + Y); });
  return s;
}

struct TrailingCase {
  const char* Name;
  std::vector<EntrySpec> Entries;
};

const TrailingCase kTrailing[] = {
    {"Bmp32OfThreeSizes", {Entry(24, 32, 96), Entry(32, 32, 128), Entry(48, 32, 288)}},
    {"Bmp32BeforeAPlainEntry", {Entry(32, 32, 128), Entry(32, 4)}},
    {"Indexed4", {Entry(32, 4, 128), Entry(16, 8)}},
    {"Indexed1Last", {Entry(16, 8), Entry(32, 1, 3)}},
    {"PngPastItsEnd", {PngEntry(16, 20), Entry(32, 32, 128)}},
};

class TrailingBytes : public ::testing::TestWithParam<TrailingCase> {};

TEST_P(TrailingBytes, AreWrittenBackUnchangedAndAfterPainting) {
  const std::vector<EntrySpec>& specs = GetParam().Entries;
  const std::vector<uint8_t> file = BuildCursorFile(specs);
  TCursorData data;
  LoadBytes(data, file);
  ASSERT_EQ(data.Count(), static_cast<int32_t>(specs.size()));
  EXPECT_EQ(SaveBytes(data), file);

  for (int32_t i = 0; i < data.Count(); ++i) {
    TCursorEntry& entry = data.GetEntry(i);
    EXPECT_EQ(entry.TrailingBytes(), specs[static_cast<size_t>(i)].Trailing);
    EXPECT_TRUE(entry.Paint(0, 0, std::min(entry.Colors() - 1, 9), TPaintMode::Opaque)) << i;
  }
  const std::vector<uint8_t> painted = SaveBytes(data);
  ExpectEntriesFillTheFile(painted);
  TCursorData reread;
  LoadBytes(reread, painted);
  ASSERT_EQ(reread.Count(), data.Count());
  for (int32_t i = 0; i < data.Count(); ++i) {
    EXPECT_EQ(reread.GetEntry(i).TrailingBytes(), specs[static_cast<size_t>(i)].Trailing) << i;
    EXPECT_EQ(reread.GetEntry(i).Picture().Pixels, data.GetEntry(i).Picture().Pixels) << i;
  }
  EXPECT_EQ(SaveBytes(reread), painted);
}

INSTANTIATE_TEST_SUITE_P(Entries, TrailingBytes, ::testing::ValuesIn(kTrailing),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct WrongSpanCase {
  const char* Name;
  std::function<std::vector<uint8_t>()> Make;
  std::function<std::vector<uint8_t>()> Saved;  // what a save without edits writes
};

EntrySpec WithBytesInRes(EntrySpec Spec, int64_t More) {
  Spec.BytesInRes = static_cast<uint32_t>(static_cast<int64_t>(BuildImage(Spec).size()) + More);
  return Spec;
}

// An 8-bit 32 x 32 image whose colour bitmap holds a 4-bit 16 x 16 one,
// which a second record names with More bytes than its image; saved, when
// More is 0.
std::vector<uint8_t> ImageInsideAnother(uint32_t More) {
  std::vector<uint8_t> outer = BuildImage(Entry(32, 8));
  const std::vector<uint8_t> inner = BuildImage(Entry(16, 4));
  const size_t innerAt = 40 + 1024 + 100;  // into the colour bitmap
  std::copy(inner.begin(), inner.end(), outer.begin() + innerAt);
  const auto outerSize = static_cast<uint32_t>(outer.size()), innerSize = static_cast<uint32_t>(inner.size());
  ByteBuilder file;
  file.FileHeader(2).DirEntry(32, 32, 0, 0, outerSize, 38);
  if (More == 0) return file.DirEntry(16, 16, 0, 0, innerSize, 38 + outerSize).Bytes(outer).Bytes(inner).Get();
  return file.DirEntry(16, 16, 0, 0, innerSize + More, static_cast<uint32_t>(38 + innerAt)).Bytes(outer).Get();
}

const WrongSpanCase kWrongSpans[] = {
    {"Bmp32PastTheEndOfTheFile",
     [] {
       return BuildCursorFile({Entry(16, 4), WithBytesInRes(Entry(32, 32), 128)});
     },
     [] {
       return BuildCursorFile({Entry(16, 4), Entry(32, 32)});
     }},
    {"IndexedPastTheEndOfTheFile", [] { return BuildCursorFile({WithBytesInRes(Entry(32, 8), 1)}); },
     [] { return BuildCursorFile({Entry(32, 8)}); }},
    {"IntoTheNextImage",
     [] {
       return BuildCursorFile({WithBytesInRes(Entry(32, 32), 100), Entry(32, 4)});
     },
     [] {
       return BuildCursorFile({Entry(32, 32), Entry(32, 4)});
     }},
    {"OverTheWholeNextImage",
     [] {
       return BuildCursorFile({WithBytesInRes(Entry(32, 4), 744), Entry(32, 4)});
     },
     [] {
       return BuildCursorFile({Entry(32, 4), Entry(32, 4)});
     }},
    {"PngIntoTheNextImage",
     [] {
       return BuildCursorFile({WithBytesInRes(PngEntry(16, 0), 40), Entry(32, 1)});
     },
     [] {
       return BuildCursorFile({PngEntry(16, 0), Entry(32, 1)});
     }},
    // Two records naming one image, with bytes after it that both spans
    // cover: each span holds the other's image.
    {"SharedByTwoRecords",
     [] {
       const std::vector<uint8_t> image = BuildImage(Entry(32, 4));
       const auto span = static_cast<uint32_t>(image.size() + 16);
       return ByteBuilder()
           .FileHeader(2)
           .DirEntry(32, 32, 1, 1, span, 38, 16)
           .DirEntry(32, 32, 2, 2, span, 38, 16)
           .Bytes(image)
           .Bytes(Block(16, 0))
           .Get();
     },
     [] {
       EntrySpec first = Entry(32, 4), second = Entry(32, 4);
       first.HotSpotX = first.HotSpotY = 1;
       second.HotSpotX = second.HotSpotY = 2;
       return BuildCursorFile({first, second});
     }},
    // The second image lies inside the first one's colour bitmap (as its
    // pixel values), and so does the span of its record.
    {"InsideAnotherImage", [] { return ImageInsideAnother(50); }, [] { return ImageInsideAnother(0); }},
};

class WrongSpans : public ::testing::TestWithParam<WrongSpanCase> {};

TEST_P(WrongSpans, LeaveTheEntryItsImageAndAreCountedRightOnSave) {
  TCursorData data;
  LoadBytes(data, GetParam().Make());
  const std::vector<uint8_t> expected = GetParam().Saved();
  const std::vector<uint8_t> saved = SaveBytes(data);
  EXPECT_EQ(saved, expected);
  ExpectEntriesFillTheFile(saved);
  for (int32_t i = 0; i < data.Count(); ++i) EXPECT_TRUE(data.GetEntry(i).TrailingBytes().empty()) << i;
}

INSTANTIATE_TEST_SUITE_P(Spans, WrongSpans, ::testing::ValuesIn(kWrongSpans),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor
