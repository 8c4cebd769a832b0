// X and Windows themes written as hyprcursor themes, checked by our reader
// of the shapes against libXcursor's reading of the X files.
#include <set>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "base/file_io.h"
#include "document/formats/hypr_theme.h"
#include "document/formats/hyprcursor_format.h"
#include "document/formats/png_codec.h"
#include "document/formats/svg_format.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/build_theme.h"
#include "tests/xcursor/x_images.h"
#include "tests/xcursor/xcurconv_run.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/targets.h"
#include "xcursor/theme.h"

// Last: Xlib defines macros (Status, None, Bool) that other headers use as names.
#include <X11/Xcursor/Xcursor.h>

namespace tandor::xcur {
namespace {

using tandor::fixtures::ReadFileBytes;
using testing::TRun;
using testing::Xcurconv;

std::string ReadText(const std::string& Path) {
  const std::vector<uint8_t> bytes = ReadFileBytes(Path);
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& Path, const std::string& Text) {
  tandor::fixtures::WriteFileBytes(Path, std::vector<uint8_t>(Text.begin(), Text.end()));
}

// An Xcursor file written by libXcursor: Frames frames at each of Sides,
// the fixtures' pictures and hotspots, DelayMs each frame.
void WriteXcursorFile(const std::string& Path, const std::vector<int32_t>& Sides, int Frames, uint32_t DelayMs) {
  XcursorImages* images = XcursorImagesCreate(static_cast<int>(Sides.size()) * Frames);
  for (const int32_t side : Sides) {
    for (int frame = 0; frame < Frames; ++frame) {
      XcursorImage* image = XcursorImageCreate(side, side);
      image->size = static_cast<XcursorDim>(side);
      image->xhot = static_cast<XcursorDim>(fixtures::TestHotX(side));
      image->yhot = static_cast<XcursorDim>(fixtures::TestHotY(side));
      image->delay = Frames > 1 ? DelayMs : 0;
      const TPicture picture = fixtures::TestPicture(side, frame);
      for (size_t i = 0; i < picture.Pixels.size(); ++i) image->pixels[i] = PremultipliedArgb(picture.Pixels[i]);
      images->images[images->nimage++] = image;
    }
  }
  ASSERT_TRUE(XcursorFilenameSaveImages(Path.c_str(), images));
  XcursorImagesDestroy(images);
}

struct TXImagesFree {
  void operator()(XcursorImages* Images) const { XcursorImagesDestroy(Images); }
};

class HyprcursorTest : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-hypr"};
  std::ostringstream Out;
  std::ostringstream Err;
  TReport Report{Out, Err, false};
  std::string X = Dir.File("x");
  std::string Hypr = Dir.File("hypr");

