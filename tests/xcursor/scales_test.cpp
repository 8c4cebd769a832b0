// --build's sizes: -s chooses the X sizes, --scales adds each size times
// each scale (rounded half up) to X and to Windows' art and canvas; every
// image's nominal size is its pixel size.
#include <gtest/gtest.h>

#include "base/streams.h"
#include "document/formats/format_table.h"
#include "tests/xcursor/build_theme.h"
#include "tests/xcursor/x_images.h"
#include "xcursor/cli.h"

namespace tandor::xcur {
namespace {

using testing::BuildTest;
using testing::Xcurconv;

std::vector<int32_t> XSizesOf(const std::string& Path) {
  std::vector<int32_t> sizes;
  for (const testing::TXImage& image : testing::LoadXImages(Path)) {
    EXPECT_EQ(image.Size, image.Width) << Path;
    EXPECT_EQ(image.Size, image.Height) << Path;
    sizes.push_back(static_cast<int32_t>(image.Size));
  }
  return sizes;
}

TEST_F(BuildTest, ScalesAddTheScaledSizes) {
  const testing::TRun run = Build({"-s", "24", "--scales", "1,1.5,1.25"});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  // 24 at 1.25 is 30, at 1.5 is 36.
  EXPECT_EQ(XSizesOf(Out + "/Fixture/cursors/left_ptr"), (std::vector<int32_t>{24, 30, 36}));
  // Windows: 22:32 and 48:48, each art and canvas scaled (22 at 1.25 is
  // 27.5, rounded up to 28).
  TFileStream file(Out + "/Fixture-Windows/Arrow.cur", TFileStream::Mode::OpenRead);
  TNotes notes;
  const TCursor cursor = ReadCursor(file, "Arrow.cur", FormatOf(TFileKind::Ani)->Holds, notes);
  std::vector<int32_t> canvases;
  for (const TSizedImage& image : cursor.Frames[0].Images) {
    EXPECT_EQ(image.Picture.Width, image.Nominal);
    canvases.push_back(image.Picture.Width);
  }
  EXPECT_EQ(canvases, (std::vector<int32_t>{32, 40, 48, 60, 72}));
}

// Without -s, the file's x11_sizes; a Windows size whose canvas passes 256
// is left out with a note.
TEST_F(BuildTest, ScaledWindowsSizesStopAt256) {
  const testing::TRun run = Build({"--scales", "6"});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  EXPECT_EQ(XSizesOf(Out + "/Fixture/cursors/left_ptr"), (std::vector<int32_t>{24, 32, 144, 192}));
  EXPECT_NE(run.Err.find("the Windows size 288:288 is left out"), std::string::npos) << run.Err;
}

TEST(ScalesUsage, BadListsAreUsageErrors) {
  for (const char* list : {"0", "8.5", "1.2345", "a", "1,,2", "-1", "1.", ".5"}) {
    const testing::TRun run = Xcurconv({"--build", "a.build.toml", "--scales", list, "-o", "out"});
    EXPECT_EQ(run.ExitStatus, UsageStatus) << list;
    EXPECT_NE(run.Err.find("--scales"), std::string::npos) << list << ": " << run.Err;
  }
}

}  // namespace
}  // namespace tandor::xcur
