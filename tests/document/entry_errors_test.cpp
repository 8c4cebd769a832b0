// Entries that cannot be read get a clear error naming the entry, before
// anything is allocated for their pixels; a file of no entries is read
// without reading what lies past its header.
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
    {"PngRunningPastTheEnd",
     [] {
       auto f = PngFile(16);
       PutU32(f, kSecondRecord + 8, static_cast<uint32_t>(f.size()));
       return f;
     },
     "runs past the end of the file"},
    {"PngCutShort",
     [] {
       auto f = PngFile(16);
       const size_t size = f.size() - 744 - kFirstImage;
       PutU32(f, kSecondRecord + 8, static_cast<uint32_t>(size - 20));
       return f;
     },
     "Entry 2: its PNG stream is damaged"},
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
    {"PngSizeDisagreesWithItsRecord",
     [] {
       auto f = PngFile(16);
       f[kSecondRecord] = 17;
       return f;
     },
     "Entry 2: its record says 17 x 16 but its PNG image is 16 x 16"},
    {"BitmapSizeDisagreesWithItsRecord",
     [] {
       auto f = BuildCursorFile({EntrySpec{}, EntrySpec{}});
       f[kSecondRecord + 1] = 16;
       return f;
     },
     "Entry 2: its record says 32 x 16 but its bitmap is 32 x 32"},
    {"BitmapLongerThanItsRecordSays",
     [] {
       auto f = BuildCursorFile({EntrySpec{}, EntrySpec{}});
       PutU32(f, kSecondRecord + 8, 743);
       return f;
     },
     "Entry 2: its bitmap needs 744 bytes but its record gives 743"},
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
