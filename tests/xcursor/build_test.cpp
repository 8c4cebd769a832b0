// xcurconv --build: a theme from SVG sources and a build file in clickgen's
// form, written for X and Windows in one run, checked against rsvg-convert
// (the reference renderer), libXcursor (the reader desktops use) and the
// project's own Windows reader.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/streams.h"
#include "document/cursor_names.h"
#include "document/formats/format_table.h"
#include "document/formats/install_inf.h"
#include "tests/fixtures/build_fixtures.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/rsvg_reference.h"
#include "tests/fixtures/svg_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/build_theme.h"
#include "tests/xcursor/folder_tree.h"
#include "tests/xcursor/x_images.h"
#include "tests/xcursor/xcurconv_run.h"
#include "xcursor/cli.h"

namespace tandor::xcur {
namespace {

using testing::BuildTest;
using testing::FolderTree;
using testing::TFolderTree;
using testing::Xcurconv;

// Scales a hotspot given on a 256-unit drawing to a pixel of an image Size pixels wide, rounding
// half up. For 55 at size 24, 55 * 24 / 256 = 5.16, plus 0.5 and floored gives 5; 17 gives 2. The
// clamp keeps the far edge inside the image: 256 at size 24 would be 24 and becomes 23.
int32_t Hotspot(double Hot, int32_t Size) {
  return std::clamp(static_cast<int32_t>(std::floor(Hot * Size / 256 + 0.5)), 0, Size - 1);
}

// The largest difference of one channel between libXcursor's image
// (premultiplied ARGB) and the reference (straight RGBA), premultiplied.
int PremultipliedDifference(const testing::TXImage& Image, const tandor::fixtures::TRgbaImage& Reference) {
  // Images of different sizes have no common pixel index, so the loop below must not run. 256 is
  // one more than two 8-bit channels can differ by, so no tolerance in the channel range accepts
  // it.
  if (static_cast<int>(Image.Width) != Reference.Width || static_cast<int>(Image.Height) != Reference.Height)
    return 256;
  int largest = 0;
  for (size_t i = 0; i < Image.Pixels.size(); ++i) {
    const uint32_t p = Image.Pixels[i];
    const uint8_t* r = &Reference.Rgba[i * 4];
    const int a = r[3];
    // Adding 127 before the integer division rounds to the nearest level: 200 at alpha 128 is
    // 25600 / 255 = 100.4 and gives 100. The reference has to be multiplied here because
    // libXcursor's pixels already carry their alpha.
    const auto premultiplied = [&](int C) { return (C * a + 127) / 255; };
    // The packed pixel holds alpha in its top byte, then red, green and blue, while the reference
    // has alpha last. Alpha itself is compared as it stands.
    largest = std::max({largest, std::abs(static_cast<int>(p >> 24) - a),
                        std::abs(static_cast<int>((p >> 16) & 0xff) - premultiplied(r[0])),
                        std::abs(static_cast<int>((p >> 8) & 0xff) - premultiplied(r[1])),
                        std::abs(static_cast<int>(p & 0xff) - premultiplied(r[2]))});
  }
  return largest;
}

// Each X size of each frame: the nominal size its pixel size, the pixels
// within one level of rsvg-convert's at that size, the hotspot by the
// rounding rule, the delay the file gives.
void ExpectXCursor(const std::string& Path, const std::vector<std::string>& References, double HotX, double HotY,
                   uint32_t DelayMs, const std::vector<int32_t>& Sizes) {
  const std::vector<testing::TXImage> loaded = testing::LoadXImages(Path);
  // The walk below takes one image per size and reference without looking at the end of the
  // vector, so the count must be right first. The assertion leaves only this helper; the calling
  // test goes on.
  ASSERT_EQ(loaded.size(), Sizes.size() * References.size()) << Path;
  size_t index = 0;
  for (const int32_t size : Sizes) {
    for (const std::string& reference : References) {
      // The order is part of the expectation: sizes as listed, and within one size the frames in
      // playing order. With two sizes and three frames, index 4 is the second frame of the second
      // size.
      const testing::TXImage& image = loaded[index++];
      EXPECT_EQ(static_cast<int32_t>(image.Size), size) << Path;
      EXPECT_EQ(static_cast<int32_t>(image.Width), size) << Path;
      EXPECT_EQ(static_cast<int32_t>(image.Height), size) << Path;
      EXPECT_EQ(static_cast<int32_t>(image.HotX), Hotspot(HotX, size)) << Path << " at " << size;
      EXPECT_EQ(static_cast<int32_t>(image.HotY), Hotspot(HotY, size)) << Path << " at " << size;
      // A cursor of one frame must carry no delay, even though the build file's fallback settings
      // give x11_delay = 100 to every cursor.
      EXPECT_EQ(image.DelayMs, References.size() > 1 ? DelayMs : 0u) << Path;
      // The reference is rendered anew at each size instead of being scaled, so an image resampled
      // from another size would show up here. One level of tolerance leaves room for rounding in
      // the premultiplication.
      EXPECT_LE(PremultipliedDifference(image, tandor::fixtures::RsvgConvert(reference, size)), 1)
          << Path << " at " << size;
    }
  }
}

// Reduces a tree entry to what a test can state in advance: a link is kept whole with its target,
// as in "link left_ptr", and another entry is cut at its first space, which leaves "file" for a
// regular file. A path that is not in the tree gives an empty string, so a comparison fails with a
// readable message instead of throwing.
std::string Entry(const TFolderTree& Tree, const std::string& Path) {
  const auto found = Tree.find(Path);
  if (found == Tree.end()) return "";
  return found->second.rfind("link ", 0) == 0 ? found->second : found->second.substr(0, found->second.find(' '));
}

// Follows the X output from names to pixels. The links are checked first as text in the tree, then
// the three cursor files are loaded and compared with references made from the same sources.
TEST_F(BuildTest, XThemeFromSvgSources) {
  const testing::TRun run = Build();
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  const std::string x = Out + "/Fixture";
  const TFolderTree tree = FolderTree(x);
  // Every x11_symlinks name, and the names the role and shapes add.
  for (const char* link : {"default", "arrow", "top_left_arrow", "left_arrow"})
    EXPECT_EQ(Entry(tree, std::string("/cursors/") + link), "link left_ptr") << link;
  // Only "watch" stands in the build file. The hash is a name the program has to add by itself.
  for (const char* link : {"watch", "0426c94ea35c87780ff01dc239897213"})
    EXPECT_EQ(Entry(tree, std::string("/cursors/") + link), "link wait") << link;
  // The grab hand plays no Windows role and is written to X all the same.
  for (const char* link : {"openhand", "5aca4d189052212118709018842178c0"})
    EXPECT_EQ(Entry(tree, std::string("/cursors/") + link), "link grab") << link;
  EXPECT_EQ(Entry(tree, "/index.theme"), "file");
  const std::vector<uint8_t> index = tandor::fixtures::ReadFileBytes(x + "/index.theme");
  const std::string indexText(index.begin(), index.end());
  // The line end is part of the searched text, so a longer name that merely begins with Fixture
  // does not match.
  EXPECT_NE(indexText.find("Name=Fixture\n"), std::string::npos) << indexText;
  EXPECT_NE(indexText.find("Comment=Cursors drawn for the tests\n"), std::string::npos) << indexText;

  // left_ptr sets no hotspot of its own, so 55 and 17 come from the fallback settings. They land
  // on pixel 5,2 at size 24 and on 7,2 at size 32.
  ExpectXCursor(x + "/cursors/left_ptr", {Reference(Sources + "/left_ptr.svg")}, 55, 17, 0, {24, 32});
  std::vector<std::string> frames;
  // SetUp numbers the files from 1, and the references must be collected in that same order
  // because ExpectXCursor pairs them with the loaded frames by position. The fixed "0" before the
  // number holds for up to nine frames.
  for (int frame = 1; frame <= testing::SpinnerFrames; ++frame)
    frames.push_back(Reference(Sources + "/wait/wait-0" + std::to_string(frame) + ".svg"));
  // The hotspot 128,128 is wait's own and overrides the fallback, giving 12,12 at size 24 and
  // 16,16 at 32. The delay of 100 ms is still the fallback's.
  ExpectXCursor(x + "/cursors/wait", frames, 128, 128, 100, {24, 32});
  ExpectXCursor(x + "/cursors/grab", {Reference(Sources + "/grab.svg")}, 100, 90, 0, {24, 32});
}

// Reads the Windows theme back through the project's own readers: the role table from install.inf,
// then the arrow's images pixel by pixel.
TEST_F(BuildTest, WindowsThemeFromSvgSources) {
  const testing::TRun run = Build();
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  const std::string windows = Out + "/Fixture-Windows";
  const TScheme scheme = ReadInstallInf(tandor::fixtures::ReadFileBytes(windows + "/install.inf"));
  EXPECT_EQ(scheme.Name, "Fixture");
  const int arrow = RoleByRegistryName("Arrow");
  const int wait = RoleByRegistryName("Wait");
  // The build file says "Pointer" and "Busy", while the files written carry the registry names of
  // those roles. The animated one gets .ani and the still one .cur.
  EXPECT_EQ(scheme.Files[static_cast<size_t>(arrow)], "Arrow.cur");
  EXPECT_EQ(scheme.Files[static_cast<size_t>(wait)], "Wait.ani");
  struct stat st;
  EXPECT_EQ(::stat((windows + "/uninstall.inf").c_str(), &st), 0);
  // Each win_sizes size, the art of its size centred on its canvas.
  const std::string reference = Reference(Sources + "/left_ptr.svg");
  TFileStream file(windows + "/Arrow.cur", TFileStream::Mode::OpenRead);
  TNotes notes;
  const TCursor cursor = ReadCursor(file, windows + "/Arrow.cur", FormatOf(TFileKind::Ani)->Holds, notes);
  ASSERT_EQ(cursor.Frames.size(), 1u);
  const std::vector<TSizedImage>& images = cursor.Frames[0].Images;
  // The loop indexes the two-entry table below with i, so the number of images has to be settled
  // before it runs.
  ASSERT_EQ(images.size(), 2u);
  // These pairs mirror win_sizes in the build file, "22:32" and "48:48": the side of the drawing,
  // then the side of the image that holds it.
  const struct {
    int32_t Art;
    int32_t Canvas;
  } sizes[] = {{22, 32}, {48, 48}};
  for (size_t i = 0; i < images.size(); ++i) {
    const TPicture& picture = images[i].Picture;
    const int32_t art = sizes[i].Art;
    // Art of 22 on a canvas of 32 leaves 10 pixels, 5 on each side. Art of 48 on 48 leaves none,
    // so its offset is 0.
    const int32_t offset = (sizes[i].Canvas - art) / 2;
    ASSERT_EQ(picture.Width, sizes[i].Canvas);
    ASSERT_EQ(picture.Height, sizes[i].Canvas);
    // The hotspot is scaled to the art and then moved with it, not scaled to the canvas. At 22 on
    // 32 that is 5 + 5 = 10 across and 1 + 5 = 6 down.
    EXPECT_EQ(images[i].HotX, Hotspot(55, art) + offset);
    EXPECT_EQ(images[i].HotY, Hotspot(17, art) + offset);
    const tandor::fixtures::TRgbaImage rendered = tandor::fixtures::RsvgConvert(reference, art);
    int largest = 0;
    for (int32_t y = 0; y < picture.Height; ++y) {
      for (int32_t x = 0; x < picture.Width; ++x) {
        const TRgba p = picture.Pixels[static_cast<size_t>(y * picture.Width + x)];
        const bool inArt = x >= offset && x < offset + art && y >= offset && y < offset + art;
        // The margin has no counterpart in the rendered reference, and indexing with it would
        // leave the reference's buffer. Its pixels only have to be fully transparent.
        if (!inArt) {
          EXPECT_EQ(p.A, 0) << x << "," << y << " at " << sizes[i].Canvas;
          continue;
        }
        // Canvas coordinates are moved back by the offset and then addressed in rows of art
        // pixels, four bytes each. At 22 on 32, canvas pixel 5,5 is byte 0 of the reference.
        const uint8_t* r = &rendered.Rgba[static_cast<size_t>(((y - offset) * art + x - offset) * 4)];
        // With straight alpha the colour of a fully transparent pixel is invisible, so the two
        // sides may differ in it. When only one side is transparent the comparison still runs.
        if (r[3] == 0 && p.A == 0) continue;
        // Both sides are straight RGBA here, so the channels are compared directly, without the
        // multiplication that PremultipliedDifference needs.
        largest =
            std::max({largest, std::abs(p.R - r[0]), std::abs(p.G - r[1]), std::abs(p.B - r[2]), std::abs(p.A - r[3])});
      }
    }
    EXPECT_LE(largest, 1) << "at " << art << ":" << sizes[i].Canvas;
  }
  // The grab hand plays no Windows role: not in the Windows theme.
  EXPECT_NE(::stat((windows + "/grab.cur").c_str(), &st), 0);
}

// -j 1 and -j 4 write the same trees for every target, files (the
// hyprcursor zips too) and link targets alike.
TEST_F(BuildTest, OneThreadAndFourBuildTheSame) {
  ASSERT_EQ(Build({"-j", "1", "--to", "x,windows,hyprcursor"}).ExitStatus, SuccessStatus);
  const TFolderTree one = FolderTree(Out);
  // Two empty or nearly empty trees would compare equal and prove nothing. This bound and the
  // check for a .hlc file make sure that there is output of substance to compare.
  ASSERT_GT(one.size(), 10u);
  ASSERT_EQ(one.count("/Fixture/hyprcursors/wait.hlc"), 1u);
  // The second run writes into the folder the first has filled, hence -f. The first tree was taken
  // before this, so it still describes the single-threaded result.
  ASSERT_EQ(Build({"-j", "4", "-f", "--to", "x,windows,hyprcursor"}).ExitStatus, SuccessStatus);
  EXPECT_TRUE(one == FolderTree(Out));
}

// Every desktop in one pass: X and hyprcursor side by side in OUTDIR/NAME,
// Windows in OUTDIR/NAME-Windows.
TEST_F(BuildTest, EveryTargetInOnePass) {
  // The targets are listed in another order than in the test above. Where each one writes must not
  // depend on that order.
  const testing::TRun run = Build({"--to", "windows,hyprcursor,x"});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  const TFolderTree tree = FolderTree(Out);
  for (const char* name : {"/Fixture/index.theme", "/Fixture/cursors/left_ptr", "/Fixture/manifest.hl",
                           "/Fixture/hyprcursors/left_ptr.hlc", "/Fixture/hyprcursors/grab.hlc",
                           "/Fixture-Windows/Arrow.cur", "/Fixture-Windows/install.inf"})
    EXPECT_EQ(tree.count(name), 1u) << name;
}

// A cursor's own platforms choose the targets that write it: x11 for X and
// hyprcursor, windows for Windows.
TEST_F(BuildTest, ACursorsPlatformsChooseItsTargets) {
  std::string toml = testing::BuildFile;
  // The line has to go into the [cursors.wait] table, so it is inserted right behind that table's
  // win_name line. The searched text must match the fixture's line exactly, because the position
  // is computed from the result of find without a check.
  toml.insert(toml.find("win_name = \"Busy\"\n") + std::string("win_name = \"Busy\"\n").size(),
              "platforms = [\"windows\"]\n");
  toml += "platforms = [\"x11\"]\n";  // the grab hand's table is the last
  // Replaces the build file that SetUp wrote, so it must come before Build, which passes the same
  // path.
  testing::WriteText(Toml, toml);
  const testing::TRun run = Build({"--to", "x,windows,hyprcursor"});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  const TFolderTree tree = FolderTree(Out);
  // left_ptr has no platforms of its own and therefore appears for both X and Windows. The other
  // two each appear where their new line allows it.
  for (const char* written : {"/Fixture/cursors/left_ptr", "/Fixture/cursors/grab", "/Fixture/hyprcursors/grab.hlc",
                              "/Fixture-Windows/Arrow.cur", "/Fixture-Windows/Wait.ani"})
    EXPECT_EQ(tree.count(written), 1u) << written;
  // A cursor kept from X must take its links along: "watch" would otherwise point at a file that
  // was not written.
  for (const char* left : {"/Fixture/cursors/wait", "/Fixture/cursors/watch", "/Fixture/hyprcursors/wait.hlc"})
    EXPECT_EQ(tree.count(left), 0u) << left;
}

// --to overrides the file's platforms; -n renames the theme.
TEST_F(BuildTest, ToAndNameChooseWhatIsWritten) {
  const testing::TRun run = Build({"--to", "windows", "-n", "Other"});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  struct stat st;
  EXPECT_EQ(::stat((Out + "/Other-Windows/Arrow.cur").c_str(), &st), 0);
  // The build file's platforms name x11 as well, so an X theme folder here would mean that --to
  // had only added to them. The next line shows that the old name is not used beside the new one.
  EXPECT_NE(::stat((Out + "/Other").c_str(), &st), 0);
  EXPECT_NE(::stat((Out + "/Fixture-Windows").c_str(), &st), 0);
}

// --inherits names what the built X theme inherits from; without it,
// DefaultInheritedTheme.
TEST_F(BuildTest, InheritsGoesIntoIndexTheme) {
  ASSERT_EQ(Build({"--to", "x"}).ExitStatus, SuccessStatus);
  std::vector<uint8_t> index = tandor::fixtures::ReadFileBytes(Out + "/Fixture/index.theme");
  EXPECT_NE(std::string(index.begin(), index.end()).find("Inherits=Adwaita\n"), std::string::npos);
  // -f is passed because the theme of the first run is still in the output folder, and its
  // index.theme has to be replaced.
  ASSERT_EQ(Build({"--to", "x", "--inherits", "Breeze", "-f"}).ExitStatus, SuccessStatus);
  index = tandor::fixtures::ReadFileBytes(Out + "/Fixture/index.theme");
  EXPECT_NE(std::string(index.begin(), index.end()).find("Inherits=Breeze\n"), std::string::npos);
}

// A missing frame refuses its cursor by name; the rest of the theme is
// written, and the status is 1.
TEST_F(BuildTest, ACursorThatFailsIsLeftOut) {
  // SetUp has already written this source, so it is taken away here, before the build looks for
  // it. The build file still names it.
  ASSERT_EQ(::unlink((Sources + "/grab.svg").c_str()), 0);
  const testing::TRun run = Build({"--to", "x"});
  EXPECT_EQ(run.ExitStatus, RefusedStatus) << run.Err;
  EXPECT_NE(run.Err.find("grab"), std::string::npos) << run.Err;
  struct stat st;
  EXPECT_EQ(::stat((Out + "/Fixture/cursors/left_ptr").c_str(), &st), 0);
  // lstat looks at the entry itself. With stat, a link left behind with no target would count as
  // absent and go unnoticed.
  EXPECT_NE(::lstat((Out + "/Fixture/cursors/grab").c_str(), &st), 0);
}

// The fixture theme as its author keeps it: the X file with a render.json
// variant's colours gives every x11_symlinks name as a link, and pixels of
// that variant; the Windows file writes Windows only (its platforms), every
// win_name role named in install.inf.
TEST(BuildFixtureTheme, BothBuildFilesOfOneSourceTree) {
  tandor::testing::TTempDir dir{"xcurconv-build-fixture"};
  const tandor::fixtures::TSvgThemeSpec spec;
  tandor::fixtures::WriteSvgTheme(dir.Path(), spec);
  // The variant serves twice: its name selects the colours for the program through --colors-from,
  // and its swaps make the reference image further down.
  const tandor::fixtures::TRenderVariant& variant = tandor::fixtures::RenderVariants().front();
  const std::string out = dir.File("out");
  const testing::TRun x = Xcurconv({"--build", dir.File(tandor::fixtures::XBuildFileName), "--colors-from",
                                    dir.File(tandor::fixtures::RenderJsonFileName) + ":" + variant.Name, "-o", out});
  ASSERT_EQ(x.ExitStatus, SuccessStatus) << x.Err;
  const std::string theme = out + "/" + tandor::fixtures::SvgThemeName;
  const TFolderTree tree = FolderTree(theme);
  const std::vector<tandor::fixtures::TSvgThemeCursor> cursors = tandor::fixtures::SvgThemeCursors(spec);
  for (const tandor::fixtures::TSvgThemeCursor& cursor : cursors) {
    EXPECT_EQ(Entry(tree, "/cursors/" + cursor.XName), "file") << cursor.XName;
    for (const std::string& link : cursor.Links)
      EXPECT_EQ(Entry(tree, "/cursors/" + link), "link " + cursor.XName) << link;
  }
  // The expected picture is made without the program's help, from the first cursor's drawing with
  // the variant's swaps applied. They run one after another, so each works on the text the
  // previous one left.
  std::string text = tandor::fixtures::SvgThemeFrame(cursors.front(), 0);
  for (const TColorSwap& swap : variant.Colors) text = tandor::fixtures::ReplacedText(text, swap.Match, swap.Replace);
  const std::string reference = dir.File("reference.svg");
  tandor::fixtures::WriteFileBytes(reference, std::vector<uint8_t>(text.begin(), text.end()));
  // Passing one reference with a delay of 0 means that the first cursor of the fixture theme has
  // to be a still one.
  ExpectXCursor(theme + "/cursors/" + cursors.front().XName, {reference}, cursors.front().HotX, cursors.front().HotY, 0,
                spec.XSizes);

  // The same output folder serves again without -f, since Windows output goes to a folder of its
  // own with the suffix -Windows.
  const testing::TRun windows = Xcurconv({"--build", dir.File(tandor::fixtures::WindowsBuildFileName), "-o", out});
  ASSERT_EQ(windows.ExitStatus, SuccessStatus) << windows.Err;
  const TScheme scheme = ReadInstallInf(tandor::fixtures::ReadFileBytes(theme + "-Windows/install.inf"));
  for (const tandor::fixtures::TSvgThemeCursor& cursor : cursors) {
    if (cursor.WinName.empty()) continue;
    const int role = RoleByFileName(cursor.WinName);
    // A name that is no role gives a negative number, which the cast below would turn into a huge
    // index. The assertion stops the test before that.
    ASSERT_GE(role, 0) << cursor.WinName;
    EXPECT_FALSE(scheme.Files[static_cast<size_t>(role)].empty()) << cursor.WinName;
  }
}

// One wrong command line and the text that must appear in its error output. Name becomes part of
// the test's name, so GoogleTest needs it to be unique and made of letters, digits or underscores.
struct TBuildUsage {
  const char* Name;
  std::vector<std::string> Args;
  const char* Message;
};

class BuildUsageTest : public ::testing::TestWithParam<TBuildUsage> {};

// The message is searched for anywhere in the error output, so the table can hold just the part
// that tells one reason from another.
TEST_P(BuildUsageTest, StatusTwoWithTheReason) {
  const testing::TRun run = Xcurconv(GetParam().Args);
  EXPECT_EQ(run.ExitStatus, UsageStatus) << run.Err;
  EXPECT_NE(run.Err.find(GetParam().Message), std::string::npos) << run.Err;
}

// None of the files named in these rows is created, so each mistake has to be reported from the
// arguments alone. The function at the end gives each case its readable name in place of a number.
INSTANTIATE_TEST_SUITE_P(
    Table, BuildUsageTest,
    ::testing::Values(TBuildUsage{"NoOutput", {"--build", "a.build.toml"}, "--build wants -o OUTDIR"},
                      TBuildUsage{"SourcesWithoutBuild", {"-d", "src", "a"}, "go with --build"},
                      TBuildUsage{"ScalesWithoutBuild", {"--scales", "1.5", "a"}, "go with --build"},
                      TBuildUsage{"WithTheme", {"--build", "a", "--theme", "b", "c", "-o", "o"}, "does not go with"},
                      TBuildUsage{"OtherFile", {"--build", "a", "b", "-o", "o"}, "--build takes no other file"},
                      TBuildUsage{"UnknownTarget",
                                  {"--build", "a", "--to", "x,png", "-o", "o"},
                                  "--to png writes no theme (--build goes with --to x"},
                      TBuildUsage{
                          "BadName", {"--build", "a", "-n", "../up", "-o", "o"}, "-n: the theme name \"../up\" holds"},
                      TBuildUsage{"BadColors", {"--build", "a", "--colors", "green", "-o", "o"}, "--colors"},
                      TBuildUsage{"ColorsFromWithoutKey",
                                  {"--build", "a", "--colors-from", "render.json", "-o", "o"},
                                  "--colors-from wants render.json:KEY"}),
    [](const ::testing::TestParamInfo<TBuildUsage>& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor::xcur
