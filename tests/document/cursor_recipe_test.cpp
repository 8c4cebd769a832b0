// Cursors drawn by a recipe: the hotspot rule, every X size rendered from
// the SVG itself (against rsvg-convert), Windows art centred on its canvas,
// delays, PNG frames, and the refusals.
#include "document/cursor_recipe.h"

#include <gtest/gtest.h>

#include <cmath>

#include "document/formats/png_codec.h"
#include "document/formats/svg_format.h"
#include "document/operations/scale.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/refusal.h"
#include "tests/fixtures/rsvg_reference.h"
#include "tests/fixtures/svg_fixtures.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor {
namespace {

using fixtures::RefusalOf;
using fixtures::TextBytes;

// A hotspot scales as Hot * Size / Canvas, is rounded by floor(x + 0.5) and is then held to 0 ..
// Size - 1. The 4.5 row tells half up from half to even, which would give 4. The 1e300 row needs
// the clamp before the conversion to int32_t, since converting a double that does not fit is
// undefined.
TEST(ScaledHotspot, RoundsHalfUpThenKeepsInside) {
  struct TCase {
    double Hot;
    double Canvas;
    int32_t Size;
    int32_t Want;
  };
  const TCase cases[] = {
      {55, 256, 24, 5},      // 5.16
      {55, 256, 32, 7},      // 6.88
      {17, 256, 48, 3},      // 3.19
      {16, 256, 24, 2},      // 1.5: half up
      {48, 256, 24, 5},      // 4.5
      {47.9, 256, 24, 4},    // 4.49
      {128, 256, 96, 48},    // exact
      {255, 256, 16, 15},    // 15.94 rounds to 16, past the last pixel
      {256, 256, 32, 31},    // on the canvas's far edge
      {-3, 256, 24, 0},      // before the canvas
      {1e300, 256, 24, 23},  // far outside: no overflow
      {10, 32, 32, 10},      // same size
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ScaledHotspot(c.Hot, c.Canvas, c.Size), c.Want) << c.Hot << " on " << c.Canvas << " at " << c.Size;
}

// The hotspot is scaled to the art and held inside it, and only then moved by the art's offset.
// For 255 on 22:32 that is 21.9, rounded to 22, held to 21, plus 5 = 26; a clamp to the canvas
// alone would let 27 through, one pixel beside the art.
TEST(ScaledHotspot, OnAWindowsSizeMovesWithTheArt) {
  struct TCase {
    double Hot;
    TWindowsSize Size;
    int32_t Want;
  };
  const TCase cases[] = {
      {55, {22, 32}, 10},   // 4.73 -> 5, plus 5
      {55, {23, 32}, 9},    // 4.94 -> 5, plus (32 - 23) / 2 = 4
      {55, {32, 32}, 7},    // art filling its canvas
      {255, {22, 32}, 26},  // inside the art (21), plus 5
      {0, {48, 64}, 8},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(ScaledHotspot(c.Hot, 256, c.Size), c.Want) << c.Hot << " at " << c.Size.Art << ":" << c.Size.Canvas;
  EXPECT_EQ(ArtOffset({22, 32}), 5);
  // An odd margin is halved downwards: of the 9 spare pixels, 4 go to the left and top and 5 to
  // the right and bottom.
  EXPECT_EQ(ArtOffset({23, 32}), 4);
}

class RecipeTest : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture object for each test, so this member is constructed anew every
  // time.
  testing::TTempDir Dir{"recipe"};
  // Returns the path it wrote to, ready to go into a recipe's Frames or to rsvg-convert.
  std::string Svg(const std::string& Name, const std::string& Text) const {
    fixtures::WriteFileBytes(Dir.File(Name), TextBytes(Text));
    return Dir.File(Name);
  }
  // The file rsvg-convert renders: the recipe's colours swapped by the
  // tests' own replacement.
  std::string Swapped(const std::string& Name, const std::string& Text) const {
    std::string text = fixtures::ReplacedText(Text, fixtures::FillPlaceholder, "#FFFFFF");
    text = fixtures::ReplacedText(text, fixtures::OutlinePlaceholder, "#000000");
    // The prefix keeps the reference beside the recipe's own SVG; under the same name it would
    // replace the file whose colours the recipe still has to swap.
    return Svg("swapped-" + Name, text);
  }
  // Each pair is the colour in the SVG, then the one to draw. The targets must stay the white and
  // black that Swapped writes, or the comparisons with rsvg-convert fail on colour alone.
  const std::vector<TColorSwap> Colors = {{"#00FF00", "#FFFFFF"}, {"#0000FF", "#000000"}};
  // left_ptr.svg: the arrow with its tip at 55,17 of a 256 canvas, in the
  // variant's colours.
  TCursorRecipe ArrowRecipe() const {
    // Both size lists stay empty here: a test fills the one for the renderer it calls, as a recipe
    // without sizes is refused.
    TCursorRecipe recipe;
    recipe.Frames = {Svg("left_ptr.svg", fixtures::ArrowSvg())};
    recipe.HotX = 55;
    recipe.HotY = 17;
    recipe.Canvas = 256;
    recipe.Colors = Colors;
    return recipe;
  }
};

TEST_F(RecipeTest, EveryXSizeIsRenderedFromTheSvg) {
  TCursorRecipe recipe = ArrowRecipe();
  // Out of order and with 24 twice on purpose: seven sizes go in, six images come out, ascending.
  recipe.XSizes = {96, 16, 24, 256, 32, 48, 24};
  const std::string reference = Swapped("left_ptr.svg", fixtures::ArrowSvg());
  const TCursor cursor = RenderForX(recipe);
  ASSERT_EQ(cursor.Frames.size(), 1u);
  ASSERT_EQ(cursor.Steps.size(), 1u);
  EXPECT_EQ(cursor.Steps[0].DelayMs, 0u);
  const std::vector<int32_t> sizes = {16, 24, 32, 48, 96, 256};
  ASSERT_EQ(cursor.Frames[0].Images.size(), sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    const TSizedImage& image = cursor.Frames[0].Images[i];
    EXPECT_EQ(image.Nominal, sizes[i]);
    EXPECT_EQ(image.Picture.Width, sizes[i]);
    EXPECT_EQ(image.Picture.Height, sizes[i]);
    // Worked out here without ScaledHotspot, so a mistake in that function cannot hide itself. At
    // 24 the tip 55,17 gives 5.16 and 1.59, hence 5,2. No clamp is needed, because the tip lies
    // well inside the canvas.
    EXPECT_EQ(image.HotX, static_cast<int32_t>(std::floor(55.0 * sizes[i] / 256 + 0.5)));
    EXPECT_EQ(image.HotY, static_cast<int32_t>(std::floor(17.0 * sizes[i] / 256 + 0.5)));
    // One level of difference per channel is allowed, for rounding between the two renderings. An
    // image scaled from another size instead of drawn from the SVG would be expected to differ by
    // more along the edges.
    EXPECT_LE(MaxChannelDifference(image.Picture, fixtures::RsvgConvert(reference, sizes[i])), 1) << sizes[i];
  }
}

// With Canvas left unset, the hotspot is measured on the 64 wide SVG: at 24 it is 30 * 24 / 64 =
// 11.25, so 11, where a 256 canvas would give 3. The two rules differ at all three X sizes, which
// is what makes the EXPECT_NE below meaningful.
TEST_F(RecipeTest, WithoutACanvasTheSvgsOwnWidth) {
  TCursorRecipe recipe;
  recipe.Frames = {Svg("a.svg", fixtures::ArrowSvg(30, 30, 64))};
  recipe.HotX = 30;
  recipe.HotY = 30;
  recipe.XSizes = {16, 24, 96};
  recipe.WindowsSizes = {{24, 32}};
  const TCursor x = RenderForX(recipe);
  ASSERT_EQ(x.Frames[0].Images.size(), 3u);
  for (const TSizedImage& image : x.Frames[0].Images) {
    EXPECT_EQ(image.HotX, ScaledHotspot(30, 64, image.Nominal));  // on the SVG's own 64
    EXPECT_NE(image.HotX, ScaledHotspot(30, 256, image.Nominal));
  }
  // 11 within the art plus an offset of (32 - 24) / 2 = 4 makes 15.
  EXPECT_EQ(RenderForWindows(recipe).Frames[0].Images[0].HotY, ScaledHotspot(30, 64, TWindowsSize{24, 32}));
}

TEST_F(RecipeTest, FramesPlayInOrderWithTheirDelay) {
  TCursorRecipe recipe;
  for (int frame = 0; frame < 4; ++frame)
    recipe.Frames.push_back(Svg("wait-0" + std::to_string(frame + 1) + ".svg", fixtures::SpinnerSvg(frame, 4)));
  recipe.HotX = recipe.HotY = 128;
  recipe.Canvas = 256;
  recipe.XSizes = {24, 32};
  recipe.WindowsSizes = {{32, 32}};
  recipe.XDelayMs = 40;
  recipe.WindowsDelayJiffies = 5;
  const TCursor x = RenderForX(recipe);
  ASSERT_EQ(x.Frames.size(), 4u);
  ASSERT_EQ(x.Steps.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(x.Steps[i].Frame, i);
    EXPECT_EQ(x.Steps[i].DelayMs, 40u);
    // The recipe swaps no colours, so the frame's own SVG drawn at 32 must match to the last byte.
    // Images[1] is the 32 pixel image, as sizes come out ascending.
    const TSvgImage own(fixtures::ReadFileBytes(recipe.Frames[i]));
    EXPECT_EQ(x.Frames[i].Images[1].Picture.Pixels, own.Render(32).Pixels) << i;
  }
  // 5 jiffies are 83.3 ms: the steps' ends fall on whole jiffies.
  const TCursor windows = RenderForWindows(recipe);
  ASSERT_EQ(windows.Steps.size(), 4u);
  uint32_t total = 0;
  for (const TCursorStep& step : windows.Steps) {
    EXPECT_TRUE(step.DelayMs == 83 || step.DelayMs == 84) << step.DelayMs;
    total += step.DelayMs;
  }
  // Four steps of 5 jiffies, at 60 to the second, end at 333.3 ms. Rounding each delay by itself
  // would give 4 * 83 = 332 and drift further with every step; rounding the ends keeps the total
  // right.
  EXPECT_EQ(total, 333u);
}

TEST_F(RecipeTest, FramesDrawnOnSeveralThreadsComeOutInOrder) {
  TCursorRecipe recipe;
  constexpr int frames = 9;
  for (int frame = 0; frame < frames; ++frame)
    recipe.Frames.push_back(Svg("spin-" + std::to_string(frame) + ".svg", fixtures::SpinnerSvg(frame, frames)));
  recipe.HotX = recipe.HotY = 128;  // the canvas from the first frame
  recipe.XSizes = {16, 24};
  recipe.WindowsSizes = {{22, 32}};
  recipe.XDelayMs = 30;
  recipe.WindowsDelayJiffies = 2;
  for (const auto render : {RenderForX, RenderForWindows}) {
    // The second argument is the number of threads. It must be spelt out here, because a call
    // through a function pointer has no default arguments. The single thread's result is the
    // reference for the other.
    const TCursor one = render(recipe, 1);
    const TCursor four = render(recipe, 4);
    // Fatal, as the loops below index the second cursor by the first one's counts and would read
    // past its end.
    ASSERT_EQ(four.Frames.size(), one.Frames.size());
    for (size_t f = 0; f < one.Frames.size(); ++f)
      for (size_t i = 0; i < one.Frames[f].Images.size(); ++i) {
        EXPECT_EQ(four.Frames[f].Images[i].Picture.Pixels, one.Frames[f].Images[i].Picture.Pixels) << f;
        EXPECT_EQ(four.Frames[f].Images[i].HotX, one.Frames[f].Images[i].HotX) << f;
      }
    ASSERT_EQ(four.Steps.size(), one.Steps.size());
    for (size_t s = 0; s < one.Steps.size(); ++s) EXPECT_EQ(four.Steps[s].DelayMs, one.Steps[s].DelayMs) << s;
  }
  // A frame that cannot be read is refused by name, whichever thread reads it.
  fixtures::WriteFileBytes(recipe.Frames[5], TextBytes("not an image"));
  // The refusal has to reach the calling thread from whichever thread met it, and still name frame
  // 5 although its neighbours are readable.
  const std::string refusal = RefusalOf([&] { RenderForX(recipe, 4); });
  EXPECT_EQ(refusal, "frame " + recipe.Frames[5] + ": is neither an SVG nor a PNG image");
}

TEST_F(RecipeTest, WindowsArtIsCentredOnItsCanvas) {
  TCursorRecipe recipe = ArrowRecipe();
  // 23:32 stands before 32:32 so that the earlier of the two must win, not the one with the larger
  // art. Swapping them would change the first entry expected below.
  recipe.WindowsSizes = {{48, 64}, {23, 32}, {32, 32}, {96, 96}};
  const std::string reference = Swapped("left_ptr.svg", fixtures::ArrowSvg());
  const TCursor cursor = RenderForWindows(recipe);
  // By canvas, the first of equal canvases kept.
  const std::vector<TWindowsSize> want = {{23, 32}, {48, 64}, {96, 96}};
  ASSERT_EQ(cursor.Frames[0].Images.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const TSizedImage& image = cursor.Frames[0].Images[i];
    const TWindowsSize size = want[i];
    EXPECT_EQ(image.Nominal, size.Canvas);
    ASSERT_EQ(image.Picture.Width, size.Canvas);
    ASSERT_EQ(image.Picture.Height, size.Canvas);
    EXPECT_EQ(image.HotX, ScaledHotspot(55, 256, size));
    EXPECT_EQ(image.HotY, ScaledHotspot(17, 256, size));
    // The art is rsvg-convert's at Art pixels, (Canvas - Art) / 2 from the
    // top left; the rest of the canvas is transparent.
    const fixtures::TRgbaImage art = fixtures::RsvgConvert(reference, size.Art);
    // For 23:32 the offset is 4: the art covers columns 4 to 26, with 4 clear columns before it
    // and 5 after.
    const int32_t offset = (size.Canvas - size.Art) / 2;
    TPicture inside(size.Art, size.Art);
    for (int32_t y = 0; y < size.Canvas; ++y)
      for (int32_t x = 0; x < size.Canvas; ++x) {
        const TRgba pixel = image.Picture.At(x, y);
        // Every canvas pixel is checked one way or the other: inside the square it is copied for
        // the comparison with the reference, outside it must have no alpha. The square is exactly
        // Art by Art, so the copy is filled completely.
        if (x >= offset && x < offset + size.Art && y >= offset && y < offset + size.Art)
          inside.At(x - offset, y - offset) = pixel;
        else
          EXPECT_EQ(pixel.A, 0) << x << "," << y << " on " << size.Canvas;
      }
    EXPECT_LE(MaxChannelDifference(inside, art), 1) << size.Art << ":" << size.Canvas;
  }
}

TEST_F(RecipeTest, PngFramesAreScaledFromTheirPixels) {
  // Red follows x and green follows y, so no two pixels are alike and a flipped or transposed
  // result would show. Alpha varies too, from 0 to 126, and every value fits a byte (63 * 4 =
  // 252).
  TPicture png(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x)
      png.At(x, y) = TRgba{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, static_cast<uint8_t>(x + y)};
  fixtures::WriteFileBytes(Dir.File("hand.png"), EncodePng(png));
  TCursorRecipe recipe;
  recipe.Frames = {Dir.File("hand.png")};
  recipe.HotX = 20;
  recipe.HotY = 9;
  recipe.XSizes = {24, 64, 128};
  const TCursor cursor = RenderForX(recipe);
  ASSERT_EQ(cursor.Frames[0].Images.size(), 3u);
  for (const TSizedImage& image : cursor.Frames[0].Images) {
    // The three sizes cover shrinking, the picture's own size and enlarging, each taken straight
    // from the 64 pixel original by the averaging rule.
    EXPECT_EQ(image.Picture.Pixels, ScalePicture(png, image.Nominal, image.Nominal, TScaleRule::Averaged).Pixels);
    EXPECT_EQ(image.HotX, ScaledHotspot(20, 64, image.Nominal));  // on the PNG's own width
  }
}

TEST_F(RecipeTest, WhatCannotBeDrawnIsRefused) {
  const std::string arrow = Svg("arrow.svg", fixtures::ArrowSvg());
  const std::string broken = Svg("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><g></svg>");
  const std::string sizeless = Svg("sizeless.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  fixtures::WriteFileBytes(Dir.File("wide.png"), EncodePng(TPicture(8, 4)));
  fixtures::WriteFileBytes(Dir.File("text.png"), TextBytes("hello"));
  // Only the signature: enough to be taken for a PNG, so the refusal comes from decoding and not
  // from the check of the file's kind, as it does for text.png, whose name alone says PNG.
  fixtures::WriteFileBytes(Dir.File("cut.png"), std::vector<uint8_t>(PngSignature, PngSignature + 8));
  // Sets sizes for both systems, so that either renderer gets past its size check, and a canvas,
  // so that no frame is asked for its width. Each case then fails for its own reason only.
  const auto recipe = [&](std::vector<std::string> Frames) {
    TCursorRecipe r;
    r.Frames = std::move(Frames);
    r.Canvas = 256;
    r.XSizes = {32};
    r.WindowsSizes = {{32, 32}};
    return r;
  };
  struct TCase {
    TCursorRecipe Recipe;
    std::string Want;  // the refusal's start, for X (and Windows where WindowsToo)
  };
  std::vector<TCase> cases = {
      {recipe({}), "has no frame"},
      {recipe({Dir.File("missing.svg")}), "frame " + Dir.File("missing.svg") + ": cannot be read"},
      {recipe({arrow, broken}), "frame " + broken + ": is not an SVG image librsvg reads: "},
      {recipe({Dir.File("wide.png")}), "frame " + Dir.File("wide.png") + ": is a PNG image of 8 x 4 pixels"},
      {recipe({Dir.File("text.png")}), "frame " + Dir.File("text.png") + ": is neither an SVG nor a PNG image"},
      {recipe({Dir.File("cut.png")}), "frame " + Dir.File("cut.png") + ": "},
  };
  TCursorRecipe sizeless0 = recipe({sizeless});
  // Zero makes the renderer take the width from the SVG, which has none to give; with the 256 set
  // above, this refusal would not be reached.
  sizeless0.Canvas = 0;
  cases.push_back({sizeless0, "frame " + sizeless + ": has no width to take the hotspot on"});
  TCursorRecipe nan = recipe({arrow});
  // NaN compares false with everything, so a clamp need not catch it, and converting it to an
  // integer is undefined. It has to be refused before any scaling.
  nan.HotX = std::nan("");
  cases.push_back({nan, "has a hotspot that is not a number"});
  // Here the recipe lacks sizes, while its SVG is a good one. Each renderer looks at its own list
  // and names it in the refusal.
  TCursorRecipe sizeless1 = recipe({arrow});
  sizeless1.XSizes.clear();
  sizeless1.WindowsSizes.clear();
  EXPECT_EQ(RefusalOf([&] { RenderForX(sizeless1); }), "has no X size to be rendered at");
  EXPECT_EQ(RefusalOf([&] { RenderForWindows(sizeless1); }), "has no Windows size to be rendered at");
  for (const TCase& c : cases) {
    for (const auto render : {RenderForX, RenderForWindows}) {
      const std::string refusal = RefusalOf([&] { render(c.Recipe, 1); });
      // Only the start is compared, since some refusals go on in the words of the library that
      // failed. A refusal shorter than expected simply compares unequal.
      EXPECT_EQ(refusal.substr(0, c.Want.size()), c.Want) << refusal;
    }
  }
  // Sizes.
  const std::pair<std::vector<int32_t>, std::string> xSizes[] = {
      {{0}, "the size 0 is not between 1 and 1024"},
      {{32, 1025}, "the size 1025 is not between 1 and 1024"},
      {{-5}, "the size -5 is not between 1 and 1024"},
  };
  // One size out of range refuses the whole recipe: 32 beside 1025 is not rendered alone.
  for (const auto& [sizes, want] : xSizes) {
    TCursorRecipe r = recipe({arrow});
    r.XSizes = sizes;
    EXPECT_EQ(RefusalOf([&] { RenderForX(r); }), want);
  }
  const std::pair<TWindowsSize, std::string> windowsSizes[] = {
      {{33, 32}, "the Windows size 33:32 has art that is not 1 to its canvas's pixels"},
      {{0, 32}, "the Windows size 0:32 has art that is not 1 to its canvas's pixels"},
      {{32, 257}, "the Windows size 32:257 has a canvas outside 1 .. 256"},
  };
  // The art may fill its canvas but not pass it, and the canvas ends at 256, well below the 1024
  // allowed for X: in 32:257 the art fits and the canvas alone is refused.
  for (const auto& [size, want] : windowsSizes) {
    TCursorRecipe r = recipe({arrow});
    r.WindowsSizes = {size};
    EXPECT_EQ(RefusalOf([&] { RenderForWindows(r); }), want);
  }
  // Pixels: checked before any frame is read (the frames do not exist).
  TCursorRecipe many = recipe(std::vector<std::string>(100, Dir.File("missing.svg")));
  // At four bytes a pixel, 1024 * 1024 + 1000 * 1000 pixels take about 8.2 million bytes a frame,
  // so 100 frames need some 819 million, far past the limit.
  many.XSizes = {1024, 1000};
  EXPECT_EQ(RefusalOf([&] { RenderForX(many); }), "its 100 frames at these sizes pass 256 MB of pixels");
}

}  // namespace
}  // namespace tandor
