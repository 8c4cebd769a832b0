// Round trips through both directions, checked with libXcursor's own reader
// and the document's reader.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "document/cursor_data.h"
#include "document/picture.h"
#include "base/streams.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/convert.h"
#include "document/formats/xcursor_format.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xcursor/Xcursor.h>

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace tandor::fixtures;
using namespace tandor::xcur::fixtures;

// Lets a unique_ptr own what libXcursor allocated: XcursorImagesDestroy frees the array together
// with the images in it, so plain delete or free would be wrong here.
struct ImagesDestroyer {
  void operator()(XcursorImages* Images) const { XcursorImagesDestroy(Images); }
};
using LoadedImages = std::unique_ptr<XcursorImages, ImagesDestroyer>;

// libXcursor's own reader on Bytes written to a file.
LoadedImages LoadWithLibXcursor(const Bytes& Xcursor) {
  tandor::testing::TTempDir dir("xcurconv-test");
  tandor::fixtures::WriteFileBytes(dir.File("cursor"), Xcursor);
  // The AllImages call returns the images of every nominal size in file order. The other
  // libXcursor loaders pick the size nearest to a requested one, which would hide missing entries.
  LoadedImages images(XcursorFilenameLoadAllImages(dir.File("cursor").c_str()));
  // A null result is turned into an exception here, which gtest reports as a failure, so callers
  // can dereference what they get without a check.
  if (!images) throw std::runtime_error("libXcursor cannot read the output");
  return images;
}

// For conversions that should have nothing to report: a note fails the test. Tests that expect
// notes call ConvertBytes themselves.
TConversion Convert(const Bytes& Input, const std::vector<int32_t>& Sizes = {}) {
  TNotes notes;
  TConversion c = ConvertBytes(Input, Sizes, notes);
  // gtest evaluates the streamed part only when the expectation fails, so front() is not reached
  // on an empty list.
  EXPECT_TRUE(notes.empty()) << notes.front();
  return c;
}

void LoadDocument(TCursorData& Data, const Bytes& File) {
  TMemoryStream stream(File);
  Data.LoadFromStream(stream);
}

// What a picture becomes after premultiplying and back: exact for opaque
// and transparent pixels.
TPicture AfterPremultiplying(const TPicture& Picture) {
  TPicture result = Picture;
  // The loss comes from rounding to 8 bits: at alpha 1 a premultiplied channel can only be 0 or 1,
  // so the way back cannot restore the shades in between.
  for (TRgba& p : result.Pixels) p = StraightRgba(PremultipliedArgb(p));
  return result;
}

// Has to return void because of the ASSERT macros. A fatal failure leaves only this helper, not
// the calling test, so a caller's loop goes on to its next image.
void ExpectXcursorImage(const XcursorImage& Image, const TPicture& Picture, int32_t Nominal, int32_t HotX, int32_t HotY,
                        uint32_t Delay) {
  EXPECT_EQ(static_cast<int32_t>(Image.size), Nominal);
  // Width and height are fatal checks because the pixel loop below runs over the picture's pixel
  // count and would read past a smaller image.
  ASSERT_EQ(static_cast<int32_t>(Image.width), Picture.Width);
  ASSERT_EQ(static_cast<int32_t>(Image.height), Picture.Height);
  EXPECT_EQ(static_cast<int32_t>(Image.xhot), HotX);
  EXPECT_EQ(static_cast<int32_t>(Image.yhot), HotY);
  EXPECT_EQ(Image.delay, Delay);
  for (size_t i = 0; i < Picture.Pixels.size(); ++i)
    ASSERT_EQ(Image.pixels[i], PremultipliedArgb(Picture.Pixels[i])) << "pixel " << i;
}

// Keep this ascending and without duplicates: the tests pair image or entry i with Sides[i], and
// the converter writes sizes in ascending order. 256 is the edge case, as the one-byte width in a
// cursor directory cannot hold it and stores 0 instead.
const std::vector<int32_t> Sides = {16, 24, 32, 48, 256};

