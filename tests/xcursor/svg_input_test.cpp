// SVG files given to xcurconv directly: the Xcursor file (read back by
// libXcursor) and the .cur it makes, pixels against rsvg-convert, hotspots
// by the rule, the output's name, the options and the refusals; an SVG in
// a configuration line.
#include "xcursor/svg_input.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/streams.h"
#include "document/cursor_recipe.h"
#include "document/formats/format_table.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/refusal.h"
#include "tests/fixtures/rsvg_reference.h"
#include "tests/fixtures/svg_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcurconv_run.h"

// After gtest: X.h defines None, a name gtest uses.
#include <X11/Xcursor/Xcursor.h>

namespace tandor::xcur {
namespace {

using testing::Xcurconv;
using tandor::fixtures::TextBytes;

// Lets a unique_ptr own what libXcursor allocated, so an ASSERT that leaves the test early still
// frees the images.
struct TImagesDeleter {
  void operator()(XcursorImages* Images) const { XcursorImagesDestroy(Images); }
};

// Within a level of rsvg-convert's pixels, premultiplied as Xcursor holds them.
int LargestDifference(const XcursorImage& Image, const fixtures::TRgbaImage& Reference) {
  // 256 is more than two bytes can differ by, so a wrong size fails a bound of 1. Returning here
  // also keeps the loop from reading past the end of a smaller reference.
  if (static_cast<int>(Image.width) != Reference.Width || static_cast<int>(Image.height) != Reference.Height) return 256;
  int largest = 0;
  for (size_t i = 0; i < size_t{Image.width} * Image.height; ++i) {
    const uint8_t* r = &Reference.Rgba[i * 4];
    // The reference holds straight RGBA bytes, while Xcursor pixels have each colour multiplied by
    // alpha. Red 255 at alpha 128, for one, is compared as 128.
    const uint32_t want = PremultipliedArgb(TRgba{r[0], r[1], r[2], r[3]});
    // The shifts pick blue, green, red and alpha in turn. Both bytes become int before the
    // subtraction, since an unsigned difference would wrap round instead of going below zero.
    for (const int shift : {0, 8, 16, 24})
      largest = std::max(largest, std::abs(static_cast<int>((Image.pixels[i] >> shift) & 0xFF) -
                                           static_cast<int>((want >> shift) & 0xFF)));
  }
  return largest;
}

// Gives each test a folder of its own with the arrow SVG in it, so outputs that take their name
// from the input land there and cannot meet those of another test.
class SvgInputTest : public ::testing::Test {
protected:
  // Stays above Arrow, as members are initialised in the order of their declaration and Arrow's
  // path is built from this folder.
  tandor::testing::TTempDir Dir{"xcurconv-svg"};
  std::string Arrow = Dir.File("left_ptr.svg");
  void SetUp() override { fixtures::WriteFileBytes(Arrow, TextBytes(fixtures::ArrowSvg())); }
  // Reads an output back by the kind its bytes show, not by its extension. The kind must have a
  // row in the format table, because the row is used directly. Notes from the reading are dropped.
  TCursor Read(const std::string& Path) const {
    TMemoryStream in(fixtures::ReadFileBytes(Path));
    TNotes notes;
    return ReadCursor(in, Path, FormatOf(DetectKind(in))->Holds, notes);
  }
};

TEST_F(SvgInputTest, BecomesAnXcursorFileAtEachSize) {
  const std::string out = Dir.File("left_ptr");
  const testing::TRun run =
      Xcurconv({Arrow, "--hotspot", "55,17", "--canvas", "256", "-s", "24,32,48", "-o", out});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  const std::unique_ptr<XcursorImages, TImagesDeleter> images(XcursorFilenameLoadAllImages(out.c_str()));
  ASSERT_NE(images, nullptr);
  // One still frame at three sizes gives three images, checked below in the order of the -s list.
  ASSERT_EQ(images->nimage, 3);
  const int sizes[] = {24, 32, 48};
  for (int i = 0; i < 3; ++i) {
    const XcursorImage& image = *images->images[i];
    EXPECT_EQ(static_cast<int>(image.size), sizes[i]);
    EXPECT_EQ(static_cast<int>(image.width), sizes[i]);
    // With floor(HOT * SIZE / CANVAS + 0.5), as the help text gives it, 55 on a canvas of 256
    // becomes 5, 7 and 10 at sizes 24, 32 and 48, and 17 becomes 2, 2 and 3.
    EXPECT_EQ(static_cast<int>(image.xhot), ScaledHotspot(55, 256, sizes[i]));
    EXPECT_EQ(static_cast<int>(image.yhot), ScaledHotspot(17, 256, sizes[i]));
    EXPECT_LE(LargestDifference(image, fixtures::RsvgConvert(Arrow, sizes[i])), 1) << sizes[i];
  }
}

TEST_F(SvgInputTest, BecomesAWindowsCursorNamedAfterIt) {
  // Without -o the result goes beside the SVG under its name, with .cur in place of .svg.
  const testing::TRun run = Xcurconv({Arrow, "--hotspot", "55.5,17", "-s", "32,48", "--to", "windows"});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  const TCursor cursor = Read(Dir.File("left_ptr.cur"));
  ASSERT_EQ(cursor.Frames.size(), 1u);
  ASSERT_EQ(cursor.Frames[0].Images.size(), 2u);
  for (const TSizedImage& image : cursor.Frames[0].Images) {
    // Without --canvas the hotspot is on the SVG's own width, 256.
    EXPECT_EQ(image.HotX, ScaledHotspot(55.5, 256, image.Nominal));
    // 17 gives 2 at size 32 and 3 at 48. The 55.5 across gives 7 and 10, so the fraction goes into
    // the product and only the result is rounded.
    EXPECT_EQ(image.HotY, ScaledHotspot(17, 256, image.Nominal));
    // The picture read from a .cur is compared with the reference as it stands, with no
    // premultiplying first as for the Xcursor pixels.
    EXPECT_LE(MaxChannelDifference(image.Picture, fixtures::RsvgConvert(Arrow, image.Nominal)), 1) << image.Nominal;
  }
}

TEST_F(SvgInputTest, WithoutSizesTheDefaultSets) {
  // Both runs take the same SVG and write to its folder. The names left_ptr and left_ptr.cur
  // differ, so neither output is in the way of the other.
  ASSERT_EQ(Xcurconv({Arrow, "--hotspot", "55,17"}).ExitStatus, SuccessStatus);
  ASSERT_EQ(Xcurconv({Arrow, "--hotspot", "55,17", "--to", "windows"}).ExitStatus, SuccessStatus);
  std::vector<int32_t> x;
  // The cursor is kept in a variable because a range-for over Read(...).Frames[0].Images would
  // walk a vector whose owner may already be destroyed.
  const TCursor xCursor = Read(Dir.File("left_ptr"));
  for (const TSizedImage& image : xCursor.Frames[0].Images) x.push_back(image.Nominal);
  EXPECT_EQ(x, (std::vector<int32_t>{16, 20, 22, 24, 28, 32, 40, 48, 56, 64, 72, 80, 88, 96}));
  std::vector<int32_t> windows;
  const TCursor windowsCursor = Read(Dir.File("left_ptr.cur"));
  for (const TSizedImage& image : windowsCursor.Frames[0].Images) windows.push_back(image.Nominal);
  EXPECT_EQ(windows, (std::vector<int32_t>{32, 48, 64, 96, 128}));
}

TEST_F(SvgInputTest, OutputNames) {
  const std::pair<std::string, std::string> names[] = {
      {"left_ptr.svg", "left_ptr"},
      {"Hand.SVG", "Hand"},
  };
  // The name depends on the target and on whether the conversion is animated. Only To is set here,
  // so the names below are those of a still cursor.
  TConversion x;
  x.To = &TargetNamed("x");
  TConversion windows;
  windows.To = &TargetNamed("windows");
  for (const auto& [input, output] : names) {
    // The .svg ending is dropped whatever its case, while the case of the rest is kept: Hand.SVG
    // gives Hand.
    EXPECT_EQ(SvgOutputName(input, x), output);
    EXPECT_EQ(SvgOutputName(input, windows), output + ".cur");
  }
  EXPECT_EQ(SvgOutputName("drawing", windows), "drawing.cur");
  // An X cursor has no extension, so a name without .svg to drop would give the input's own name
  // as the output. The Windows target adds .cur and has no such clash.
  EXPECT_THROW(SvgOutputName("drawing", x), EInputRefused);
  // Dropping the extension here would leave an empty name.
  EXPECT_THROW(SvgOutputName(".svg", x), EInputRefused);
}

TEST(SvgOptions, HotspotAndCanvasAreNumbers) {
  // Blanks round a number are allowed, fractions are kept, and both 0 and 32767 are still in
  // range.
  const std::pair<std::string, std::pair<double, double>> good[] = {
      {"55,17", {55, 17}}, {"55.5,17.25", {55.5, 17.25}}, {" 0 , 32767 ", {0, 32767}}};
  for (const auto& [text, hot] : good) {
    // Fresh options for each text, so HasHotspot cannot be left over from the one before.
    TSvgOptions options;
    ParseHotspot(text, options);
    EXPECT_TRUE(options.HasHotspot);
    EXPECT_DOUBLE_EQ(options.HotX, hot.first) << text;
    EXPECT_DOUBLE_EQ(options.HotY, hot.second) << text;
  }
  // A number needs digits on both sides of its point and takes no sign or exponent. There must be
  // exactly two of them, and 32768 is just past the range.
  for (const std::string bad : {"1", "a,b", "-1,2", "1,2,3", "1e3,2", "32768,1", "1.,2", ".5,1", "", ",", "1,"}) {
    TSvgOptions options;
    EXPECT_THROW(ParseHotspot(bad, options), EUsageError) << bad;
  }
  TSvgOptions options;
  ParseCanvas("256", options);
  EXPECT_EQ(options.Canvas, 256);
  // The canvas is a whole number of at least 1, so the division by it in the hotspot rule is never
  // by zero.
  for (const std::string bad : {"0", "-4", "2.5", "32768", "x", ""}) EXPECT_THROW(ParseCanvas(bad, options), EUsageError);
}

TEST_F(SvgInputTest, RefusalsAndUsage) {
  // The g element is not closed before the svg element ends, so this is not well-formed XML.
  fixtures::WriteFileBytes(Dir.File("broken.svg"), TextBytes("<svg xmlns=\"http://www.w3.org/2000/svg\"><g></svg>"));
  // Err is a piece of the message, not all of it, so a case need not repeat the text around it or
  // librsvg's own words.
  const struct {
    std::vector<std::string> Args;
    int Exit;
    std::string Err;
  } cases[] = {
      {{Arrow, "-s", "24"}, RefusedStatus, "is an SVG image, which has no hotspot: give it with --hotspot X,Y"},
      {{Dir.File("broken.svg"), "--hotspot", "1,1", "-s", "24"}, RefusedStatus,
       "broken.svg: frame " + Dir.File("broken.svg") + ": is not an SVG image librsvg reads: "},
      {{Arrow, "--hotspot", "1"}, UsageStatus, "--hotspot wants X,Y"},
      {{Arrow, "--hotspot", "1,1", "--canvas", "0"}, UsageStatus, "--canvas wants the side"},
      {{"--theme", Dir.Path(), Dir.File("out"), "--hotspot", "1,1"}, UsageStatus,
       "--hotspot and --canvas go with SVG files, not --list or --theme"},
      {{"--list", Arrow, "--canvas", "8"}, UsageStatus, "--hotspot and --canvas go with SVG files"},
      {{"--to", "png", Arrow}, RefusedStatus, "is an SVG image, which has no hotspot"},
  };
  for (const auto& c : cases) {
    const testing::TRun run = Xcurconv(c.Args);
    EXPECT_EQ(run.ExitStatus, c.Exit) << run.Err;
    EXPECT_NE(run.Err.find(c.Err), std::string::npos) << run.Err;
  }
}

TEST_F(SvgInputTest, ARecipeIsDrawnForTheTargetsFamily) {
  TCursorRecipe recipe;
  for (int frame = 0; frame < 3; ++frame) {
    recipe.Frames.push_back(Dir.File("wait-0" + std::to_string(frame + 1) + ".svg"));
    fixtures::WriteFileBytes(recipe.Frames.back(), TextBytes(fixtures::SpinnerSvg(frame, 3)));
  }
  // The middle of the 256 canvas, so at any even size the scaled hotspot is half the side.
  recipe.HotX = recipe.HotY = 128;
  recipe.Canvas = 256;
  recipe.XSizes = {24, 32};
  // One Windows image, with art drawn at 24 pixels on a side of 32, whereas each X size is an
  // image of its own.
  recipe.WindowsSizes = {{24, 32}};
  recipe.XDelayMs = 40;
  // A jiffy is 1/60 of a second, so 5 of them are 83.33 ms, which is no whole number of
  // milliseconds.
  recipe.WindowsDelayJiffies = 5;
  TNotes notes;
  const TConversion x = ConvertRecipe(recipe, TargetNamed("x"), notes);
  EXPECT_TRUE(x.Animated);
  EXPECT_EQ(x.Frames, 3u);
  EXPECT_EQ(x.Sizes, 2u);
  fixtures::WriteFileBytes(Dir.File("wait"), x.Bytes);
  const std::unique_ptr<XcursorImages, TImagesDeleter> images(XcursorFilenameLoadAllImages(Dir.File("wait").c_str()));
  ASSERT_NE(images, nullptr);
  // Three frames at two sizes each.
  ASSERT_EQ(images->nimage, 6);
  for (int i = 0; i < images->nimage; ++i) {
    EXPECT_EQ(images->images[i]->delay, 40u);
    EXPECT_EQ(images->images[i]->size, images->images[i]->width);
    EXPECT_EQ(images->images[i]->xhot, images->images[i]->size / 2);
  }
  const TConversion windows = ConvertRecipe(recipe, TargetNamed("windows"), notes);
  EXPECT_TRUE(windows.Animated);
  // ConvertRecipe has set Animated, which turns the extension from .cur to .ani.
  EXPECT_EQ(SvgOutputName("wait.svg", windows), "wait.ani");
  fixtures::WriteFileBytes(Dir.File("wait.ani"), windows.Bytes);
  const TCursor ani = Read(Dir.File("wait.ani"));
  ASSERT_EQ(ani.Steps.size(), 3u);
  uint32_t total = 0;
  for (const TCursorStep& step : ani.Steps) total += step.DelayMs;
  // The sum is checked, not each step: 83.33 ms must be rounded per step, and the rounding may not
  // add up over the cycle.
  EXPECT_EQ(total, 250u);  // 15 jiffies
  ASSERT_EQ(ani.Frames[0].Images.size(), 1u);
  EXPECT_EQ(ani.Frames[0].Images[0].Picture.Width, 32);
  EXPECT_EQ(ani.Frames[0].Images[0].HotX, 12 + 4);  // 12 on the 24-pixel art, which starts at 4
  EXPECT_TRUE(notes.empty());
  // PNG is refused for a recipe by an exception. The notes were checked before this call, so they
  // cover the two good conversions only.
  EXPECT_EQ(tandor::fixtures::RefusalOf([&] { ConvertRecipe(recipe, TargetNamed("png"), notes); }),
            "is drawn from its sources, which --to png does not take");
}

TEST(SvgHelp, TellsTheOptions) {
  for (const char* text : {"--hotspot X,Y [--canvas N]", "--canvas N ", "floor(HOT * SIZE / CANVAS + 0.5)",
                           "or an SVG rendered at SIZE"})
    EXPECT_NE(HelpText().find(text), std::string::npos) << text;
}

TEST_F(SvgInputTest, AConfigurationLineMayNameAnSvg) {
  // The fields are size, hotspot x, hotspot y and file. The hotspot is already in pixels of that
  // size, so 10 on the 48 line stays 10 and is not scaled from the SVG's width.
  fixtures::WriteFileBytes(Dir.File("left_ptr.cfg"), TextBytes("24 5 1 left_ptr.svg\n48 10 3 left_ptr.svg\n"));
  const testing::TRun run = Xcurconv({Dir.File("left_ptr.cfg"), "-o", Dir.File("built")});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  const std::unique_ptr<XcursorImages, TImagesDeleter> images(XcursorFilenameLoadAllImages(Dir.File("built").c_str()));
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->nimage, 2);
  // The images follow the order of the lines, so the second is the 48-pixel one.
  EXPECT_EQ(images->images[1]->width, 48u);
  EXPECT_EQ(images->images[1]->xhot, 10u);
  EXPECT_LE(LargestDifference(*images->images[1], fixtures::RsvgConvert(Arrow, 48)), 1);
}

}  // namespace
}  // namespace tandor::xcur