  // An X theme: a still arrow (with aliases), an animated watch, a cursor
  // of no role, at three sizes.
  void MakeXTheme() {
    MakeDirectories(X + "/cursors", 0755);
    WriteXcursorFile(X + "/cursors/left_ptr", {24, 32, 48}, 1, 0);
    ASSERT_EQ(::symlink("left_ptr", (X + "/cursors/default").c_str()), 0);
    WriteXcursorFile(X + "/cursors/watch", {24, 32}, 3, 70);
    WriteXcursorFile(X + "/cursors/zoom-in", {32}, 1, 0);
    WriteText(X + "/index.theme", "[Icon Theme]\nName=Gen\nComment=Generated\n");
  }
};

// Each image of each shape, decoded from its PNG, equals libXcursor's image
// of the X file at that size and frame, with its hotspot and delay.
TEST_F(HyprcursorTest, XThemeShapesHoldTheXImages) {
  MakeXTheme();
  TThemeOptions options;
  options.Targets = {&TargetNamed("hyprcursor")};
  ASSERT_TRUE(ConvertTheme(X, Hypr, options, Report)) << Err.str();
  EXPECT_EQ(ReadText(Hypr + "/manifest.hl"),
            "name = Gen\ndescription = Generated\nversion = 1\ncursors_directory = hyprcursors\n");
  // The arrow takes its role's first name that the theme holds: default.
  for (const char* name : {"default", "watch", "zoom-in"}) {
    const std::vector<uint8_t> zip = ReadFileBytes(Hypr + "/hyprcursors/" + name + ".hlc");
    const THyprShape shape = ReadHyprShape(zip.data(), zip.size());
    const std::unique_ptr<XcursorImages, TXImagesFree> x(
        XcursorFilenameLoadAllImages((X + "/cursors/" + name).c_str()));
    ASSERT_TRUE(x);
    ASSERT_EQ(shape.Meta.Sizes.size(), static_cast<size_t>(x->nimage)) << name;
    for (int i = 0; i < x->nimage; ++i) {
      const XcursorImage& want = *x->images[i];
      const THyprSize& size = shape.Meta.Sizes[static_cast<size_t>(i)];
      EXPECT_EQ(size.Size, static_cast<int32_t>(want.size)) << name << " " << i;
      EXPECT_EQ(size.DelayMs, want.delay) << name << " " << i;
      EXPECT_EQ(std::llround(size.Size * shape.Meta.HotX), want.xhot) << name << " " << i;
      EXPECT_EQ(std::llround(size.Size * shape.Meta.HotY), want.yhot) << name << " " << i;
      const auto file = std::find_if(shape.Files.begin(), shape.Files.end(),
                                     [&](const TNamedBytes& f) { return f.Name == size.File; });
      ASSERT_NE(file, shape.Files.end()) << size.File;
      const TPicture picture = DecodePng(file->Bytes.data(), file->Bytes.size(), MaxHyprSide, 1);
      ASSERT_EQ(picture.Width, static_cast<int32_t>(want.width));
      ASSERT_EQ(picture.Height, static_cast<int32_t>(want.height));
      for (size_t p = 0; p < picture.Pixels.size(); ++p)
        ASSERT_EQ(PremultipliedArgb(picture.Pixels[p]), want.pixels[p]) << name << " " << i << " pixel " << p;
    }
  }
  const std::vector<uint8_t> zip = ReadFileBytes(Hypr + "/hyprcursors/default.hlc");
  // It answers to the X theme's other name, and to every other name of its shape.
  EXPECT_EQ(ReadHyprShapeMeta(zip.data(), zip.size()).Overrides,
            (std::vector<std::string>{"left_ptr", "arrow", "top_left_arrow", "left_arrow"}));
}

// The hyprcursor theme goes beside the X theme in one folder; read back,
// it converts to an X theme again.
TEST_F(HyprcursorTest, BesideTheXThemeAndBackToX) {
  MakeXTheme();
  ASSERT_EQ(Xcurconv({"--theme", X, "--to", "hyprcursor", X}).ExitStatus, 0);
  EXPECT_TRUE(IsHyprThemeFolder(X));
  EXPECT_TRUE(IsXcursorTheme(X));
  const std::string back = Dir.File("back");
  const TRun run = Xcurconv({"--theme", X, "--to", "x", back});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::unique_ptr<XcursorImages, TXImagesFree> original(
      XcursorFilenameLoadAllImages((X + "/cursors/watch").c_str()));
  const std::unique_ptr<XcursorImages, TXImagesFree> again(
      XcursorFilenameLoadAllImages((back + "/cursors/watch").c_str()));
  ASSERT_TRUE(original && again);
  ASSERT_EQ(again->nimage, original->nimage);
  for (int i = 0; i < again->nimage; ++i) {
    EXPECT_EQ(again->images[i]->size, original->images[i]->size);
    EXPECT_EQ(again->images[i]->xhot, original->images[i]->xhot);
    EXPECT_EQ(again->images[i]->delay, original->images[i]->delay);
    EXPECT_TRUE(std::equal(again->images[i]->pixels,
                           again->images[i]->pixels + again->images[i]->width * again->images[i]->height,
                           original->images[i]->pixels));
  }
}

// A Windows folder as a hyprcursor theme, -s adding sizes.
TEST_F(HyprcursorTest, WindowsFolderWithSizes) {
  const std::string windows = Dir.File("windows");
  MakeDirectories(windows, 0755);
  tandor::fixtures::WriteFileBytes(windows + "/Arrow.cur", fixtures::MultiSizeCursor({32}, 0));
  const TRun run = Xcurconv({"--theme", windows, "--to", "hyprcursor", "-s", "24,48", Hypr});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::vector<uint8_t> zip = ReadFileBytes(Hypr + "/hyprcursors/default.hlc");
  const THyprShape shape = ReadHyprShape(zip.data(), zip.size());
  std::vector<int32_t> sizes;
  for (const THyprSize& size : shape.Meta.Sizes) sizes.push_back(size.Size);
  EXPECT_EQ(sizes, (std::vector<int32_t>{24, 32, 48}));
  EXPECT_FALSE(shape.Meta.Overrides.empty());
}

TEST_F(HyprcursorTest, AThemeIsNotWrittenAsItsOwnKind) {
  MakeXTheme();
  ASSERT_EQ(Xcurconv({"--theme", X, "--to", "hyprcursor", Hypr}).ExitStatus, 0);
  const TRun run = Xcurconv({"--theme", Hypr, "--to", "hyprcursor", Dir.File("again")});
  EXPECT_EQ(run.ExitStatus, 2);
  EXPECT_NE(run.Err.find("is already a theme of --to hyprcursor"), std::string::npos) << run.Err;
}

// A theme built from SVG sources for x and hyprcursor into one folder: each
// shape holds its SVGs themselves with the colours swapped, every name as
// an override, a hotspot that rounds as the X sizes' do; rendered, its
// frames match the X files' images.
class HyprBuildTest : public testing::BuildTest {};

TEST_F(HyprBuildTest, FromSvgSourcesBesideTheXTheme) {
  const TRun run = Build({"--to", "x,hyprcursor"});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const std::string theme = Out + "/Fixture";
  EXPECT_TRUE(IsXcursorTheme(theme));
  EXPECT_NE(ReadText(theme + "/manifest.hl").find("name = Fixture\n"), std::string::npos);
  struct TCase {
    const char* Name;
    std::vector<std::string> Frames;  // in the sources
    double HotX;
    double HotY;
    uint32_t DelayMs;
  };
  const TCase cases[] = {
      {"left_ptr", {"left_ptr.svg"}, 55, 17, 0},
      {"wait", {"wait/wait-01.svg", "wait/wait-02.svg", "wait/wait-03.svg"}, 128, 128, 100},
      {"grab", {"grab.svg"}, 100, 90, 0},
  };
  for (const TCase& c : cases) {
    const std::vector<uint8_t> zip = ReadFileBytes(theme + "/hyprcursors/" + c.Name + ".hlc");
    const THyprShape shape = ReadHyprShape(zip.data(), zip.size());
    EXPECT_EQ(shape.Meta.Resize, TResizeAlgorithm::NoResize) << c.Name;
    ASSERT_EQ(shape.Meta.Sizes.size(), c.Frames.size()) << c.Name;
    for (size_t f = 0; f < c.Frames.size(); ++f) {
      EXPECT_EQ(shape.Meta.Sizes[f].Size, 0) << c.Name;
      EXPECT_EQ(shape.Meta.Sizes[f].DelayMs, c.Frames.size() > 1 ? c.DelayMs : 0u) << c.Name;
      EXPECT_EQ(shape.Files[f].Bytes, ReadFileBytes(Reference(Sources + "/" + c.Frames[f]))) << c.Name;
    }
    // Every name the X theme links to the cursor is an override, and no other.
    std::set<std::string> linked;
    for (const auto& entry : std::filesystem::directory_iterator(theme + "/cursors"))
      if (entry.is_symlink() && std::filesystem::read_symlink(entry.path()) == c.Name)
        linked.insert(entry.path().filename().string());
    EXPECT_FALSE(linked.empty()) << c.Name;
    EXPECT_EQ(std::set<std::string>(shape.Meta.Overrides.begin(), shape.Meta.Overrides.end()), linked) << c.Name;
    const std::vector<testing::TXImage> x = testing::LoadXImages(theme + "/cursors/" + c.Name);
    ASSERT_FALSE(x.empty()) << c.Name;
    for (const testing::TXImage& image : x) {
      EXPECT_EQ(std::llround(image.Size * shape.Meta.HotX), image.HotX) << c.Name << " at " << image.Size;
      EXPECT_EQ(std::llround(image.Size * shape.Meta.HotY), image.HotY) << c.Name << " at " << image.Size;
    }
    TNotes notes;
    const TCursor read = CursorOfHyprShape(shape, FormatOf(TFileKind::Xcursor)->Holds, notes);
    size_t index = 0;
    for (const int32_t size : {24, 32}) {
      for (size_t step = 0; step < read.Steps.size(); ++step) {
        const testing::TXImage& want = x[index++];
        const auto& images = read.Frames[read.Steps[step].Frame].Images;
        const auto image = std::find_if(images.begin(), images.end(),
                                        [&](const TSizedImage& i) { return i.Nominal == size; });
        ASSERT_NE(image, images.end()) << size;
        ASSERT_EQ(image->Picture.Pixels.size(), want.Pixels.size());
        for (size_t p = 0; p < want.Pixels.size(); ++p)
          ASSERT_EQ(PremultipliedArgb(image->Picture.Pixels[p]), want.Pixels[p]) << c.Name << " at " << size;
      }
    }
  }
  const std::vector<uint8_t> arrow = ReadFileBytes(theme + "/hyprcursors/left_ptr.hlc");
  const std::vector<std::string> overrides = ReadHyprShapeMeta(arrow.data(), arrow.size()).Overrides;
  for (const char* name : {"default", "arrow", "top_left_arrow"})
    EXPECT_NE(std::find(overrides.begin(), overrides.end(), name), overrides.end()) << name;
}

}  // namespace
}  // namespace tandor::xcur