TEST(Conversion, CursorToXcursorHasEveryEntryWithItsHotspot) {
  // The 3 selects the test picture's pattern. The same number goes to TestPicture below, so
  // expected and converted pixels come from one source.
  const TConversion x = Convert(MultiSizeCursor(Sides, 3));
  EXPECT_FALSE(x.Animated);
  const LoadedImages images = LoadWithLibXcursor(x.Bytes);
  ASSERT_EQ(images->nimage, static_cast<int>(Sides.size()));
  for (size_t i = 0; i < Sides.size(); ++i)
    ExpectXcursorImage(*images->images[i], TestPicture(Sides[i], 3), Sides[i], TestHotX(Sides[i]), TestHotY(Sides[i]),
                       0);
}

TEST(Conversion, CursorRoundTripKeepsPixelsHotspotsAndSizes) {
  const TConversion x = Convert(MultiSizeCursor(Sides, 1));
  const TConversion back = Convert(x.Bytes);
  // Convert is not told a direction; the converter recognises the input from its bytes, and From
  // reports what it found.
  EXPECT_EQ(back.From, TFileKind::Xcursor);
  EXPECT_FALSE(back.Animated);
  TCursorData data;
  LoadDocument(data, back.Bytes);
  ASSERT_EQ(data.Count(), static_cast<int32_t>(Sides.size()));
  // In this header, type 2 is a cursor and type 1 an icon. Only a cursor's directory entries carry
  // hotspots.
  EXPECT_EQ(data.Header().ImageType, 2);
  for (int32_t i = 0; i < data.Count(); ++i) {
    const TCursorEntry& entry = data.GetEntry(i);
    const int32_t side = Sides[static_cast<size_t>(i)];
    EXPECT_EQ(entry.BitCount(), 32);
    EXPECT_EQ(entry.Width(), side);
    EXPECT_EQ(entry.DirEntry().HotSpotX, TestHotX(side));
    EXPECT_EQ(entry.DirEntry().HotSpotY, TestHotY(side));
    // The expected picture goes through the same premultiplying, since Xcursor stores
    // premultiplied colour and partly transparent pixels cannot come back unchanged.
    EXPECT_EQ(entry.Picture().Pixels, AfterPremultiplying(TestPicture(side, 1)).Pixels) << side;
  }
  // Once through, the pixels are stable: a second round trip is exact.
  EXPECT_EQ(Convert(Convert(back.Bytes).Bytes).Bytes, back.Bytes);
}

