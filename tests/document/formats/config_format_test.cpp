/*
 * Drives the configuration reader in two stages: text to lines, then lines to images. Parsing
 * tests feed bytes to ParseConfig and check either the resulting fields or the wording of the
 * refusal. Loading tests hand lines to LoadConfigImages with a callback that supplies file bytes
 * in memory, so limits and repeated reads can be checked without a disk. One test goes through
 * ReadConfigImages with real files and compares the rendered SVG pixels with a reference image.
 */
#include "document/formats/config_format.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

#include "document/formats/png_codec.h"
#include "document/picture.h"
#include "document/formats/svg_format.h"
#include "tests/fixtures/refusal.h"
#include "tests/fixtures/rsvg_reference.h"
#include "tests/fixtures/svg_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/fixtures/cursor_fixtures.h"

namespace tandor {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& S) { return tandor::fixtures::TextBytes(S); }
std::string Refusal(const std::function<void()>& Work) { return tandor::fixtures::RefusalOf(Work); }

// ---- Parsing --------------------------------------------------------------

TEST(ConfigParseTest, ReadsLinesAsXcursorgenDoes) {
  // The text mixes accepted layouts: spaces without a delay, tabs with a CRLF ending, and a last
  // line with no newline.
  const std::vector<TConfigLine> lines =
      ParseConfig(Text("# a comment\n\n  # indented comment\n32 1 2 a.png\n16\t3\t4\tsub/b.png\t100\r\n"
                       "24 0 0 /abs/c.png 0"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].Nominal, 32u);
  EXPECT_EQ(lines[0].HotX, 1u);
  EXPECT_EQ(lines[0].HotY, 2u);
  EXPECT_EQ(lines[0].File, "a.png");
  EXPECT_EQ(lines[0].DelayMs, DefaultConfigDelayMs);  // xcursorgen's 50 ms when left out
  // Skipped lines still count: two comments and a blank come first, so the first image line is
  // number 4, as a text editor would show it.
  EXPECT_EQ(lines[0].LineNumber, 4u);
  EXPECT_EQ(lines[1].File, "sub/b.png");
  EXPECT_EQ(lines[1].DelayMs, 100u);
  EXPECT_EQ(lines[2].File, "/abs/c.png");
  // An explicit delay of 0 stays 0 and is not replaced by the default, which applies only when the
  // field is absent.
  EXPECT_EQ(lines[2].DelayMs, 0u);
  EXPECT_EQ(lines[2].LineNumber, 6u);
}

struct BadConfig {
  std::string Name;
  // Whole configuration text given to the parser, newlines included.
  std::string Text;
  // Part of the expected refusal, matched anywhere in it, so a case may leave out the line prefix.
  std::string Message;
};
std::ostream& operator<<(std::ostream& Out, const BadConfig& Case) { return Out << Case.Name; }
class BadConfigTest : public ::testing::TestWithParam<BadConfig> {};

// If ParseConfig accepted the text there would be no refusal wording to find, so wrongly accepted
// input fails here too.
TEST_P(BadConfigTest, RefusedNamingTheLine) {
  const std::string message = Refusal([&] { ParseConfig(Text(GetParam().Text)); });
  EXPECT_NE(message.find(GetParam().Message), std::string::npos) << message;
}

// The numeric cases separate two refusals. Signs, hex and stray letters are "not a number", while
// plain digits out of range get the limit in the message. 3000000000 would fit 32 unsigned bits
// but passes 2147483647; with eleven digits, 99999999999 is already refused as not a number.
INSTANTIATE_TEST_SUITE_P(
    Table, BadConfigTest,
    ::testing::Values(
        BadConfig{"Empty", "", "names no image"}, BadConfig{"OnlyComments", "# x\n\n", "names no image"},
        BadConfig{"ThreeFields", "16 1 a.png\n", "line 1: has 3 fields"},
        BadConfig{"SixFields", "16 1 1 a.png 5 extra\n", "line 1: has 6 fields"},
        BadConfig{"SizeNotANumber", "# c\nx16 1 1 a.png\n", "line 2: the size \"x16\" is not a number"},
        BadConfig{"SignedSize", "+16 1 1 a.png\n", "the size \"+16\" is not a number"},
        BadConfig{"NegativeHotspot", "16 -1 1 a.png\n", "the hotspot x \"-1\""},
        BadConfig{"HexSize", "0x10 1 1 a.png\n", "the size \"0x10\""},
        BadConfig{"DelayNotANumber", "16 1 1 a.png x\n", "the delay \"x\""},
        BadConfig{"SizeZero", "0 1 1 a.png\n", "the size is 0"},
        BadConfig{"HugeSize", "40000 1 1 a.png\n", "the size 40000 is larger than 32767"},
        BadConfig{"HugeHotspot", "16 1 99999 a.png\n", "the hotspot y 99999 is larger than 32767"},
        BadConfig{"HugeDelay", "16 1 1 a.png 3000000000\n", "the delay 3000000000 is larger than 2147483647"},
        BadConfig{"ElevenDigits", "99999999999 1 1 a.png\n", "the size \"99999999999\" is not a number"}));

