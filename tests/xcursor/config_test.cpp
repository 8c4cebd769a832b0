// xcursorgen configurations: reading (good lines, comments, relative
// paths, bad numbers, missing and absurd frames), building them as Xcursor
// and Windows files, and --to png, checked against xcursorgen itself on the
// same inputs through libXcursor.
#include "document/formats/config_format.h"

#include "xcursor/targets.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <tuple>

#include "document/formats/png_codec.h"
#include "tests/fixtures/refusal.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/png_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/cli.h"
#include "tests/xcursor/xcurconv_run.h"

// After gtest: X.h defines None, a name gtest uses.
#include <X11/Xcursor/Xcursor.h>

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using tandor::fixtures::ReadFileBytes;
using tandor::fixtures::WriteFileBytes;

Bytes Text(const std::string& S) { return tandor::fixtures::TextBytes(S); }
std::string Refusal(const std::function<void()>& Work) { return tandor::fixtures::RefusalOf(Work); }

// ---- Frames ---------------------------------------------------------------

class ConfigFilesTest : public ::testing::Test {
protected:
  // Holds the configs, their PNG frames and the outputs of one test, and is new for each test.
  tandor::testing::TTempDir Dir{"xcurconv-config"};
  std::string Path(const std::string& Name) const { return Dir.File(Name); }
  // Writes a square picture that Side and Seed fix completely, so a test can compute the expected
  // pixels again without reading the PNG back.
  void Png(const std::string& Name, int32_t Side, int Seed) const {
    WriteFileBytes(Path(Name), EncodePng(fixtures::TestPicture(Side, Seed)));
  }
  void Config(const std::string& Name, const std::string& Text) const {
    WriteFileBytes(Path(Name), Bytes(Text.begin(), Text.end()));
  }
  // The path goes along with the text because frame names in a config are resolved against the
  // config's folder.
  std::vector<TXcursorImage> Read(const std::string& Name) const {
    return ReadConfigImages(Path(Name), ConfigTextOf(Path(Name)));
  }
};

TEST_F(ConfigFilesTest, FramesComeFromTheConfigsFolder) {
  ::mkdir(Path("sub").c_str(), 0755);
  ::mkdir(Path("sub/frames").c_str(), 0755);
  Png("sub/frames/a.png", 24, 1);
  Png("abs.png", 16, 2);
  // A line is nominal size, hotspot x, hotspot y, file and an optional delay in milliseconds. The
  // first frame is named relative to sub, the second by its absolute path, and both must be found
  // although the test runs in another folder.
  Config("sub/c.cfg", "24 3 4 frames/a.png 70\n16 16 16 " + Path("abs.png") + "\n");
  const std::vector<TXcursorImage> images = Read("sub/c.cfg");
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].Width, 24u);
  EXPECT_EQ(images[0].DelayMs, 70u);
  // The PNG holds plain colour and alpha, while Xcursor pixels are premultiplied, so the expected
  // value is converted the same way.
  EXPECT_EQ(images[0].Pixels[5], PremultipliedArgb(fixtures::TestPicture(24, 1).Pixels[5]));
  EXPECT_EQ(images[1].HotX, 16u);  // just past the last column, as libXcursor allows
}

TEST_F(ConfigFilesTest, BadFramesAreRefusedNamingLineAndFile) {
  Png("a.png", 16, 1);
  // One pixel over the limit in width alone, which shows that each side is checked and not just
  // the area.
  WriteFileBytes(Path("big.png"), EncodePng(TPicture(MaxConfigSide + 1, 1)));
  WriteFileBytes(Path("text.png"), Text("not a png"));
  // 144 bytes whose tEXt chunk claims 1.9 GB: refused before libpng allocates it.
  WriteFileBytes(Path("claims.png"), tandor::fixtures::PngClaimingMissingText(0x74000025, 144));
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"16 1 1 missing.png\n", "line 1: missing.png: cannot be read"},
      {"16 1 1 a.png\n16 1 1 text.png\n", "line 2: text.png: is neither a PNG nor an SVG image"},
      {"16 1 1 big.png\n", "line 1: big.png: its PNG image is 1025 x 1 pixels"},
      {"16 1 1 claims.png\n", "line 1: claims.png: its PNG stream runs past the end"},
      {"16 17 1 a.png\n", "line 1: a.png: the hotspot 17,1 lies outside the image of 16 x 16 pixels"},
  };
  for (const auto& [text, message] : cases) {
    // Each case overwrites the same c.cfg, so the cases cannot influence each other.
    Config("c.cfg", text);
    const std::string refusal = Refusal([&] { Read("c.cfg"); });
    EXPECT_NE(refusal.find(message), std::string::npos) << text << " gave: " << refusal;
  }
}