TEST(Conversion, AnimatedRoundTripKeepsDelaysSequenceAndFrames) {
  // Each step is a frame index and a duration in jiffies of 1/60 s. Frames 0 and 1 are shown twice
  // with different durations, so sequence and delays are tested independently of the frame count.
  const std::vector<TAniStep> steps = {{0, 1}, {1, 2}, {2, 3}, {1, 6}, {0, 10}};
  const std::vector<int32_t> sides = {16, 32};
  const TConversion x = Convert(AnimatedCursor(3, steps, sides));
  EXPECT_TRUE(x.Animated);
  const LoadedImages images = LoadWithLibXcursor(x.Bytes);
  // Xcursor has no sequence table, so each step becomes an image of its own, repeated frames
  // included: 5 steps times 2 sizes.
  ASSERT_EQ(images->nimage, 10);
  // Jiffies to milliseconds, rounded to nearest: 1 is 16.67 and gives 17, 2 gives 33, 3 gives 50,
  // 6 gives 100, and 10 is 166.67 and gives 167.
  const uint32_t delays[] = {17, 33, 50, 100, 167};
  // Images are grouped by size, then by step. Size 32 at step 3 is image 1 * 5 + 3 = 8, which
  // shows frame 1 for 100 ms.
  for (size_t s = 0; s < sides.size(); ++s)
    for (size_t k = 0; k < steps.size(); ++k)
      ExpectXcursorImage(*images->images[s * steps.size() + k], TestPicture(sides[s], static_cast<int>(steps[k].Frame)),
                         sides[s], TestHotX(sides[s]), TestHotY(sides[s]), delays[k]);

  const TConversion back = Convert(x.Bytes);
  EXPECT_TRUE(back.Animated);
  // The five images per size must fold back into three frames: steps 3 and 4 repeat the pictures
  // of steps 1 and 0.
  EXPECT_EQ(back.Frames, 3u);
  TNotes notes;
  const TAniFile ani = ReadAni(back.Bytes, notes);
  EXPECT_TRUE(notes.empty());
  ASSERT_EQ(ani.Steps.size(), steps.size());
  for (size_t k = 0; k < steps.size(); ++k) {
    EXPECT_EQ(ani.Steps[k].Frame, steps[k].Frame);
    // The rounded milliseconds still lead back to the exact jiffies: 17 ms is 1.02 jiffies and 167
    // ms is 10.02.
    EXPECT_EQ(ani.Steps[k].Jiffies, steps[k].Jiffies);
  }
  for (size_t f = 0; f < ani.Frames.size(); ++f) {
    TCursorData frame;
    LoadDocument(frame, ani.Frames[f]);
    ASSERT_EQ(frame.Count(), 2);
    for (int32_t e = 0; e < 2; ++e)
      EXPECT_EQ(frame.GetEntry(e).Picture().Pixels,
                AfterPremultiplying(TestPicture(sides[static_cast<size_t>(e)], static_cast<int>(f))).Pixels);
  }
}

// A masked pixel with a colour other than 0 inverts the screen on Windows. Xcursor has no such
// operation, so the pixel becomes opaque in the inverse of its own colour.
TEST(Conversion, XorPixelsBecomeTheirColourInvertedOpaque) {
  EntrySpec spec;
  spec.BitCount = 4;
  spec.HotSpotX = 5;
  spec.HotSpotY = 6;
  // The colour index depends on the column alone, so the first row covers all 16 colours, half of
  // them masked.
  spec.Index = [](int X, int) { return X % 16; };
  spec.Masked = [](int X, int) { return X < 8; };  // masked with colour: XOR; colour 0: transparent
  const Bytes cur = BuildCursorFile({spec});
  TCursorData source;
  LoadDocument(source, cur);
  const TPicture picture = source.GetEntry(0).Picture();
  const LoadedImages images = LoadWithLibXcursor(Convert(cur).Bytes);
  ASSERT_EQ(images->nimage, 1);
  const XcursorImage& image = *images->images[0];
  EXPECT_EQ(image.xhot, 5u);
  EXPECT_EQ(image.yhot, 6u);
  for (int x = 0; x < 16; ++x) {
    const TRgba colour = picture.At(x, 0);
    // Holds for columns 8 to 15, which are unmasked; the branches below replace it for the masked
    // ones. A masked colour of 128, 0, 0 would become 0xFF7FFFFF.
    uint32_t expected = PremultipliedArgb(colour);
    if (x == 0)
      expected = 0;  // masked colour 0: transparent
    else if (x < 8)
      expected =
          0xFF000000u | uint32_t(255 - colour.R) << 16 | uint32_t(255 - colour.G) << 8 | uint32_t(255 - colour.B);
    EXPECT_EQ(image.pixels[x], expected) << "column " << x;
  }
}

