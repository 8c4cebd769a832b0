/*
 * Tests ReadXcursor on files put together in memory. Xcursor() lays the bytes out by hand from
 * ImageSpecs, so the reader is checked independently of WriteXcursor, which has a round trip of
 * its own. For the refusals, BadCases() spoils a field, a table entry or the length of a file, and
 * BadXcursorTest expects EInputRefused with a text naming the reason.
 */
#include "xcursor/xcursor_file.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/fixtures/cursor_fixtures.h"
#include "xcursor/errors.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using fixtures::ByteBuilder;

constexpr uint32_t ImageType = 0xfffd0002;

// The defaults make a valid 2 x 2 image. PixelsStored does not follow Width and Height, so a test
// that enlarges an image must set it too, unless the shortage is the point.
struct ImageSpec {
  uint32_t Width = 2;
  uint32_t Height = 2;
  uint32_t HotX = 1;
  uint32_t HotY = 0;
  uint32_t Nominal = 2;
  uint32_t Delay = 0;
  uint32_t ChunkHeader = 36;
  uint32_t PixelsStored = 4;  // how many pixels the chunk really holds
};

// Header, a table of contents of Toc entries (Positions[i] or, when absent,
// the chunk of image i), then the first Chunks image chunks (default all).
Bytes Xcursor(const std::vector<ImageSpec>& Images, std::optional<uint32_t> Ntoc = {},
              std::vector<uint32_t> Positions = {}, std::optional<size_t> Chunks = {}) {
  const uint32_t toc = Ntoc.value_or(static_cast<uint32_t>(Images.size()));
  ByteBuilder b;
  b.U8('X').U8('c').U8('u').U8('r').U32(16).U32(0x10000).U32(toc);
  // Counted from Images, not from Ntoc, so a false entry count leaves the chunks where they are.
  // Two default images start at 16 + 24 = 40 and 40 + 36 + 16 = 92.
  uint32_t position = 16 + 12 * static_cast<uint32_t>(Images.size());
  for (size_t i = 0; i < Images.size(); ++i) {
    b.U32(ImageType).U32(Images[i].Nominal).U32(i < Positions.size() ? Positions[i] : position);
    position += 36 + 4 * Images[i].PixelsStored;
  }
  // Chunks indexes Images, so it must not exceed their number.
  for (size_t i = 0; i < Chunks.value_or(Images.size()); ++i) {
    const ImageSpec& image = Images[i];
    b.U32(image.ChunkHeader).U32(ImageType).U32(image.Nominal).U32(1).U32(image.Width).U32(image.Height);
    b.U32(image.HotX).U32(image.HotY).U32(image.Delay);
    for (uint32_t p = 0; p < image.PixelsStored; ++p) b.U32(0x80402010u + p);
  }
  return b.Get();
}

TEST(XcursorFile, ReadsImages) {
  ImageSpec second;
  second.Nominal = 3;
  second.Delay = 70;
  const std::vector<TXcursorImage> images = ReadXcursor(Xcursor({ImageSpec{}, second}));
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].Width, 2u);
  EXPECT_EQ(images[0].HotX, 1u);
  EXPECT_EQ(images[1].Nominal, 3u);
  EXPECT_EQ(images[1].DelayMs, 70u);
  EXPECT_EQ(images[1].Pixels, (std::vector<uint32_t>{0x80402010u, 0x80402011u, 0x80402012u, 0x80402013u}));
}

TEST(XcursorFile, WrittenFileReadsBack) {
  TXcursorImage image;
  image.Nominal = 24;
  image.Width = 3;
  image.Height = 2;
  image.HotX = 2;
  image.HotY = 1;
  image.DelayMs = 33;
  // The values 1 and 2 have colour bits under zero alpha and must come back unchanged.
  image.Pixels = {0xFF000000u, 0x80808080u, 0, 1, 2, 0xFFFFFFFFu};
  const std::vector<TXcursorImage> back = ReadXcursor(WriteXcursor({image, image}));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].Pixels, image.Pixels);
  EXPECT_EQ(back[1].HotX, 2u);
  EXPECT_EQ(back[1].DelayMs, 33u);
  EXPECT_EQ(back[1].Nominal, 24u);
}

struct BadCase {
  std::string Name;
  Bytes File;
  std::string Message;
};
// Lets GoogleTest print a failing case by its name.
std::ostream& operator<<(std::ostream& Out, const BadCase& Case) { return Out << Case.Name; }

std::vector<BadCase> BadCases() {
  ImageSpec huge;
  huge.Width = 0x8000;
  ImageSpec zero;
  zero.Height = 0;
  ImageSpec big;  // 30000 x 30000 claimed, 4 pixels stored
  // Both sides are below the refused 32768, so this case gets as far as the check of the pixel
  // bytes.
  big.Width = big.Height = 30000;
  ImageSpec hot;
  hot.HotX = 3;
  ImageSpec header;
  header.ChunkHeader = 40;
  ImageSpec many;  // 100 x 100, named three times
  many.Width = many.Height = 100;
  // Three entries end at 16 + 3 * 12 = 52, where the only chunk written starts; all three
  // positions below name it.
  many.PixelsStored = 10000;
  Bytes tooMany = Xcursor({ImageSpec{}});
  ByteBuilder patched;
  // Offset 12 holds the entry count, here 65537, one above the limit.
  patched.Bytes(tooMany).PatchU32(12, 0x10001);
  return {
      {"Short", Bytes{'X', 'c', 'u', 'r', 16, 0}, "too short"},
      {"HugeWidth", Xcursor({huge}), "is 32768 x 2 pixels"},
      {"ZeroHeight", Xcursor({zero}), "is 2 x 0 pixels"},
      {"PixelsPastEnd", Xcursor({big}), "pixels run past the end"},
      {"TocPastEnd", Xcursor({ImageSpec{}}, 50), "runs past the end"},
      {"TocTooLong", patched.Get(), "at most 65536"},
      {"ImagePastEnd", Xcursor({ImageSpec{}}, {}, {5000}), "lies past the end"},
      {"HotspotOutside", Xcursor({hot}), "hotspot lies outside"},
      {"ChunkHeaderMismatch", Xcursor({header}), "does not match"},
      {"SameImageManyTimes", Xcursor({many, many, many}, {}, {52, 52, 52}, 1), "same image bytes"},
      {"NoImage", Xcursor({}), "no image"},
  };
}

class BadXcursorTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadXcursorTest, RefusedWithReason) {
  try {
    ReadXcursor(GetParam().File);
    FAIL() << "accepted";
  } catch (const EInputRefused& e) {
    // A part of the text is enough, so the wording around it may change.
    EXPECT_NE(std::string(e.what()).find(GetParam().Message), std::string::npos) << e.what();
  }
}

// GoogleTest needs these names unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadXcursorTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& Info) { return Info.param.Name; });

}  // namespace
}  // namespace tandor::xcur