TEST(ConfigParseTest, RecognisedByContent) {
  EXPECT_TRUE(LooksLikeConfig(Text("# theme\n\n32 1 1 a.png\n")));
  EXPECT_TRUE(LooksLikeConfig(Text("  16 1 1 a.png")));
  EXPECT_FALSE(LooksLikeConfig(Text("# only a comment\n")));
  EXPECT_FALSE(LooksLikeConfig(Text("[Icon Theme]\nName=x\n")));
  // The zero byte rules this out as text, even though it starts with digits like an image line.
  EXPECT_FALSE(LooksLikeConfig(Bytes{'1', '6', ' ', 0, '\n'}));
}

// ---- Frames ---------------------------------------------------------------

TEST(ConfigLoadTest, FramesTogetherHaveALimitCheckedBeforeDecoding) {
  const Bytes png = EncodePng(TPicture(16, 16));
  const std::vector<TConfigLine> lines(3, TConfigLine{16, 0, 0, "f.png", 50, 1});
  // Four bytes a pixel: 2 * 16 * 16 * 4 = 2048, exactly what two of these frames take.
  const uint64_t twoFrames = 2 * 16 * 16 * 4;
  const auto frame = [&](const std::string&) { return png; };
  // The limit is inclusive: two frames that fill it to the last byte load, and the third line
  // below passes it.
  EXPECT_EQ(LoadConfigImages({lines[0], lines[1]}, frame, twoFrames).size(), 2u);
  const std::string refusal = Refusal([&] { LoadConfigImages(lines, frame, twoFrames); });
  EXPECT_NE(refusal.find("the frames together pass"), std::string::npos) << refusal;
  // A header claiming 65552 pixels a side is refused before any allocation.
  Bytes huge = png;
  // Width is the big-endian number at bytes 16 to 19 and height the one at 20 to 23. Setting the
  // second byte of each turns 00 00 00 10 into 00 01 00 10, which is 65536 + 16.
  huge[17] = huge[21] = 0x01;             // 65552 pixels a side
  constexpr size_t IhdrTypeAndData = 17;  // "IHDR" and its 13 bytes, which the CRC covers
  // The checksum is recomputed over the changed header, so that the refusal comes from the side
  // and not from a CRC mismatch. It starts at byte 12 because the signature takes 8 bytes and the
  // chunk length 4.
  const uLong crc = crc32(0, huge.data() + 12, IhdrTypeAndData);
  // PNG stores the CRC most significant byte first: i = 0 takes bits 24 to 31 into byte 29, and i
  // = 3 takes the low bits into byte 32.
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  const std::string side = Refusal([&] { LoadConfigImages({lines[0]}, [&](const std::string&) { return huge; }); });
  EXPECT_NE(side.find("sides of 1 to 1024"), std::string::npos) << side;
}