TEST(Conversion, MissingSizesAreScaledWithTheirHotspots) {
  // The sizes are out of order on purpose: the output must be ascending, with the source's own 32
  // in its place among them.
  const TConversion x = Convert(MultiSizeCursor({32}, 2), {24, 48, 64, 16});
  const LoadedImages images = LoadWithLibXcursor(x.Bytes);
  ASSERT_EQ(images->nimage, 5);
  const int32_t nominal[] = {16, 24, 32, 48, 64};
  for (int i = 0; i < 5; ++i) {
    const XcursorImage& image = *images->images[i];
    EXPECT_EQ(static_cast<int32_t>(image.size), nominal[i]);
    EXPECT_EQ(static_cast<int32_t>(image.width), nominal[i]);
    // Integer division rounds the scaled hotspot down: a coordinate of 5 at size 32 becomes 5 * 24
    // / 32 = 3 at size 24.
    EXPECT_EQ(static_cast<int32_t>(image.xhot), TestHotX(32) * nominal[i] / 32);
    EXPECT_EQ(static_cast<int32_t>(image.yhot), TestHotY(32) * nominal[i] / 32);
  }
  // Whole factors: 64 repeats each pixel twice each way, exactly.
  const TPicture source = AfterPremultiplying(TestPicture(32, 2));
  // The last image is the largest, nominal size 64.
  const XcursorImage& big = *images->images[4];
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(big.pixels[y * 64 + x], PremultipliedArgb(source.At(x / 2, y / 2)));
}

TEST(Conversion, ScaledFromTheNearestLargerSize) {
  // 24 comes from 48 (whole factor, crisp), not from 16 or 64.
  const TConversion x = Convert(MultiSizeCursor({16, 48, 64}, 0), {24});
  const LoadedImages images = LoadWithLibXcursor(x.Bytes);
  // The three source sizes stay and 24 is added, in the order 16, 24, 48, 64, which makes the
  // scaled image number 1.
  ASSERT_EQ(images->nimage, 4);
  const TPicture source = TestPicture(48, 0);
  const XcursorImage& image = *images->images[1];
  ASSERT_EQ(image.width, 24u);
  // Halving takes one source pixel from each 2 by 2 block, the lower right one, without blending:
  // target column 0 reads source column 1 and column 23 reads 47.
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(image.pixels[y * 24 + x], PremultipliedArgb(source.At(2 * x + 1, 2 * y + 1)));
}

TEST(Conversion, HotspotOutsideTheImageIsMovedInsideWithANote) {
  EntrySpec spec;
  spec.HotSpotX = 40;
  spec.HotSpotY = 2;
  TNotes notes;
  const TConversion x = ConvertBytes(BuildCursorFile({spec}), {}, notes);
  // Fatal, because notes[0] is read next.
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("lies outside"), std::string::npos);
  const LoadedImages images = LoadWithLibXcursor(x.Bytes);
  // Only the coordinate that lies outside moves, to the last column: 40 becomes 31, while the
  // vertical 2 stays.
  EXPECT_EQ(images->images[0]->xhot, 31u);
  EXPECT_EQ(images->images[0]->yhot, 2u);
}

TEST(Conversion, TwoEntriesOfOneSizeKeepTheDeeperWithANote) {
  // The shallow entry comes first, so simply keeping the first of a size would fail. The deeper
  // entry is recognised by its hotspot of 9.
  EntrySpec shallow;
  shallow.BitCount = 1;
  EntrySpec deep;
  deep.BitCount = 8;
  deep.HotSpotX = 9;
  TNotes notes;
  const TConversion x = ConvertBytes(BuildCursorFile({shallow, deep}), {}, notes);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("8 bits per pixel is kept"), std::string::npos);
  // The temporary owner lives until the comparison is finished, so the image is not freed before
  // xhot is read.
  EXPECT_EQ(LoadWithLibXcursor(x.Bytes)->images[0]->xhot, 9u);
}

TEST(Conversion, IconsHaveTheirHotspotAtTheOrigin) {
  EntrySpec spec;
  spec.HotSpotX = 1;  // planes, in an icon
  spec.HotSpotY = 4;  // bit count
  // Type 1 makes the file an icon. The two directory words that are a cursor's hotspot mean
  // something else there, so 1 and 4 must not show up as coordinates.
  const LoadedImages images = LoadWithLibXcursor(Convert(BuildCursorFile({spec}, 1)).Bytes);
  EXPECT_EQ(images->images[0]->xhot, 0u);
  EXPECT_EQ(images->images[0]->yhot, 0u);
}

