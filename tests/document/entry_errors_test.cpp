// Entries that cannot be read get a clear error naming the entry, before
// anything is allocated for their pixels; records whose width, height or
// byte count disagree with the image they name are read by the image's
// header and written back right; a file of no entries is read without
// reading what lies past its header.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/cursor_data.h"
#include "document/errors.h"
#include "test_support.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using fixtures::BuildCursorFile;
using fixtures::BuildPng;
using fixtures::ByteBuilder;
using fixtures::EntrySpec;
using testing::LoadBytes;

constexpr size_t kFirstImage = 6 + 2 * 16;  // two records
constexpr size_t kSecondRecord = 6 + 16;

void PutU32(std::vector<uint8_t>& File, size_t At, uint32_t V) {
  for (int i = 0; i < 4; ++i) File.at(At + i) = static_cast<uint8_t>(V >> (8 * i));
}

std::vector<uint8_t> PngFile(int Side) {
  EntrySpec s;
  s.Width = s.Height = static_cast<uint8_t>(Side);
  s.BitCount = 32;
  s.Png = BuildPng(Side, Side, [](int X, int) { return 0xFF000000u | static_cast<uint32_t>(X); });
  return BuildCursorFile({EntrySpec{}, s});
}

struct ErrorCase {
  const char* Name;
  std::function<std::vector<uint8_t>()> Make;
  const char* Message;  // what() of the EImageError, or nullptr for EReadError
};

// The second entry of each file is broken; the first one stays loaded.
const ErrorCase kErrors[] = {
    {"PngWithoutItsEnd",
     [] {
       auto f = PngFile(16);
       f.resize(f.size() - 12);  // the IEND chunk
       return f;
     },
     "Entry 2: its PNG stream runs past the end of the file"},
    {"PngChunkLongerThanPngAllows",
     [] {
       auto f = PngFile(16);
       PutU32(f, kFirstImage + 744 + 8, 0x80);  // the IHDR length, big-endian: 2^31
       return f;
     },
     "Entry 2: its PNG stream is damaged (a chunk of 2147483648 bytes)"},
    {"PngOfHugeSides",
     [] {
       auto f = PngFile(16);
       // IHDR width and height, big-endian, at 16 and 20 of the stream; the
       // CRC no longer matches, and the size is refused before that matters.
       const size_t png = kFirstImage + 744;
       for (size_t at : {png + 16, png + 20}) {
         f[at] = 0;
         f[at + 1] = 0;
         f[at + 2] = 0xFF;
         f[at + 3] = 0xFF;
       }
       return f;
     },
     "Entry 2: its PNG"},
    {"PngLargerThan256",
     [] {
       auto f = PngFile(16);
       EntrySpec s;
       s.Width = s.Height = 0;
       s.Png = BuildPng(257, 257, [](int, int) { return 0xFF0000FFu; });
       return BuildCursorFile({EntrySpec{}, s});
     },
     "Entry 2: its PNG image is 257 x 257 pixels; sides of 1 to 256 are supported"},
    {"MoreColoursThanTheBitsHold",
     [] {
       EntrySpec s;
       s.BitCount = 4;
       s.ClrUsed = 17;
       return BuildCursorFile({EntrySpec{}, s});
     },
     "Entry 2: its bitmap names 17 colours; 4 bits per pixel hold at most 16"},
    {"WidthZero",
     [] {
       auto f = BuildCursorFile({EntrySpec{}, EntrySpec{}});
       PutU32(f, kFirstImage + 744 + 4, 0);
       return f;
     },
     "Entry 2: its bitmap header gives a width of 0 and a height of 64; sides of 1 to 256 (the height doubled) are "
     "supported"},
    {"OddHeight",
     [] {
       auto f = BuildCursorFile({EntrySpec{}, EntrySpec{}});
       PutU32(f, kFirstImage + 744 + 8, 63);
       return f;
     },
     "Entry 2: its bitmap header gives a width of 32 and a height of 63; sides of 1 to 256 (the height doubled) are "
     "supported"},
    {"RunLengthCompression",
     [] {
       EntrySpec s;
       s.BitCount = 8;
       s.Compression = 1;
       return BuildCursorFile({EntrySpec{}, s});
     },
     "Entry 2: its bitmap has compression 1, which icons cannot use"},
    {"BitFieldsAt24Bits",
     [] {
       EntrySpec s;
       s.BitCount = 24;
       s.Compression = 3;
       s.BitFields = {0xFF0000, 0xFF00, 0xFF};
       return BuildCursorFile({EntrySpec{}, s});
     },
     "Entry 2: its bitmap has compression 3, which icons cannot use"},
    {"DirectBitmapCutShort",
     [] {
       EntrySpec s;
       s.BitCount = 32;
       auto f = BuildCursorFile({EntrySpec{}, s});
       f.resize(f.size() - 1);
       return f;
     },
     nullptr},
};

class EntryErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(EntryErrors, AreClearAndKeepEarlierEntries) {
  TCursorData data;
  const std::vector<uint8_t> file = GetParam().Make();
  if (GetParam().Message == nullptr) {
    EXPECT_THROW(LoadBytes(data, file), EReadError);
  } else {
    try {
      LoadBytes(data, file);
      FAIL() << "no error";
    } catch (const EImageError& e) {
      EXPECT_NE(std::string(e.what()).find(GetParam().Message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(data.Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, EntryErrors, ::testing::ValuesIn(kErrors),
                         [](const ::testing::TestParamInfo<ErrorCase>& Info) { return std::string(Info.param.Name); });

constexpr size_t kSecondImage = kFirstImage + 744;

// Record bytes are hints: a record whose width, height or byte count
// disagrees with the image opens by the image's header. Its width and
// height bytes are carried as read; its byte count, when the span it gives
// does not hold the image and no more, becomes what is written.
struct HintCase {
  const char* Name;
  std::function<std::vector<uint8_t>()> Make;
  std::function<std::vector<uint8_t>()> Saved;  // nullptr: the file as made
  int32_t Side;                                 // of the second entry's image
};

std::vector<uint8_t> WithRecordSides(std::vector<uint8_t> File, uint8_t Width, uint8_t Height) {
  File[kSecondRecord] = Width;
  File[kSecondRecord + 1] = Height;
  return File;
}

std::vector<uint8_t> TwoBitmaps() { return BuildCursorFile({EntrySpec{}, EntrySpec{}}); }

const HintCase kHints[] = {
    {"PngRunningPastTheEnd",
     [] {
       auto f = PngFile(16);
       PutU32(f, kSecondRecord + 8, static_cast<uint32_t>(f.size()));
       return f;
     },
     [] { return PngFile(16); }, 16},
    {"PngCutShort",
     [] {
       auto f = PngFile(16);
       PutU32(f, kSecondRecord + 8, static_cast<uint32_t>(f.size() - kSecondImage - 20));
       return f;
     },
     [] { return PngFile(16); }, 16},
    {"PngSizeDisagreesWithItsRecord", [] { return WithRecordSides(PngFile(16), 17, 16); }, nullptr, 16},
    {"PngRecordOfZero", [] { return WithRecordSides(PngFile(16), 0, 0); }, nullptr, 16},
    {"PngRecordOf255", [] { return WithRecordSides(PngFile(16), 255, 255); }, nullptr, 16},
    {"BitmapSizeDisagreesWithItsRecord", [] { return WithRecordSides(TwoBitmaps(), 32, 16); }, nullptr, 32},
    {"BitmapRecordOfZero", [] { return WithRecordSides(TwoBitmaps(), 0, 0); }, nullptr, 32},
    {"BitmapRecordOf16", [] { return WithRecordSides(TwoBitmaps(), 16, 16); }, nullptr, 32},
    {"BitmapRecordOf255", [] { return WithRecordSides(TwoBitmaps(), 255, 255); }, nullptr, 32},
    {"BitmapLongerThanItsRecordSays",
     [] {
       auto f = TwoBitmaps();
       PutU32(f, kSecondRecord + 8, 743);
       return f;
     },
     TwoBitmaps, 32},
};

class RecordHints : public ::testing::TestWithParam<HintCase> {};

TEST_P(RecordHints, OpenByTheImageAndAreWrittenRight) {
  const std::vector<uint8_t> file = GetParam().Make();
  TCursorData data;
  LoadBytes(data, file);
  ASSERT_EQ(data.Count(), 2);
  const TCursorEntry& entry = data.GetEntry(1);
  EXPECT_EQ(entry.Width(), GetParam().Side);
  EXPECT_EQ(entry.Height(), GetParam().Side);
  EXPECT_EQ(entry.DirEntry().Width, file[kSecondRecord]);
  EXPECT_EQ(entry.DirEntry().Height, file[kSecondRecord + 1]);
  EXPECT_EQ(entry.Picture().Pixels.size(), static_cast<size_t>(GetParam().Side * GetParam().Side));
  const std::vector<uint8_t> saved = testing::SaveBytes(data);
  EXPECT_EQ(saved, GetParam().Saved ? GetParam().Saved() : file);
  // The saved file reads back the same.
  TCursorData reread;
  LoadBytes(reread, saved);
  EXPECT_EQ(testing::SaveBytes(reread), saved);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordHints, ::testing::ValuesIn(kHints),
                         [](const ::testing::TestParamInfo<HintCase>& Info) { return std::string(Info.param.Name); });

// A huge sparse file whose header says 0 entries: only the header is read.
TEST(Loading, ReadsOnlyWhatTheRecordsName) {
  testing::TTempDir dir;
  const std::string path = dir.File("sparse.cur");
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  const uint8_t header[6] = {0, 0, 2, 0, 0, 0};
  ASSERT_EQ(::write(fd, header, sizeof header), 6);
  const bool sparse = ::ftruncate(fd, int64_t{100} << 30) == 0;
  ::close(fd);
  if (!sparse) GTEST_SKIP() << "no 100 GB sparse file here";
  TCursorData data;
  data.LoadFromFile(path);
  EXPECT_EQ(data.Count(), 0);
}

}  // namespace
}  // namespace tandor