// Exported names end up in file names and in config lines, where blanks separate the fields.
// Folders are cut at either kind of slash, the extension is dropped in any case, and blanks,
// control characters and DEL become underscores. So "a b\tc\x01.ico" loses .ico and turns into
// "a_b_c_". A leading dot also becomes an underscore and does not count as the start of an
// extension: ".cur" gives "_cur", not an empty name.
TEST(ConfigNameTest, ExportNamesAreSanitised) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"dir/arrow.cur", "arrow"},
      {"Busy.ANI", "Busy"},
      {"left_ptr", "left_ptr"},
      {".hidden.cur", "_hidden"},
      {"a b\tc\x01.ico", "a_b_c_"},
      {"back\\slash.cur", "slash"},
      {"dir/.cur", "_cur"},
      {"..", "_."},
      {"x\x7f", "x_"},
  };
  for (const auto& [input, name] : cases) EXPECT_EQ(ExportName(input), name) << input;
  // An overlong name is cut to the limit, not refused.
  EXPECT_EQ(ExportName(std::string(300, 'n') + ".cur").size(), MaxExportNameBytes);
}

// ---- Against xcursorgen ----------------------------------------------------

struct ImagesDestroyer {
  // Lets unique_ptr free what libXcursor allocated, also when an ASSERT leaves the test early.
  void operator()(XcursorImages* Images) const { XcursorImagesDestroy(Images); }
};
using LoadedImages = std::unique_ptr<XcursorImages, ImagesDestroyer>;

using testing::TRun;
using testing::Xcurconv;

// Asks the shell whether the program is on the PATH. Status 0 means found; the tests that need it
// are skipped otherwise.
bool HaveXcursorgen() { return std::system("command -v xcursorgen >/dev/null 2>&1") == 0; }