// A single-coloured opaque square. With full alpha, straight and premultiplied values are equal,
// and a different Colour per image keeps frames distinct.
TXcursorImage Image(uint32_t Nominal, uint32_t Side, uint32_t DelayMs, uint32_t Colour) {
  TXcursorImage image;
  image.Nominal = Nominal;
  image.Width = image.Height = Side;
  image.DelayMs = DelayMs;
  image.Pixels.assign(size_t{Side} * Side, 0xFF000000u | Colour);
  return image;
}

// Looks for Text inside each single note, so tests can name the telling part of a message and
// leave the rest free to change.
bool HasNote(const TNotes& Notes, const std::string& Text) {
  for (const std::string& note : Notes)
    if (note.find(Text) != std::string::npos) return true;
  return false;
}

// Frames of different entry sizes: each size plays the frames that hold it,
// nothing is scaled unless -s asks.
TEST(Conversion, MixedSizeFramesKeepTheirOwnSizes) {
  TAniFile ani;
  // Each frame's picture number differs, and no size is present in all three frames: 32 is missing
  // from the second and 48 from the first.
  ani.Frames = {MultiSizeCursor({32}, 0), MultiSizeCursor({48}, 1), MultiSizeCursor({32, 48}, 2)};
  ani.Steps = {{0, 30}, {1, 30}, {2, 30}};  // 500 ms each
  const Bytes file = WriteAni(ani);
  TNotes notes;
  const std::vector<TXcursorImage> images = ReadXcursor(ConvertBytes(file, {}, notes).Bytes);
  EXPECT_TRUE(HasNote(notes, "each nominal size plays the frames that hold it")) << notes.size();
  struct Expected {
    uint32_t Nominal, Side, DelayMs;
  };
  // 32: frame 0 lasts through step 1, which has no 32; 48: step 0 has none,
  // so its time goes to the last 48 image. Each size keeps the 1500 ms cycle.
  const Expected expected[] = {{32, 32, 1000}, {32, 32, 500}, {48, 48, 500}, {48, 48, 1000}};
  // Must be fatal, as the loop indexes expected by the number of images read.
  ASSERT_EQ(images.size(), std::size(expected));
  for (size_t i = 0; i < images.size(); ++i) {
    EXPECT_EQ(images[i].Nominal, expected[i].Nominal) << i;
    EXPECT_EQ(images[i].Width, expected[i].Side) << i;
    EXPECT_EQ(images[i].DelayMs, expected[i].DelayMs) << i;
  }
  TNotes scaledNotes;
  // Six is three frames times two sizes, against four images without a requested size.
  EXPECT_EQ(ReadXcursor(ConvertBytes(file, {32}, scaledNotes).Bytes).size(), 6u);  // -s fills every frame
}

// Nominal size -> how many images, and their widths in file order.
std::map<uint32_t, std::vector<uint32_t>> WidthsBySize(const std::vector<TXcursorImage>& Images) {
  // Compares only nominal sizes, widths and image counts; heights, delays and hotspots play no
  // part.
  std::map<uint32_t, std::vector<uint32_t>> widths;
  for (const TXcursorImage& image : Images) widths[image.Nominal].push_back(image.Width);
  return widths;
}