TEST(ConfigLoadTest, AnSvgFrameIsRenderedAtItsLinesSize) {
  const testing::TTempDir dir("config-svg");
  const std::string arrow = dir.File("arrow.svg");
  fixtures::WriteFileBytes(arrow, Text(fixtures::ArrowSvg()));
  fixtures::WriteFileBytes(dir.File("c.cfg"), Text("24 5 2 arrow.svg\n48 10 3 arrow.svg 70\n"));
  // The lines name arrow.svg without a directory, so it has to be found beside the configuration
  // whose path is passed here.
  const std::vector<TXcursorImage> images = ReadConfigImages(dir.File("c.cfg"), Text("24 5 2 arrow.svg\n48 10 3 arrow.svg 70\n"));
  ASSERT_EQ(images.size(), 2u);
  for (const TXcursorImage& image : images) {
    ASSERT_EQ(image.Width, image.Nominal);
    ASSERT_EQ(image.Height, image.Nominal);
    // Premultiplied as any Xcursor image: within a level of rsvg-convert's
    // pixels premultiplied the same way.
    const fixtures::TRgbaImage reference = fixtures::RsvgConvert(arrow, static_cast<int>(image.Nominal));
    // One 32-bit word a pixel on our side against four bytes a pixel in the reference. The check
    // also keeps the indexing below inside both buffers.
    ASSERT_EQ(reference.Rgba.size(), image.Pixels.size() * 4);
    int largest = 0;
    for (size_t i = 0; i < image.Pixels.size(); ++i) {
      const uint8_t* r = &reference.Rgba[i * 4];
      const uint32_t want = PremultipliedArgb(TRgba{r[0], r[1], r[2], r[3]});
      // Channels are compared one at a time. As whole words, a difference of one level in the top
      // byte would count as 16777216.
      for (const int shift : {0, 8, 16, 24})
        largest = std::max(largest, std::abs(static_cast<int>((image.Pixels[i] >> shift) & 0xFF) -
                                             static_cast<int>((want >> shift) & 0xFF)));
    }
    EXPECT_LE(largest, 1) << image.Nominal;
  }
  EXPECT_EQ(images[1].HotX, 10u);
  EXPECT_EQ(images[1].DelayMs, 70u);
}

TEST(ConfigLoadTest, AnSvgNamedByManyLinesIsReadOnce) {
  const Bytes svg = Text(fixtures::ArrowSvg());
  std::vector<std::string> read;
  const auto frame = [&](const std::string& File) {
    read.push_back(File);
    return svg;
  };
  const std::vector<TXcursorImage> images = LoadConfigImages(
      {TConfigLine{16, 0, 0, "a.svg", 50, 1}, TConfigLine{24, 0, 0, "a.svg", 50, 2}, TConfigLine{32, 0, 0, "b.svg", 50, 3},
       TConfigLine{48, 0, 0, "a.svg", 50, 4}},
      frame);
  // The callback logs each request, so this pins both the count and the order. The last a.svg
  // comes after b.svg, which shows that more than the latest file is remembered.
  EXPECT_EQ(read, (std::vector<std::string>{"a.svg", "b.svg"}));
  ASSERT_EQ(images.size(), 4u);
  // Sharing the bytes does not share the rendering: the fourth image still has its own line's
  // size.
  EXPECT_EQ(images[3].Width, 48u);
}

TEST(ConfigLoadTest, AnSvgFrameIsBoundedByItsLine) {
  const Bytes svg = Text(fixtures::ArrowSvg());
  const auto frame = [&](const std::string&) { return svg; };
  // The 3 in the expected message comes from the line's own LineNumber field, since this is the
  // only line in the list.
  const std::string large =
      Refusal([&] { LoadConfigImages({TConfigLine{MaxConfigSide + 1, 0, 0, "a.svg", 50, 3}}, frame); });
  EXPECT_EQ(large, "line 3: a.svg: is an SVG image, rendered at the line's size, which is above 1024");
  // The budget counts the line's size before rendering.
  const std::vector<TConfigLine> lines(2, TConfigLine{64, 0, 0, "a.svg", 50, 1});
  // One frame needs 64 * 64 * 4 = 16384 bytes and just fits. Two need 32768, so a single spare
  // byte does not let the second in.
  EXPECT_EQ(LoadConfigImages({lines[0]}, frame, 64 * 64 * 4).size(), 1u);
  EXPECT_NE(Refusal([&] { LoadConfigImages(lines, frame, 64 * 64 * 4 + 1); }).find("the frames together pass"),
            std::string::npos);
  // The g element is left open, so this is recognisable as SVG but is not well-formed XML.
  const Bytes broken = Text("<svg xmlns=\"http://www.w3.org/2000/svg\"><g></svg>");
  const std::string refusal =
      Refusal([&] { LoadConfigImages({lines[0]}, [&](const std::string&) { return broken; }); });
  // Finding the text at position 0 makes this a prefix test, which leaves the parser's own
  // explanation after the colon free to vary.
  EXPECT_EQ(refusal.rfind("line 1: a.svg: is not an SVG image librsvg reads: ", 0), 0u) << refusal;
}

}  // namespace
}  // namespace tandor