// xcursorgen reads frames from the current folder: it runs in Folder.
void Xcursorgen(const std::string& Folder, const std::string& Config, const std::string& Output) {
  // The single quotes keep paths with blanks whole, so no argument may itself contain a single
  // quote.
  const std::string command = "cd '" + Folder + "' && xcursorgen '" + Config + "' '" + Output + "'";
  // ASSERT_EQ can be used only in a function that returns void. It leaves this helper alone, and
  // the calling test carries on.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// Every image equal through libXcursor: nominal size, size, hotspot, delay
// and pixels, in order.
void ExpectSameCursor(const std::string& A, const std::string& B) {
  // libXcursor is the judge here, not the project's own reader, so an error shared by writer and
  // reader cannot hide.
  LoadedImages a(XcursorFilenameLoadAllImages(A.c_str()));
  LoadedImages b(XcursorFilenameLoadAllImages(B.c_str()));
  ASSERT_TRUE(a && b) << A << " or " << B << " cannot be read by libXcursor";
  // Fatal, because the loop below indexes both files with one counter.
  ASSERT_EQ(a->nimage, b->nimage);
  for (int i = 0; i < a->nimage; ++i) {
    const XcursorImage& x = *a->images[i];
    const XcursorImage& y = *b->images[i];
    EXPECT_EQ(x.size, y.size) << i;
    EXPECT_EQ(x.width, y.width) << i;
    EXPECT_EQ(x.height, y.height) << i;
    EXPECT_EQ(x.xhot, y.xhot) << i;
    EXPECT_EQ(x.yhot, y.yhot) << i;
    EXPECT_EQ(x.delay, y.delay) << i;
    // The pixels are compared only for equal dimensions, since memcmp would otherwise run past the
    // smaller buffer. Each pixel takes 4 bytes, and size_t keeps the product from wrapping in 32
    // bits.
    if (x.width == y.width && x.height == y.height)
      EXPECT_EQ(0, std::memcmp(x.pixels, y.pixels, size_t{x.width} * x.height * 4)) << i;
  }
}

class XcursorgenTest : public ConfigFilesTest {
protected:
  // A skip in SetUp also keeps the test body from running. The delays of 100, 200 and 300 ms are
  // 6, 12 and 18 jiffies of 1/60 s, so they survive the trip through an .ani unrounded.
  void SetUp() override {
    if (!HaveXcursorgen()) GTEST_SKIP() << "xcursorgen (x11-apps) is not installed";
    // Two sizes of three frames each, out of size order, delays that are
    // whole jiffies and the same for both sizes (an .ani has one delay a
    // step).
    const std::vector<std::tuple<int32_t, int32_t, uint32_t>> frames = {{32, 32, 100}, {24, 24, 100}, {32, 32, 200},
                                                                        {24, 24, 200}, {32, 32, 300}, {24, 24, 300}};
    std::string config;
    for (size_t i = 0; i < frames.size(); ++i) {
      const auto [nominal, side, delay] = frames[i];
      const std::string name = "f" + std::to_string(i) + ".png";
      // The frame's index is its seed, so all six pictures differ and a swapped or repeated frame
      // shows up in the pixels.
      Png(name, side, static_cast<int>(i));
      config += std::to_string(nominal) + ' ' + std::to_string(fixtures::TestHotX(side)) + ' ' +
                std::to_string(fixtures::TestHotY(side)) + ' ' + name + ' ' + std::to_string(delay) + '\n';
    }
    Config("anim.cfg", config);
    Png("still.png", 48, 9);
    // The hotspot row 48 lies just past the last row, which Xcursor allows. The trip through a
    // .cur is expected to bring it back to 47.
    Config("still.cfg", "48 47 48 still.png\n");
  }
};

TEST_F(XcursorgenTest, ToXWritesWhatXcursorgenWrites) {
  for (const std::string name : {"anim", "still"}) {
    ASSERT_EQ(Xcurconv({Path(name + ".cfg")}).ExitStatus, SuccessStatus);
    Xcursorgen(Dir.Path(), name + ".cfg", name + ".peer");
    ExpectSameCursor(Path(name), Path(name + ".peer"));
    // Stricter than the check before it, as the bytes also cover the file header and table of
    // contents. The check by image comes first because its failure names the field that differs.
    EXPECT_EQ(ReadFileBytes(Path(name)), ReadFileBytes(Path(name + ".peer"))) << name;
  }
}

using tandor::fixtures::TPngColor;
using tandor::fixtures::TPngSpec;

// PNG sources of other colour types and depths, built by each program from
// one configuration.
class XcursorgenSourcesTest : public ConfigFilesTest {
protected:
  void SetUp() override {
    if (!HaveXcursorgen()) GTEST_SKIP() << "xcursorgen (x11-apps) is not installed";
  }
  // Writes Spec as NAME.png and NAME.cfg; the output of each program.
  std::pair<std::string, std::string> BuildBoth(const std::string& Name, const TPngSpec& Spec) {
    WriteFileBytes(Path(Name + ".png"), tandor::fixtures::BuildPngOf(Spec));
    Config(Name + ".cfg", std::to_string(Spec.Width) + " 1 2 " + Name + ".png\n");
    // EXPECT and not ASSERT, because this function returns a value.
    EXPECT_EQ(Xcurconv({Path(Name + ".cfg")}).ExitStatus, SuccessStatus);
    Xcursorgen(Dir.Path(), Name + ".cfg", Name + ".peer");
    return {Path(Name), Path(Name + ".peer")};
  }
};

TPngSpec Source(TPngColor Color, int Bits) {
  TPngSpec spec;
  spec.Width = spec.Height = 24;
  spec.Color = Color;
  spec.BitDepth = Bits;
  // Bits is captured by value, since the lambda outlives this call. The sum is taken modulo 2^Bits
  // to fill the sample range: at X 1, Y 0, C 0 it is 2731, which gives 11 for 4 bits and 171 for
  // 8. Unsigned arithmetic keeps any wrap well defined.
  spec.Sample = [Bits](int X, int Y, int C) {
    return (static_cast<uint32_t>(X) * 2731u + static_cast<uint32_t>(Y) * 977u + static_cast<uint32_t>(C) * 40503u) %
           (1u << Bits);
  };
  if (Color == TPngColor::Palette) {
    // Three bytes for each of the 2^Bits entries, 768 for 8 bits. The cast wraps at 256, so i = 7
    // gives 264 and is stored as 8.
    for (int i = 0; i < (1 << Bits) * 3; ++i) spec.Palette.push_back(static_cast<uint8_t>(i * 37 + 5));
    // Alpha for the first 30 entries, from 0 to 232 in steps of 8. PNG treats palette entries
    // beyond the end of this table as opaque, so both paths are covered.
    for (int i = 0; i < 30; ++i) spec.Transparency.push_back(static_cast<uint8_t>(i * 8));
  }
  return spec;
}

// The two programs must agree to the byte on grey, colour, alpha and palette sources of up to 8
// bits, and also on an interlaced image and one that carries a gamma chunk.
TEST_F(XcursorgenSourcesTest, EightBitSourcesOfEveryKindGiveXcursorgensBytes) {
  TPngSpec withGamma = Source(TPngColor::Rgba, 8);
  withGamma.BeforeImage.push_back(tandor::fixtures::PngChunk("gAMA", {0x00, 0x01, 0x86, 0xA0}));  // gamma 1.0
  TPngSpec interlaced = Source(TPngColor::Rgba, 8);
  interlaced.Interlaced = true;
  const std::vector<std::pair<std::string, TPngSpec>> sources = {
      {"gray4", Source(TPngColor::Gray, 4)},
      {"gray8", Source(TPngColor::Gray, 8)},
      {"grayalpha8", Source(TPngColor::GrayAlpha, 8)},
      {"rgb8", Source(TPngColor::Rgb, 8)},
      {"palette8", Source(TPngColor::Palette, 8)},
      {"gamma", withGamma},
      {"interlaced", interlaced},
  };
  for (const auto& [name, spec] : sources) {
    const auto [ours, peer] = BuildBoth(name, spec);
    EXPECT_EQ(ReadFileBytes(ours), ReadFileBytes(peer)) << name;
  }
}

// xcursorgen 1.0.7 cuts 16-bit samples to their high byte
// (png_set_strip_16); xcurconv rounds them to the nearest 8-bit value.
TEST_F(XcursorgenSourcesTest, SixteenBitSourcesAreRoundedWhereXcursorgenTruncates) {
  const TPngSpec spec = Source(TPngColor::Rgba, 16);
  const auto [ours, peer] = BuildBoth("deep", spec);
  LoadedImages a(XcursorFilenameLoadAllImages(ours.c_str()));
  LoadedImages b(XcursorFilenameLoadAllImages(peer.c_str()));
  ASSERT_TRUE(a && b && a->nimage == 1 && b->nimage == 1);
  // Counts over the whole picture instead of a check at each pixel, so a wrong rule gives one
  // failure and not hundreds.
  size_t rounded = 0, truncated = 0, differ = 0;
  for (int y = 0; y < spec.Height; ++y)
    for (int x = 0; x < spec.Width; ++x) {
      // Scales 16 bits to 8 by the nearest value. For v = 128 the sum is 65535 and gives 0; for v
      // = 129 it is 65790 and gives 1, while the plain shift still gives 0. The largest v, 65535,
      // gives 255, and the sum stays within 32 bits.
      const auto channel = [&](int C, bool Round) {
        const uint32_t v = spec.Sample(x, y, C);
        return static_cast<uint8_t>(Round ? (v * 255 + 32895) >> 16 : v >> 8);
      };
      const auto pixel = [&](bool Round) {
        // The channels are reduced to 8 bits first and premultiplied afterwards; the other order
        // could give different low bits.
        return PremultipliedArgb(TRgba{channel(0, Round), channel(1, Round), channel(2, Round), channel(3, Round)});
      };
      const size_t i = static_cast<size_t>(y) * spec.Width + x;
      rounded += a->images[0]->pixels[i] == pixel(true);
      truncated += b->images[0]->pixels[i] == pixel(false);
      differ += a->images[0]->pixels[i] != b->images[0]->pixels[i];
    }
  const size_t pixels = static_cast<size_t>(spec.Width) * spec.Height;
  EXPECT_EQ(rounded, pixels);
  EXPECT_EQ(truncated, pixels);
  // Without this the test would also pass on a picture where rounding and cutting happen to agree.
  EXPECT_GT(differ, 0u);
}

TEST_F(XcursorgenTest, WindowsThenPngThenXcursorgenGivesTheSameCursor) {
  ASSERT_EQ(Xcurconv({"--to", "windows", Path("anim.cfg"), Path("still.cfg")}).ExitStatus, SuccessStatus);
  ASSERT_EQ(Dir.List().size(), 11u);  // 7 PNG, 2 configs, anim.ani, still.cur
  // The folder out does not exist yet, so the export has to create it.
  const TRun png = Xcurconv({"--to", "png", Path("anim.ani"), Path("still.cur"), "-o", Path("out")});
  ASSERT_EQ(png.ExitStatus, SuccessStatus) << png.Err;
  // A frame is named after the cursor, its size and its number within that size, counted from 1.
  // Each cursor also gets a config of its own, which xcursorgen can read from inside that folder.
  EXPECT_EQ(Dir.List("out"),
            (std::vector<std::string>{"anim-24-1.png", "anim-24-2.png", "anim-24-3.png", "anim-32-1.png",
                                      "anim-32-2.png", "anim-32-3.png", "anim.cfg", "still-48-1.png", "still.cfg"}));
  // Builds the reference straight from the first config, without the detour through Windows and
  // PNG files.
  ASSERT_EQ(Xcurconv({Path("anim.cfg")}).ExitStatus, SuccessStatus);
  Xcursorgen(Path("out"), "anim.cfg", "anim");
  // The .ani keeps every frame and delay; Xcursor images come by size.
  LoadedImages rebuilt(XcursorFilenameLoadAllImages(Path("out/anim").c_str()));
  LoadedImages original(XcursorFilenameLoadAllImages(Path("anim").c_str()));
  ASSERT_TRUE(rebuilt && original);
  ASSERT_EQ(rebuilt->nimage, 6);
  const int bySize[6] = {1, 3, 5, 0, 2, 4};  // the rebuilt 24s, then 32s, from the original's order
  for (int i = 0; i < 6; ++i) {
    const XcursorImage& x = *rebuilt->images[i];
    const XcursorImage& y = *original->images[bySize[i]];
    EXPECT_EQ(x.size, y.size);
    EXPECT_EQ(x.xhot, y.xhot);
    EXPECT_EQ(x.yhot, y.yhot);
    EXPECT_EQ(x.delay, y.delay);
    // Fatal, since the comparison below takes its length from x alone.
    ASSERT_EQ(x.width, y.width);
    EXPECT_EQ(0, std::memcmp(x.pixels, y.pixels, size_t{x.width} * x.height * 4)) << i;
  }
  // A still cursor: hotspot moved inside (47, 47), delay 0 as xcurconv writes still cursors.
  Xcursorgen(Path("out"), "still.cfg", "still");
  LoadedImages still(XcursorFilenameLoadAllImages(Path("out/still").c_str()));
  ASSERT_TRUE(still && still->nimage == 1);
  EXPECT_EQ(still->images[0]->yhot, 47u);
  EXPECT_EQ(still->images[0]->delay, 0u);
}

// The source file has its sizes interleaved, 32, 24, 32 and so on. Equal bytes at the end
// therefore mean that the exported config keeps the order of the images and does not sort them by
// size.
TEST_F(XcursorgenTest, PngOfAnXcursorFileRebuildsIt) {
  Xcursorgen(Dir.Path(), "anim.cfg", "peer");
  // Neither new nor folder exists, so the export must create the parent as well.
  ASSERT_EQ(Xcurconv({"--to", "png", Path("peer"), "-o", Path("new/folder")}).ExitStatus, SuccessStatus);
  Xcursorgen(Path("new/folder"), "peer.cfg", "rebuilt");
  ExpectSameCursor(Path("peer"), Path("new/folder/rebuilt"));
  EXPECT_EQ(ReadFileBytes(Path("peer")), ReadFileBytes(Path("new/folder/rebuilt")));
}

// ---- Command line ----------------------------------------------------------

TEST_F(ConfigFilesTest, SeveralConfigsGoIntoTheFolderOfO) {
  Png("a.png", 16, 1);
  Config("one.cfg", "16 1 1 a.png\n");
  // Two lines of one size make an animation, so this config becomes an .ani, while the single line
  // of one.cfg becomes a .cur.
  Config("two.conf", "16 2 2 a.png 20\n16 3 3 a.png 30\n");
  ::mkdir(Path("out").c_str(), 0755);
  const TRun run = Xcurconv({"--to", "windows", Path("one.cfg"), Path("two.conf"), "-o", Path("out")});
  EXPECT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  EXPECT_EQ(Dir.List("out"), (std::vector<std::string>{"one.cur", "two.ani"}));
  // A folder that does not exist is refused for several inputs.
  EXPECT_EQ(Xcurconv({Path("one.cfg"), Path("two.conf"), "-o", Path("none")}).ExitStatus, UsageStatus);
}

// Each refusal must leave the folder as it was, even where part of the input was good: the first
// line of bad.cfg reads well, yet no output appears for it.
TEST_F(ConfigFilesTest, RefusalsLeaveNothing) {
  Png("a.png", 16, 1);
  Config("noext", "16 1 1 a.png\n");
  Config("bad.cfg", "16 1 1 a.png\n16 1 1 missing.png\n");
  WriteFileBytes(Path("cur.cur"), fixtures::MultiSizeCursor({16}, 0));
  const TRun run = Xcurconv({Path("noext"), Path("bad.cfg"), "--to", "windows", Path("cur.cur")});
  EXPECT_EQ(run.ExitStatus, RefusedStatus);
  EXPECT_NE(run.Err.find("noext: has no extension"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("bad.cfg: line 2: missing.png: cannot be read"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("cur.cur: is already a Windows cursor (--to windows)"), std::string::npos) << run.Err;
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"a.png", "bad.cfg", "cur.cur", "noext"}));
  // The config itself is sound. It was refused above just because no output name could be derived
  // from it, and -o supplies one.
  EXPECT_EQ(Xcurconv({Path("noext"), "-o", Path("named")}).ExitStatus, SuccessStatus);
  // Two inputs of one NAME: the second's files are all left out, none half.
  ::mkdir(Path("d").c_str(), 0755);
  WriteFileBytes(Path("d/cur.cur"), ReadFileBytes(Path("cur.cur")));
  // Both inputs would export cur.cfg and cur-16-1.png. The first keeps them and the second is
  // refused as a whole.
  const TRun png = Xcurconv({"--to", "png", Path("cur.cur"), Path("d/cur.cur"), "-o", Path("o")});
  EXPECT_EQ(png.ExitStatus, RefusedStatus);
  EXPECT_EQ(Dir.List("o"), (std::vector<std::string>{"cur-16-1.png", "cur.cfg"}));
  // A new run without -f meets the files of the previous one and refuses to replace them.
  const TRun again = Xcurconv({"--to", "png", Path("cur.cur"), "-o", Path("o")});
  EXPECT_NE(again.Err.find("exists (-f replaces it)"), std::string::npos) << again.Err;
}

}  // namespace
}  // namespace tandor::xcur