// Like Redglass `watch`: one nominal size drawn at 64 pixels in most frames
// and at 63 in one, another drawn off square. Through an .ani and back, the
// nominal sizes and their frames are those of the start.
TEST(Conversion, FramesDrawnAtSlightlyDifferentSizesKeepOneNominalSize) {
  std::vector<TXcursorImage> images;
  const uint32_t big[] = {64, 64, 63, 64};
  for (uint32_t f = 0; f < 4; ++f) {
    TXcursorImage small = Image(16, 16, 100, f);
    small.Width = 14;
    // Image() filled 16 by 16 pixels, so the buffer shrinks from 256 to 224 to match the new
    // width. Which pixels go does not matter, as they are all one colour.
    small.Pixels.resize(size_t{14} * 16);
    images.push_back(small);
  }
  // Images are grouped by nominal size, so the fth image of 16 and the fth of 64 belong to the
  // same moment of the animation.
  for (uint32_t f = 0; f < 4; ++f) images.push_back(Image(64, big[f], 100, f));
  TNotes notes;
  const TConversion ani = ConvertBytes(WriteXcursor(images), {}, notes);
  ASSERT_TRUE(ani.Animated);
  TNotes backNotes;
  const std::map<uint32_t, std::vector<uint32_t>> back =
      WidthsBySize(ReadXcursor(ConvertBytes(ani.Bytes, {}, backNotes).Bytes));
  // The 14 by 16 images must come back under nominal size 16, and the 63 pixel one under 64 with
  // its own width kept.
  EXPECT_EQ(back, WidthsBySize(images));
  EXPECT_TRUE(HasNote(backNotes, "taken as one nominal size: 64 (drawn at 63, 64)")) << backNotes.size();
}

TEST(Conversion, AniFramesTakeTheNominalSizeOfTheirPlace) {
  // One .ani to build and the result it should give. Expected lists widths under the nominal size
  // they were filed under, in playing order.
  struct Case {
    const char* Name;
    std::vector<std::vector<int32_t>> Frames;  // each frame's sides
    std::map<uint32_t, std::vector<uint32_t>> Expected;
    std::string Note;
  };
  // Entries at the same position in each frame form a place, and the commonest side names it. In
  // the last case the first place would be 33 (three of five) and the second also 33 (two of
  // five), so both would claim one size; each entry then keeps its own side, which gives five
  // images of 33.
  const Case cases[] = {
      {"one frame a pixel smaller",
       {{24, 64}, {24, 64}, {24, 63}},
       {{24, {24, 24, 24}}, {64, {64, 64, 63}}},
       "64 (drawn at 63, 64)"},
      {"a tie takes the larger", {{31, 48}, {32, 48}}, {{32, {31, 32}}, {48, {48, 48}}}, "32 (drawn at 31, 32)"},
      {"different sizes stay apart", {{24, 32}, {32, 48}}, {{24, {24}}, {32, {32, 32}}, {48, {48}}}, ""},
      {"different entry counts",
       {{24, 64}, {24, 63, 64}},
       {{24, {24, 24}}, {63, {63}}, {64, {64, 64}}},
       "the frames hold different numbers of entries (2 to 3)"},
      {"places that would not ascend",
       {{33, 34}, {33, 35}, {33, 36}, {32, 33}, {32, 33}},
       {{32, {32, 32}}, {33, {33, 33, 33, 33, 33}}, {34, {34}}, {35, {35}}, {36, {36}}},
       "do not keep one size per place"},
  };
  for (const Case& c : cases) {
    TAniFile ani;
    std::vector<TAniStep> steps;
    for (size_t f = 0; f < c.Frames.size(); ++f) {
      ani.Frames.push_back(MultiSizeCursor(c.Frames[f], static_cast<int>(f)));
      // Each frame is shown once, for 6 jiffies or 100 ms.
      ani.Steps.push_back(TAniStep{static_cast<uint32_t>(f), 6});
    }
    TNotes notes;
    EXPECT_EQ(WidthsBySize(ReadXcursor(ConvertBytes(WriteAni(ani), {}, notes).Bytes)), c.Expected) << c.Name;
    // The notes are searched only when the case names a text to find.
    if (*c.Note.c_str() != '\0') EXPECT_TRUE(HasNote(notes, c.Note)) << c.Name;
  }
}

TEST(Conversion, StepsShorterThanAJiffyKeepTheCycle) {
  std::vector<TXcursorImage> steps;
  // 13 ms is 0.78 of a jiffy, so rounding each step on its own to a whole jiffy would slow the
  // animation. The colour i makes every frame different, so none can be merged.
  for (uint32_t i = 0; i < 200; ++i) steps.push_back(Image(8, 8, 13, i));
  TNotes notes;
  const TConversion windows = ConvertBytes(WriteXcursor(steps), {}, notes);
  // 200 steps of 13 ms last 2600 ms, which is 156 jiffies; the other 200 - 156 = 44 steps get no
  // jiffy of their own.
  EXPECT_TRUE(HasNote(notes, "44 of 200 steps fall within a jiffy"));
  TNotes readNotes;
  const TAniFile ani = ReadAni(windows.Bytes, readNotes);
  EXPECT_EQ(ani.Frames.size(), 200u);  // every frame kept
  uint32_t jiffies = 0;
  for (const TAniStep& step : ani.Steps) jiffies += step.Jiffies;
  EXPECT_EQ(jiffies, 156u);  // 2600 ms, not 200 jiffies (3333 ms)
}

TEST(Conversion, NominalSizesOtherThanThePixelSizeGiveOneNote) {
  TNotes notes;
  // The arguments are nominal size, then side: 24 and 64 are both drawn at 32, while 48 matches
  // and must not appear in the note.
  ConvertBytes(WriteXcursor({Image(24, 32, 0, 1), Image(48, 48, 0, 2), Image(64, 32, 0, 3)}), {}, notes);
  ASSERT_EQ(notes.size(), 2u);  // and the one for two sizes drawn at 32 pixels
  EXPECT_TRUE(HasNote(notes, "nominal sizes 24 (drawn at 32), 64 (drawn at 32) differ from their pixel sizes"));
}

TEST(Conversion, UnknownContentIsRefused) {
  TNotes notes;
  EXPECT_THROW(ConvertBytes(Bytes{'G', 'I', 'F', '8', '9', 'a'}, {}, notes), EInputRefused);
  // Empty input must be refused in the same way, not read for a signature it does not have.
  EXPECT_THROW(ConvertBytes(Bytes{}, {}, notes), EInputRefused);
}

// Name becomes part of the generated test name, so it must be unique and made of letters, digits
// or underscores.
struct TitleCase {
  std::string Name;
  std::string Title;
  std::string Artist;
};
// gtest prints a parameter with this operator. Showing the name alone keeps control bytes and very
// long titles out of the test output.
std::ostream& operator<<(std::ostream& Out, const TitleCase& Case) { return Out << Case.Name; }

// The OTHER comments libXcursor's own reader finds in Xcursor.
std::vector<std::string> OtherCommentsByLibXcursor(const Bytes& Xcursor) {
  tandor::testing::TTempDir dir("xcurconv-test");
  tandor::fixtures::WriteFileBytes(dir.File("cursor"), Xcursor);
  XcursorComments* comments = nullptr;
  XcursorImages* images = nullptr;
  // This loader fills both pointers, and the caller then owns both, so the images are freed below
  // although only the comments are wanted.
  if (!XcursorFilenameLoad(dir.File("cursor").c_str(), &comments, &images))
    throw std::runtime_error("libXcursor cannot read the output");
  std::vector<std::string> texts;
  for (int i = 0; i < comments->ncomment; ++i)
    if (comments->comments[i]->comment_type == XCURSOR_COMMENT_OTHER) texts.push_back(comments->comments[i]->comment);
  XcursorCommentsDestroy(comments);
  XcursorImagesDestroy(images);
  return texts;
}

class TitleRoundTripTest : public ::testing::TestWithParam<TitleCase> {};

// .ani -> Xcursor -> .ani keeps title and artist byte for byte; libXcursor
// sees them as labelled OTHER comments.
TEST_P(TitleRoundTripTest, TitleAndArtistComeBack) {
  TAniFile ani;
  // Two different frames keep the result animated. A still image would come back as a .cur, which
  // has no place for a title.
  ani.Frames = {MultiSizeCursor({8}, 0), MultiSizeCursor({8}, 1)};
  ani.Steps = {{0, 3}, {1, 3}};
  ani.Title = GetParam().Title;
  ani.Artist = GetParam().Artist;
  const TConversion x = Convert(WriteAni(ani));
  std::vector<std::string> expected;
  // An empty text must produce no comment at all, rather than a bare label. The title is expected
  // before the artist.
  if (!ani.Title.empty()) expected.push_back("Title: " + ani.Title);
  if (!ani.Artist.empty()) expected.push_back("Artist: " + ani.Artist);
  EXPECT_EQ(OtherCommentsByLibXcursor(x.Bytes), expected);
  const TConversion windows = Convert(x.Bytes);
  TNotes notes;
  const TAniFile back = ReadAni(windows.Bytes, notes);
  EXPECT_TRUE(notes.empty()) << notes.front();
  EXPECT_EQ(back.Title, ani.Title);
  EXPECT_EQ(back.Artist, ani.Artist);
}

// The odd texts contain the labels themselves, \"Artist: x\" within the title and \"Title: \" at
// the end of the artist, so only the leading label may be taken off. The longest title is exactly
// at the limit and must pass without a note, because Convert fails on one.
INSTANTIATE_TEST_SUITE_P(
    Table, TitleRoundTripTest,
    ::testing::Values(TitleCase{"Plain", "Spinner", "A. Person"},
                      TitleCase{"OddBytes", "caf\xc3\xa9 \x01\xff\n\"Artist: x\"\t\\ \x1b[2J",
                                "\xe2\x80\xae' $(true) Title: "},
                      TitleCase{"LongestAnAniKeeps", std::string(MaxAniInfoTextBytes, 'x'), std::string(1000, 'y')},
                      TitleCase{"EmptyTitle", "", "only an artist"}, TitleCase{"BothEmpty", "", ""}),
    [](const auto& Info) { return Info.param.Name; });

TEST(Conversion, CommentsAnAniCannotHoldAreNoted) {
  // A single image with no delay converts to a .cur.
  const TXcursorImage image = Image(8, 8, 0, 1);
  const std::vector<TXcursorComment> comments = {{XcursorCommentOther, "Title: Still"},
                                                 {XcursorCommentCopyright, "(c) someone"},
                                                 {XcursorCommentOther, "Title: second"}};
  TNotes notes;
  ConvertBytes(WriteXcursor({image}, comments), {}, notes);
  EXPECT_TRUE(HasNote(notes, "the title and artist are left out: a .cur file has no place for them"));
  EXPECT_TRUE(HasNote(notes, "2 comments left out"));
  // Animated, so an .ani: the first title is kept, cut where an .ani ends it.
  TNotes aniNotes;
  const std::vector<TXcursorComment> longTitle = {{XcursorCommentOther, "Title: " + std::string(70000, 'z')}};
  // Two images with a delay make this an .ani, which can hold a title.
  const TConversion ani = ConvertBytes(WriteXcursor({Image(8, 8, 50, 1), Image(8, 8, 50, 2)}, longTitle), {}, aniNotes);
  EXPECT_TRUE(HasNote(aniNotes, "the title is cut to its first 65536 bytes"));
  TNotes readNotes;
  // The limit counts the title without its label: of 70000 letters, 65536 remain and 4464 are
  // dropped.
  EXPECT_EQ(ReadAni(ani.Bytes, readNotes).Title, std::string(MaxAniInfoTextBytes, 'z'));
}

}  // namespace
}  // namespace tandor::xcur
