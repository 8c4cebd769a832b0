#include "document/formats/clickgen_build.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "document/cursor_names.h"
#include "document/cursor_recipe.h"
#include "tests/document/formats/theme_recorder.h"
#include "tests/fixtures/build_fixtures.h"
#include "tests/fixtures/refusal.h"
#include "tests/fixtures/svg_fixtures.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor {
namespace {

using testing::TTempDir;
using testing::TThemeRecorder;
using testing::WriteText;

// The message Work was refused with. The colour and JSON tests call this before they know which
// outcome a case expects and print the result when a comparison fails, so it must also return for
// Work that succeeds.
std::string Refusal(const std::function<void()>& Work) { return fixtures::RefusalOf(Work); }

// A sources folder holding Files (relative paths, folders made), each a
// small text: the reader looks files up, it never opens them.
class TSources {
public:
  // With no Files the folder still exists but is empty, which the tests of bad files need: there a
  // refusal has to come from the text, not from an unreadable sources folder.
  explicit TSources(const std::vector<std::string>& Files = {}) {
    for (const std::string& file : Files) Add(file);
  }
  void Add(const std::string& File) {
    // Makes the parent folders from the outermost in: "art/spin/s-01.svg" has slashes at 3 and 8,
    // giving "art" and then "art/spin". The order matters because mkdir makes one level at a time.
    // Its result is ignored since a folder made for an earlier file is already there, which is no
    // failure here.
    for (size_t slash = File.find('/'); slash != std::string::npos; slash = File.find('/', slash + 1))
      ::mkdir(FDir.File(File.substr(0, slash)).c_str(), 0755);
    WriteText(FDir.File(File), "<svg/>");
  }
  const std::string& Path() const { return FDir.Path(); }
  // Gives a path whether or not a file is there. The tests pass x.build.toml without writing it:
  // ParseBuildFile takes the text itself and needs the path for its messages and for the folder
  // that bitmaps_dir starts from.
  std::string File(const std::string& Name) const { return FDir.File(Name); }

private:
  TTempDir FDir{"clickgen-sources"};
};

// Parses Toml as if it were x.build.toml inside Sources. The sources folder is set here, over
// whatever Options held, so bitmaps_dir has no say; a test about bitmaps_dir must call
// ParseBuildFile itself. Options is a copy, so the caller's stays as it was.
TBuildFile Parse(const std::string& Toml, const TSources& Sources, TThemeRecorder& Report, TBuildOptions Options = {}) {
  Options.SourcesFolder = Sources.Path();
  return ParseBuildFile(Toml, Sources.File("x.build.toml"), Options, Report);
}

// A negative role means the cursor plays none and gives "", the same mark RoleCase uses for no
// role. Other values index Roles() unchecked, so Role must come from that table.
std::string RoleName(int Role) { return Role < 0 ? "" : Roles()[static_cast<size_t>(Role)].RegistryName; }

// True when some line holds Part at any place. It does not say which cursor the line is about;
// where that matters, either Part names the cursor or HasLine is used.
bool Has(const std::vector<std::string>& Lines, const std::string& Part) {
  for (const std::string& line : Lines)
    if (line.find(Part) != std::string::npos) return true;
  return false;
}

// A line of Lines that starts with Start and holds Part.
bool HasLine(const std::vector<std::string>& Lines, const std::string& Start, const std::string& Part) {
  // Searching backwards from position 0 can match only at 0, so this is a test for "starts with".
  // Part is then looked for behind Start, so that a word already in the path or the cursor's name
  // cannot pass for the reason of a refusal.
  for (const std::string& line : Lines)
    if (line.rfind(Start, 0) == 0 && line.find(Part, Start.size()) != std::string::npos) return true;
  return false;
}

// One line each, for the text of failed checks: when a cursor is gone, the recorded refusal shows
// why.
std::string Joined(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines) text += line + "\n";
  return text;
}

// ---- Recipes -----------------------------------------------------------------

TEST(ClickgenBuildTest, CursorKeysReplaceTheFallbackTableKeyByKey) {
  // The folder holds .svg files while the keys below say .png, so this test also relies on the SVG
  // of the same name standing in for the PNG.
  const TSources sources({"a.svg", "b.svg"});
  TThemeRecorder report;
  const TBuildFile build = Parse(R"(
[cursors.fallback_settings]
x11_sizes = [32, 24, 24]
win_sizes = ["22:32", 48]
x_hotspot = 10
y_hotspot = 20
x11_delay = 30
win_delay = 4

[cursors.a]
png = "a.png"
x11_name = "a"

[cursors.b]
png = "b.png"
x11_name = "b"
x_hotspot = 100.5
x11_sizes = [64]
win_sizes = "32:64"
x11_delay = 70
)",
                                 sources, report);
  // This must stop the test on failure, because the lines below index Cursors and follow the
  // Recipe pointers.
  ASSERT_EQ(build.Theme.Cursors.size(), 2u) << Joined(report.Lines);
  const TCursorRecipe& a = *build.Theme.Cursors[0].Recipe;
  EXPECT_EQ(a.Frames, std::vector<std::string>{sources.File("a.svg")});
  EXPECT_EQ(a.HotX, 10);
  EXPECT_EQ(a.HotY, 20);
  EXPECT_EQ(a.Canvas, 0);  // from the first frame
  // The file gives [32, 24, 24]: sizes come out ascending and without repeats.
  EXPECT_EQ(a.XSizes, (std::vector<int32_t>{24, 32}));
  ASSERT_EQ(a.WindowsSizes.size(), 2u);
  // "22:32" is art of 22 in a canvas of 32. The bare 48 in the same list stands for both, so art
  // and canvas are 48.
  EXPECT_EQ(a.WindowsSizes[0].Art, 22);
  EXPECT_EQ(a.WindowsSizes[0].Canvas, 32);
  EXPECT_EQ(a.WindowsSizes[1].Art, 48);
  EXPECT_EQ(a.WindowsSizes[1].Canvas, 48);
  EXPECT_EQ(a.XDelayMs, 30u);
  EXPECT_EQ(a.WindowsDelayJiffies, 4u);
  const TCursorRecipe& b = *build.Theme.Cursors[1].Recipe;
  // Hotspots may have a fraction; a reader that cut them to whole numbers would give 100 here.
  EXPECT_EQ(b.HotX, 100.5);
  EXPECT_EQ(b.HotY, 20);  // the fallback's
  // A cursor's list replaces the fallback's as a whole. Were the two merged, this would be 24, 32,
  // 64.
  EXPECT_EQ(b.XSizes, std::vector<int32_t>{64});
  ASSERT_EQ(b.WindowsSizes.size(), 1u);
  EXPECT_EQ(b.WindowsSizes[0].Art, 32);
  EXPECT_EQ(b.WindowsSizes[0].Canvas, 64);
  EXPECT_EQ(b.XDelayMs, 70u);
  // The cursor sets x11_delay but no win_delay, so the fallback's 4 stays. It is not worked out
  // anew from the cursor's 70 ms: a delay in jiffies follows from the X delay only when neither
  // table gives one.
  EXPECT_EQ(b.WindowsDelayJiffies, 4u);
  EXPECT_EQ(build.Theme.Cursors[1].Source, sources.File("b.svg"));
}

TEST(ClickgenBuildTest, WhatTheFileLeavesOutStaysForTheProgram) {
  const TSources sources({"a.png", "w-1.png", "w-2.png"});
  TThemeRecorder report;
  const TBuildFile build = Parse(R"(
[cursors.a]
png = "a.png"
x11_name = "a"
[cursors.w]
png = "w-*.png"
x11_name = "w"
x11_delay = 100
)",
                                 sources, report);
  ASSERT_EQ(build.Theme.Cursors.size(), 2u) << Joined(report.Lines);
  const TCursorRecipe& a = *build.Theme.Cursors[0].Recipe;
  // Empty lists mean that the build file made no choice. Whoever uses the recipe must be ready to
  // fill in sizes itself.
  EXPECT_TRUE(a.XSizes.empty());
  EXPECT_TRUE(a.WindowsSizes.empty());
  EXPECT_EQ(a.HotX, 0);
  EXPECT_EQ(a.XDelayMs, DefaultBuildDelayMs);
  // Without win_delay, the X delay in jiffies: 100 ms is 6.
  EXPECT_EQ(build.Theme.Cursors[1].Recipe->WindowsDelayJiffies, 6u);
  EXPECT_TRUE(build.Platforms.empty());
  // CursorPlatforms has one entry for each cursor, so two cursors that name no platform give two
  // empty lists rather than an empty outer list.
  EXPECT_EQ(build.CursorPlatforms, (std::vector<std::vector<std::string>>{{}, {}}));
}

TEST(ClickgenBuildTest, ThemeAndConfigTablesAndTheOptions) {
  const TSources sources({"bitmaps/a.svg"});
  const std::string toml = R"(
[theme]
name = "Bibata-Like"
comment = "From the file"
website = "https://example.org"
[config]
bitmaps_dir = "bitmaps"
out_dir = "themes"
platforms = ["x11", "windows"]
[cursors.fallback_settings]
platforms = "x11"
[cursors.a]
png = "a.png"
x11_name = "a"
)";
  TThemeRecorder report;
  // Without -d, bitmaps_dir from the build file's folder.
  const TBuildFile build = ParseBuildFile(toml, sources.File("x.build.toml"), {}, report);
  EXPECT_EQ(build.Theme.Name, "Bibata-Like");
  EXPECT_EQ(build.Theme.Comment, "From the file");
  EXPECT_EQ(build.Website, "https://example.org");
  // out_dir is handed on as written, while bitmaps_dir, two checks below, has been joined to the
  // folder of the build file. Whoever uses OutFolder must decide what it is relative to.
  EXPECT_EQ(build.OutFolder, "themes");
  EXPECT_EQ(build.Platforms, (std::vector<std::string>{"x11", "windows"}));
  EXPECT_EQ(build.Theme.Folder, sources.File("bitmaps"));
  ASSERT_EQ(build.Theme.Cursors.size(), 1u) << Joined(report.Lines);
  EXPECT_EQ(build.Theme.Cursors[0].Recipe->Frames, std::vector<std::string>{sources.File("bitmaps/a.svg")});
  // The fallback table's platforms reach the cursor, and a single string counts as a list of one.
  // They stay apart from build.Platforms, which holds the [config] table's two.
  EXPECT_EQ(build.CursorPlatforms, std::vector<std::vector<std::string>>{{"x11"}});

  TBuildOptions options;
  // With a sources folder given, it is taken as it stands. Were the file's bitmaps_dir still
  // joined to it, the reader would look in bitmaps/bitmaps, find nothing there, and the count of
  // cursors below would fail.
  options.SourcesFolder = sources.File("bitmaps");
  options.Name = "Given";
  options.Comment = "Given too";
  options.Colors = {{"#00FF00", "#FFFFFF"}};
  const TBuildFile given = ParseBuildFile(toml, sources.File("x.build.toml"), options, report);
  EXPECT_EQ(given.Theme.Name, "Given");
  EXPECT_EQ(given.Theme.Comment, "Given too");
  ASSERT_EQ(given.Theme.Cursors.size(), 1u);
  // The build file has no key for these colours in this test; they come in through the options and
  // are stored in the cursor's recipe, where drawing can find them.
  ASSERT_EQ(given.Theme.Cursors[0].Recipe->Colors.size(), 1u);
  EXPECT_EQ(given.Theme.Cursors[0].Recipe->Colors[0].Replace, "#FFFFFF");
}

TEST(ClickgenBuildTest, UnknownKeysAreNotedWithTheirLine) {
  const TSources sources({"a.svg"});
  TThemeRecorder report;
  const TBuildFile build = Parse("[cursors.a]\npng = \"a.png\"\nx11_name = \"a\"\nx11_sise = [24]\n", sources, report);
  EXPECT_EQ(build.Theme.Cursors.size(), 1u);
  // The column is that of the value, not of the key: "x11_sise = " takes 11 characters, so the
  // bracket stands at 12. The cursor is kept, since an unknown key is only noted.
  EXPECT_TRUE(Has(report.Lines, "line 4, column 12: [cursors.a] x11_sise is no key")) << Joined(report.Lines);
}

// ---- Sizes and delays --------------------------------------------------------

struct SizeCase {
  std::string Name;
  std::string Line;      // one line of [cursors.a]
  // A third form, "D:30/2", gives the X delay in milliseconds and the Windows delay in jiffies.
  // The prefix picks the branch in the test below, so a refusal text must not start with "X:",
  // "W:" or "D:".
  std::string Expected;  // the sizes "X:24,32" or "W:22/32,48/48", else a part of the refusal
};
// GoogleTest prints a failing case through this operator, found by the type's namespace; without
// it the parameter would show as raw bytes.
std::ostream& operator<<(std::ostream& Out, const SizeCase& Case) { return Out << Case.Name; }

// "[1, 2, ...]" of Count sizes.
std::string SizeList(size_t Count) {
  // SizeList(3) is "[1, 2, 3]". The numbers all differ, so a list one over the limit is too long
  // whether or not repeats are counted, and at 65 entries each number is still a valid size for X
  // and for Windows. Count must be at least 1, as 0 gives a lone "]".
  std::string list;
  for (size_t i = 1; i <= Count; ++i) list += (i == 1 ? "[" : ", ") + std::to_string(i);
  return list + "]";
}
class ClickgenSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ClickgenSizeTest, ReadOrRefused) {
  const TSources sources({"a.svg", "w-01.svg", "w-02.svg"});
  TThemeRecorder report;
  // A delay of zero is refused for a cursor with frames to step through, so lines that name a
  // delay get the two-frame w-*.png. The others get a still picture.
  const std::string png = GetParam().Line.find("delay") != std::string::npos ? "w-*.png" : "a.png";
  const TBuildFile build =
      Parse("[cursors.a]\npng = \"" + png + "\"\nx11_name = \"a\"\n" + GetParam().Line + "\n", sources, report);
  const std::string& expected = GetParam().Expected;
  // A known prefix means the line must be read: the recipe is written back in the same notation
  // and compared without the prefix. Anything else is part of a refusal, and then the cursor must
  // be gone as well as the message recorded.
  if (expected.rfind("X:", 0) == 0 || expected.rfind("W:", 0) == 0 || expected.rfind("D:", 0) == 0) {
    ASSERT_EQ(build.Theme.Cursors.size(), 1u) << Joined(report.Lines);
    const TCursorRecipe& recipe = *build.Theme.Cursors[0].Recipe;
    std::string got;
    if (expected[0] == 'X')
      for (const int32_t size : recipe.XSizes) got += (got.empty() ? "" : ",") + std::to_string(size);
    else if (expected[0] == 'W')
      for (const TWindowsSize& size : recipe.WindowsSizes)
        got += (got.empty() ? "" : ",") + std::to_string(size.Art) + "/" + std::to_string(size.Canvas);
    else
      got = std::to_string(recipe.XDelayMs) + "/" + std::to_string(recipe.WindowsDelayJiffies);
    EXPECT_EQ(got, expected.substr(2));
  } else {
    EXPECT_TRUE(build.Theme.Cursors.empty());
    EXPECT_TRUE(Has(report.Lines, "refused")) << Joined(report.Lines);
    EXPECT_TRUE(Has(report.Lines, expected)) << Joined(report.Lines);
  }
}

// X sizes run to 1024 and Windows sizes to 256. A bare number past the limit is told its range,
// while "32:512" is answered as not being a size, because strings go by the ART:CANVAS form.
// "0000000000022:32" is refused though its value would be 22. The huge X size must be checked
// before it is narrowed to 32 bits, or it could wrap into the range. NaN compares false with every
// bound, so a check such as x < 0 || x > 32767 would let it through.
INSTANTIATE_TEST_SUITE_P(
    Table, ClickgenSizeTest,
    ::testing::Values(
        SizeCase{"XList", "x11_sizes = [48, 24, 32, 24]", "X:24,32,48"}, SizeCase{"XOne", "x11_sizes = 40", "X:40"},
        SizeCase{"XLargest", "x11_sizes = [1024]", "X:1024"},
        SizeCase{"XTooLarge", "x11_sizes = [24, 1025]", "line 4, column 18: x11_sizes 1025 lies outside 1 to 1024"},
        SizeCase{"XZero", "x11_sizes = [0]", "x11_sizes 0 lies outside"},
        SizeCase{"XNegative", "x11_sizes = [-24]", "x11_sizes -24 lies outside"},
        SizeCase{"XEmpty", "x11_sizes = []", "x11_sizes gives no size"},
        SizeCase{"XTooMany", "x11_sizes = " + SizeList(MaxBuildSizes + 1), "x11_sizes gives more than 64 sizes"},
        SizeCase{"WinTooMany", "win_sizes = " + SizeList(MaxBuildSizes + 1), "win_sizes gives more than 64 sizes"},
        SizeCase{"XText", "x11_sizes = [\"24\"]", "x11_sizes is not a whole number"},
        SizeCase{"XFloat", "x11_sizes = [24.5]", "x11_sizes is not a whole number"},
        SizeCase{"XHuge", "x11_sizes = [99999999999999]", "lies outside"},
        SizeCase{"WinPair", "win_sizes = [\"22:32\", \"48:64\"]", "W:22/32,48/64"},
        SizeCase{"WinOneString", "win_sizes = \"22:32\"", "W:22/32"},
        SizeCase{"WinNumber", "win_sizes = [32, \"24\"]", "W:24/24,32/32"},
        SizeCase{"WinOneNumber", "win_sizes = 48", "W:48/48"},
        SizeCase{"WinLargest", "win_sizes = [\"256:256\"]", "W:256/256"},
        SizeCase{"WinArtOverCanvas", "win_sizes = [\"48:32\"]", "the art is larger than its canvas"},
        SizeCase{"WinTooLarge", "win_sizes = [\"32:512\"]", "is not a size or \"ART:CANVAS\""},
        SizeCase{"WinZero", "win_sizes = [\"0:32\"]", "is not a size"},
        SizeCase{"WinNoCanvas", "win_sizes = [\"22:\"]", "is not a size"},
        SizeCase{"WinSigned", "win_sizes = [\"+22:32\"]", "is not a size"},
        SizeCase{"WinLongDigits", "win_sizes = [\"0000000000022:32\"]", "is not a size"},
        SizeCase{"WinNumberTooLarge", "win_sizes = 257", "win_sizes 257 lies outside 1 to 256"},
        SizeCase{"WinTable", "win_sizes = {a = 1}", "win_sizes holds an item"},
        SizeCase{"Delays", "x11_delay = 30\nwin_delay = 2", "D:30/2"},
        SizeCase{"DelayNegative", "x11_delay = -1", "x11_delay -1 lies outside 0 to"},
        SizeCase{"AnimationDelayZero", "x11_delay = 0", "x11_delay 0 gives its frames no time"},
        SizeCase{"AnimationJiffiesZero", "win_delay = 0", "win_delay 0 gives its frames no time"},
        SizeCase{"HotspotText", "x_hotspot = \"10\"", "x_hotspot is not a number"},
        SizeCase{"HotspotNegative", "y_hotspot = -1", "y_hotspot lies outside 0 to 32767"},
        SizeCase{"HotspotNaN", "y_hotspot = nan", "y_hotspot lies outside"},
        SizeCase{"HotspotInfinite", "x_hotspot = inf", "x_hotspot lies outside"},
        SizeCase{"PlatformUnknown", "platforms = [\"macos\"]", "platforms names \"macos\""}));

// ---- Roles -------------------------------------------------------------------

struct RoleCase {
  std::string XName;    // "" for none
  std::string WinName;  // "" for none
  // Compared with RoleName, which gives "" for -1, so a case without a role needs no branch of its
  // own.
  std::string Role;     // its registry name, "" for none
};
std::ostream& operator<<(std::ostream& Out, const RoleCase& Case) { return Out << Case.XName << "/" << Case.WinName; }
class ClickgenRoleTest : public ::testing::TestWithParam<RoleCase> {};

TEST_P(ClickgenRoleTest, FromWinNameElseFromTheXName) {
  const TSources sources({"a.svg"});
  // The name keys are added only when the case has them. Writing x11_name = "" would not mean
  // "none": an empty name is refused and the cursor would be lost.
  std::string toml = "[cursors.a]\npng = \"a.png\"\n";
  if (!GetParam().XName.empty()) toml += "x11_name = \"" + GetParam().XName + "\"\n";
  if (!GetParam().WinName.empty()) toml += "win_name = \"" + GetParam().WinName + "\"\n";
  TThemeRecorder report;
  const TBuildFile build = Parse(toml, sources, report);
  // The cursor must be kept in each case, also where it plays no role, because an X name alone is
  // enough to build it for X.
  ASSERT_EQ(build.Theme.Cursors.size(), 1u) << Joined(report.Lines);
  EXPECT_EQ(RoleName(build.Theme.Cursors[0].Role), GetParam().Role);
}

// Bibata's and clickgen's Windows names: Pointer is the arrow, Link the hand.
INSTANTIATE_TEST_SUITE_P(Table, ClickgenRoleTest,
                         ::testing::Values(RoleCase{"", "Pointer", "Arrow"}, RoleCase{"", "Help", "Help"},
                                           RoleCase{"", "Work", "AppStarting"}, RoleCase{"", "Busy", "Wait"},
                                           RoleCase{"", "Cross", "Crosshair"}, RoleCase{"", "Text", "IBeam"},
                                           RoleCase{"", "Handwriting", "NWPen"}, RoleCase{"", "Unavailable", "No"},
                                           RoleCase{"", "Unavaliable", "No"}, RoleCase{"", "Vert", "SizeNS"},
                                           RoleCase{"", "Horz", "SizeWE"}, RoleCase{"", "Dgn1", "SizeNWSE"},
                                           RoleCase{"", "Dgn2", "SizeNESW"}, RoleCase{"", "Move", "SizeAll"},
                                           RoleCase{"", "Alternate", "UpArrow"}, RoleCase{"", "Link", "Hand"},
                                           RoleCase{"", "Pin", "Pin"}, RoleCase{"", "Person", "Person"},
                                           // win_name before the X name.
                                           RoleCase{"left_ptr", "Link", "Hand"},
                                           // From the X name, through the role table and the shapes.
                                           RoleCase{"left_ptr", "", "Arrow"}, RoleCase{"pointer", "", "Hand"},
                                           RoleCase{"00008160000006810000408080010102", "", "SizeNS"},
                                           RoleCase{"right_side", "", "SizeWE"}, RoleCase{"dnd-none", "", "No"},
                                           // X names: `link` is the alias arrow, which plays no role.
                                           RoleCase{"link", "", ""}, RoleCase{"copy", "", ""},
                                           RoleCase{"extra", "", ""},
                                           // A win_name that is no role leaves the X name's.
                                           RoleCase{"xterm", "Sparkle", "IBeam"}));

TEST(ClickgenBuildTest, ARoleGoesToTheCursorClaimingItMost) {
  const TSources sources({"a.svg", "b.svg", "c.svg", "d.svg"});
  TThemeRecorder report;
  const TBuildFile build = Parse(R"(
[cursors.a]
png = "a.png"
x11_name = "arrow"
[cursors.b]
png = "b.png"
x11_name = "left_ptr"
[cursors.c]
png = "c.png"
x11_name = "zz-mine"
x11_symlinks = ["wait"]
[cursors.d]
png = "d.png"
win_name = "Pointer"
)",
                                 sources, report);
  // d's win_name beats left_ptr beats arrow; c plays Wait through its link.
  ASSERT_EQ(build.Theme.Cursors.size(), 4u) << Joined(report.Lines);
  // Cursors come back in role order, not file order, with those of no role last. Index 0 is
  // therefore the file's last table, d, which took Arrow.
  EXPECT_EQ(RoleName(build.Theme.Cursors[0].Role), "Arrow");
  // d has only a win_name, so it has nothing to be called by on X.
  EXPECT_TRUE(build.Theme.Cursors[0].Names.empty());
  EXPECT_EQ(RoleName(build.Theme.Cursors[1].Role), "Wait");
  // The cursor's own name comes first and its links follow in file order. Other tests find a
  // cursor through Names.front(), so this order must hold.
  EXPECT_EQ(build.Theme.Cursors[1].Names, (std::vector<std::string>{"zz-mine", "wait"}));
  // The others, of no role, by name.
  EXPECT_EQ(build.Theme.Cursors[2].Names.front(), "arrow");
  EXPECT_EQ(build.Theme.Cursors[2].Role, -1);
  EXPECT_EQ(build.Theme.Cursors[3].Names.front(), "left_ptr");
  // Losing the role is only a note for b, as its x11_name still makes it a cursor for X. The
  // message names the winner's table, so a user can see which of the two to change.
  EXPECT_TRUE(Has(report.Lines, "note " + sources.File("x.build.toml") +
                                    ": [cursors.b] plays no Windows role: [cursors.d] plays Arrow (Normal Select)"))
      << Joined(report.Lines);
}

TEST(ClickgenBuildTest, AWindowsCursorWithoutItsRoleIsRefused) {
  const TSources sources({"a.svg", "b.svg"});
  TThemeRecorder report;
  const TBuildFile build = Parse(R"(
[cursors.a]
png = "a.png"
win_name = "Busy"
[cursors.b]
png = "b.png"
win_name = "busy"
[cursors.c]
png = "a.png"
win_name = "Sparkle"
)",
                                 sources, report);
  // Only a stays. b claims the same role just as strongly, its name matching despite the small
  // letter, and the earlier table keeps it; with no x11_name b then has no use left. c fails
  // because its only name is no role. In the role table above the same "Sparkle" does no harm,
  // since xterm is there to fall back on.
  ASSERT_EQ(build.Theme.Cursors.size(), 1u);
  EXPECT_TRUE(Has(report.Lines, "[cursors.b]: [cursors.a] plays Wait (Busy), and it has no x11_name"))
      << Joined(report.Lines);
  EXPECT_TRUE(Has(report.Lines, "win_name \"Sparkle\" is no Windows cursor role")) << Joined(report.Lines);
}

// ---- Frames ------------------------------------------------------------------

struct FrameCase {
  std::string Name;
  std::vector<std::string> Files;  // in the sources folder
  std::string Png;
  std::vector<std::string> Frames;  // expected, relative to it; empty: refused
  // Read only when Frames is empty; the cases that succeed leave it "".
  std::string Refusal;
};
std::ostream& operator<<(std::ostream& Out, const FrameCase& Case) { return Out << Case.Name; }
class ClickgenFrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ClickgenFrameTest, ResolvedInTheSourcesFolder) {
  const TSources sources(GetParam().Files);
  TThemeRecorder report;
  const TBuildFile build = Parse("[cursors.a]\npng = \"" + GetParam().Png + "\"\nx11_name = \"a\"\n", sources, report);
  if (GetParam().Frames.empty()) {
    EXPECT_TRUE(build.Theme.Cursors.empty());
    EXPECT_TRUE(HasLine(report.Lines, "refused " + sources.File("x.build.toml") + ": [cursors.a] (line 1, column 1): ",
                        GetParam().Refusal))
        << Joined(report.Lines);
    // Must leave here, as the checks below require exactly one cursor.
    return;
  }
  ASSERT_EQ(build.Theme.Cursors.size(), 1u) << Joined(report.Lines);
  std::vector<std::string> expected;
  // The expected names are made into full paths in the order listed, so the comparison also checks
  // the order of the frames.
  for (const std::string& frame : GetParam().Frames) expected.push_back(sources.File(frame));
  EXPECT_EQ(build.Theme.Cursors[0].Recipe->Frames, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClickgenFrameTest,
    ::testing::Values(
        FrameCase{"Png", {"a.png"}, "a.png", {"a.png"}, ""}, FrameCase{"SvgForPng", {"a.svg"}, "a.png", {"a.svg"}, ""},
        FrameCase{"SvgPreferred", {"a.png", "a.svg"}, "a.png", {"a.svg"}, ""},
        FrameCase{"SvgNamed", {"a.png", "a.svg"}, "a.svg", {"a.svg"}, ""},
        FrameCase{"CapitalExtension", {"a.svg"}, "a.PNG", {"a.svg"}, ""},
        FrameCase{"InSubfolder", {"art/a.png"}, "art/a.png", {"art/a.png"}, ""},
        FrameCase{"Missing", {"b.svg"}, "a.png", {}, "no a.svg or a.png in "},
        FrameCase{"NotAPicture", {"a.jpg"}, "a.jpg", {}, "png \"a.jpg\" names no .png or .svg file"},
        FrameCase{"FramesInNumberOrder",
                  {"w-10.svg", "w-9.svg", "w-1.png", "w-01.svg", "w-2.png"},
                  "w-*.png",
                  {"w-01.svg", "w-1.png", "w-2.png", "w-9.svg", "w-10.svg"},
                  ""},
        FrameCase{"FrameSvgPreferred", {"w-01.png", "w-01.svg", "w-02.png"}, "w-*.png", {"w-01.svg", "w-02.png"}, ""},
        FrameCase{"OthersSkipped",
                  {"w-01.svg", "w-02.txt", "w-x.svg", "w-.svg", "wait.svg", "w-03.svg.svg", "x-01.svg"},
                  "w-*.png",
                  {"w-01.svg"},
                  ""},
        FrameCase{"FramesInOwnSubfolder", {"w/w-02.svg", "w/w-01.svg"}, "w-*.png", {"w/w-01.svg", "w/w-02.svg"}, ""},
        FrameCase{"FolderBeforeSubfolder", {"w-01.svg", "w/w-01.svg"}, "w-*.png", {"w-01.svg"}, ""},
        FrameCase{"UnderscoreFrames", {"w_1.svg", "w_2.svg"}, "w_*.svg", {"w_1.svg", "w_2.svg"}, ""},
        FrameCase{"NoFrames", {"w.svg"}, "w-*.png", {}, "no frames w-NN.svg or .png in "},
        FrameCase{"StarInside", {"w-01.svg"}, "w-*-x.png", {}, "only a last '*' (name-*.png) names frames"},
        FrameCase{"StarAlone", {"1.svg"}, "*.png", {}, "names frames of no name"},
        FrameCase{"HugeNumberSkipped", {"w-1.svg", "w-12345678901.svg"}, "w-*.png", {"w-1.svg"}, ""}));

TEST(ClickgenBuildTest, LinksInsideTheSourcesAreFollowed) {
  const TSources sources({"art/arrow.svg", "art/spin/s-01.svg", "art/spin/s-02.svg"});
  // A relative link target is read from the folder that holds the link, so "art/arrow.svg" needs
  // no path in front. The links are checked because without them the cursors would be refused for
  // another reason.
  ASSERT_EQ(::symlink("art/arrow.svg", sources.File("a.svg").c_str()), 0);
  ASSERT_EQ(::symlink("art/spin", sources.File("s").c_str()), 0);
  TThemeRecorder report;
  const TBuildFile build = Parse(R"(
[cursors.a]
png = "a.png"
x11_name = "a"
[cursors.s]
png = "s-*.png"
x11_name = "s"
)",
                                 sources, report);
  ASSERT_EQ(build.Theme.Cursors.size(), 2u) << Joined(report.Lines);
  // The frame keeps the path of the link, not that of the file it leads to.
  EXPECT_EQ(build.Theme.Cursors[0].Recipe->Frames, std::vector<std::string>{sources.File("a.svg")});
  // s-*.png finds no frames in the sources folder itself and goes on to the subfolder s, here a
  // link to art/spin. Links to folders must therefore be followed as well as links to files.
  EXPECT_EQ(build.Theme.Cursors[1].Recipe->Frames,
            (std::vector<std::string>{sources.File("s/s-01.svg"), sources.File("s/s-02.svg")}));
}

TEST(ClickgenBuildTest, TooManyFramesAreRefused) {
  TSources sources;
  // The loop includes MaxBuildFrames and so makes one file more than the limit: numbers 0 to 1024
  // are 1025 frames.
  for (size_t i = 0; i <= MaxBuildFrames; ++i) sources.Add("w-" + std::to_string(i) + ".svg");
  TThemeRecorder report;
  const TBuildFile build = Parse("[cursors.w]\npng = \"w-*.png\"\nx11_name = \"w\"\n", sources, report);
  EXPECT_TRUE(build.Theme.Cursors.empty());
  EXPECT_TRUE(Has(report.Lines, "more than 1024 frames")) << Joined(report.Lines);
}

// ---- Hostile names -----------------------------------------------------------

struct HostileCase {
  std::string Name;
  // The search for "png" covers the whole text, so a case that has the word anywhere must give the
  // key itself.
  std::string Lines;  // of [cursors.bad], whose png is b.svg unless given
  std::string Refusal;
};
std::ostream& operator<<(std::ostream& Out, const HostileCase& Case) { return Out << Case.Name; }
class ClickgenHostileTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(ClickgenHostileTest, TheCursorIsRefusedAndTheRestKept) {
  const TSources sources({"a.svg", "b.svg", "sub/c.svg"});
  std::string lines = GetParam().Lines;
  if (lines.find("png") == std::string::npos) lines = "png = \"b.png\"\n" + lines;
  TThemeRecorder report;
  const TBuildFile build =
      Parse("[cursors.good]\npng = \"a.png\"\nx11_name = \"good\"\n[cursors.bad]\n" + lines + "\n", sources, report);
  ASSERT_EQ(build.Theme.Cursors.size(), 1u) << Joined(report.Lines);
  // One cursor left is not enough: it must be the good one, so that a refusal does not reach the
  // table next to it.
  EXPECT_EQ(build.Theme.Cursors[0].Names.front(), "good");
  EXPECT_TRUE(HasLine(report.Lines, "refused " + sources.File("x.build.toml") + ": [cursors.bad] (line 4, column 1): ",
                      GetParam().Refusal))
      << Joined(report.Lines);
}

// Names become files and links in the built theme, so a name must not hold a path. One bad link
// refuses its whole cursor, even next to a good one. "sub/../b.png" would lead to the b.svg that
// exists and is refused all the same: the parts of the path are judged, not where it ends up.
// U+0085 is a control character of two UTF-8 bytes, C2 85, which a check for bytes below 0x20
// would pass over. The long name has 256 letters, one too many, and the message quotes the first
// 80.
INSTANTIATE_TEST_SUITE_P(
    Table, ClickgenHostileTest,
    ::testing::Values(
        HostileCase{"NameWithSlash", "x11_name = \"../../.bashrc\"", "x11_name \"../../.bashrc\" holds '/'"},
        HostileCase{"NameDotDot", "x11_name = \"..\"", "x11_name \"..\" holds \"..\""},
        HostileCase{"NameDot", "x11_name = \".\"", "x11_name \".\" starts with '.'"},
        HostileCase{"NameEmpty", "x11_name = \"\"", "x11_name \"\" is empty"},
        HostileCase{"NameControl", "x11_name = \"a\\nb\"", "x11_name \"a\\nb\" holds a control character"},
        HostileCase{"NameNul", "x11_name = \"a\\u0000b\"", "x11_name \"a\\x00b\" holds a control character"},
        HostileCase{"NameC1Control", "x11_name = \"a\\u00ffb\\u0085\"", "holds a control character"},
        HostileCase{"NameTooLong", "x11_name = \"" + std::string(256, 'a') + "\"",
                    "x11_name \"" + std::string(80, 'a') + "...\" is longer than 255 bytes"},
        HostileCase{"LinkAbsolute", "x11_name = \"b\"\nx11_symlinks = [\"ok\", \"/etc/passwd\"]",
                    "x11_symlinks \"/etc/passwd\" holds '/'"},
        HostileCase{"LinkUp", "x11_name = \"b\"\nx11_symlinks = \"..\"", "x11_symlinks \"..\" holds \"..\""},
        HostileCase{"LinksNotStrings", "x11_name = \"b\"\nx11_symlinks = [1]", "x11_symlinks is not a string"},
        HostileCase{"LinksWithoutName", "win_name = \"Busy\"\nx11_symlinks = [\"watch\"]",
                    "gives x11_symlinks but no x11_name"},
        HostileCase{"SameName", "x11_name = \"good\"", "x11_name \"good\" is another cursor's too"},
        HostileCase{"NoName", "x_hotspot = 1", "gives neither x11_name nor win_name"},
        HostileCase{"NoPng", "png = 1\nx11_name = \"b\"", "png is not a string"},
        HostileCase{"PngAbsolute", "png = \"/etc/b.png\"\nx11_name = \"b\"", "png \"/etc/b.png\" is an absolute path"},
        HostileCase{"PngUp", "png = \"../b.png\"\nx11_name = \"b\"", "png \"../b.png\" leaves the sources folder"},
        HostileCase{"PngUpInside", "png = \"sub/../b.png\"\nx11_name = \"b\"", "leaves the sources folder"},
        HostileCase{"PngDot", "png = \"./b.png\"\nx11_name = \"b\"", "leaves the sources folder"},
        HostileCase{"PngEmptyPart", "png = \"sub//c.png\"\nx11_name = \"b\"", "the file name \"\" is empty"},
        HostileCase{"PngEmpty", "png = \"\"\nx11_name = \"b\"", "png \"\" names no file"},
        HostileCase{"PngControl", "png = \"b\\t.png\"\nx11_name = \"b\"", "holds a control character"}));

TEST(ClickgenBuildTest, ACursorThatIsNoTableIsRefused) {
  const TSources sources({"a.svg"});
  TThemeRecorder report;
  const TBuildFile build =
      Parse("[cursors]\nloose = 3\n[cursors.a]\npng = \"a.png\"\nx11_name = \"a\"\n", sources, report);
  EXPECT_EQ(build.Theme.Cursors.size(), 1u);
  // A plain value has no table header to point at, so the place is that of the value: "loose = "
  // takes 8 characters and the 3 stands at column 9.
  EXPECT_TRUE(Has(report.Lines, "[cursors.loose] (line 2, column 9): is not a table")) << Joined(report.Lines);
}

// ---- Files that are no build files -------------------------------------------

struct BadFileCase {
  std::string Name;
  std::string Text;
  std::string Refusal;
};
std::ostream& operator<<(std::ostream& Out, const BadFileCase& Case) { return Out << Case.Name; }
class ClickgenBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(ClickgenBadFileTest, RefusedNamingTheLineAndColumn) {
  const TSources sources;
  TThemeRecorder report;
  // These inputs spoil the file as a whole, so the refusal leaves ParseBuildFile itself and is not
  // looked for in the recorder.
  const std::string message = Refusal([&] { Parse(GetParam().Text, sources, report); });
  EXPECT_NE(message.find(GetParam().Refusal), std::string::npos) << message;
}

// The Binary text needs its length of 10 spelled out, since a string made from the bare literal
// would end at the first of its two zero bytes. The last two cases show why a fault's place in the
// file matters: a bad size in one cursor's table costs that cursor, but the fallback table serves
// all of them, so there it refuses the file. For platforms the column is that of the list, 13,
// while for x11_sizes it is that of the item, 14.
INSTANTIATE_TEST_SUITE_P(
    Table, ClickgenBadFileTest,
    ::testing::Values(
        BadFileCase{"Empty", "", "has no [cursors] table"},
        BadFileCase{"NoCursors", "[theme]\nname = \"x\"\n", "has no [cursors] table"},
        BadFileCase{"CursorsNotATable", "cursors = 3\n", "line 1, column 11: cursors is not a table"},
        BadFileCase{"NotToml", "[cursors.a]\npng = \"a.png\nx11_name = 3\n", "is not TOML: line 2, column "},
        BadFileCase{"BadKey", "[cursors]\n\n  = 3\n", "is not TOML: line 3, column 3"},
        BadFileCase{"DuplicateTable", "[cursors.a]\n[cursors.a]\n", "is not TOML: line 2, column "},
        BadFileCase{"Binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "is not TOML: line 1, column "},
        // toml++ 3.3.0 reached undefined behaviour on such characters.
        BadFileCase{"NonAsciiAfterKey", "[cursors]\nx1\xca\xa0 = 1\n", "is not TOML: line 2, column 3"},
        BadFileCase{"NonAsciiKey", "[cursors]\n\xc3\xa9 = 1\n", "is not TOML: line 2, column 1"},
        BadFileCase{"ThemeNotATable", "theme = \"x\"\n[cursors]\n", "line 1, column 9: theme is not a table"},
        BadFileCase{"NameNotAString", "[theme]\nname = 3\n[cursors]\n", "line 2, column 8: name is not a string"},
        BadFileCase{"UnknownPlatform", "[config]\nplatforms = [\"x11\", \"amiga\"]\n[cursors]\n",
                    "line 2, column 13: platforms names \"amiga\""},
        BadFileCase{"FallbackNotATable", "[cursors]\nfallback_settings = 1\n",
                    "line 2, column 21: fallback_settings is not a table"},
        BadFileCase{"FallbackBadSize", "[cursors.fallback_settings]\nx11_sizes = [2000]\n",
                    "line 2, column 14: x11_sizes 2000 lies outside 1 to 1024"}));

TEST(ClickgenBuildTest, NonAsciiTextIsRead) {
  const TSources sources({"a.svg"});
  TThemeRecorder report;
  // A line-ending backslash in a multi-line string before a non-ASCII
  // character (marzer/tomlplusplus#190).
  const TBuildFile build =
      Parse("[theme]\ncomment = \"\"\"\\\n\xc2\xa7 caf\xc3\xa9\"\"\"\n[cursors.a]\npng = \"a.png\"\nx11_name = \"a\"\n",
            sources, report);
  // TOML drops the backslash together with the line break after it, so the comment starts at the
  // section sign. In the literal, the space after \xa7 is needed: a hex escape takes in every hex
  // digit that follows, and the c of "caf" is one.
  EXPECT_EQ(build.Theme.Comment, "\xc2\xa7 caf\xc3\xa9");
  EXPECT_EQ(build.Theme.Cursors.size(), 1u);
}

TEST(ClickgenBuildTest, AMissingFileIsRefusedWithTheSystemsReason) {
  TThemeRecorder report;
  // ReadBuildFile opens the file itself, unlike the calls above that hand over the text. The words
  // checked are the system's own for ENOENT, so this test depends on the C library's wording.
  const std::string message = Refusal([&] { ReadBuildFile("/nonexistent/x.build.toml", {}, report); });
  EXPECT_NE(message.find("No such file or directory"), std::string::npos) << message;
}

TEST(ClickgenBuildTest, AMissingSourcesFolderRefusesTheFile) {
  const TSources sources;
  TThemeRecorder report;
  const std::string toml = "[config]\nbitmaps_dir = \"pngs\"\n[cursors.a]\npng = \"a.png\"\nx11_name = \"a\"\n";
  const std::string message = Refusal([&] { ParseBuildFile(toml, sources.File("x.build.toml"), {}, report); });
  // The whole message is compared. It must show the folder as resolved, the file's own folder
  // joined with "pngs", because that is the path a user has to look at.
  EXPECT_EQ(message, "the sources folder " + sources.File("pngs") + " cannot be read: No such file or directory");
  // The folder is checked ahead of the cursors. Otherwise each cursor would add its own line about
  // files not found, and the one real cause would be hard to see.
  EXPECT_TRUE(report.Lines.empty()) << Joined(report.Lines);
}

TEST(ClickgenBuildTest, TheFallbackTableKeepsToSharedKeys) {
  const TSources sources({"a.svg"});
  TThemeRecorder report;
  const TBuildFile build =
      Parse("[cursors.fallback_settings]\nx11_name = \"all\"\n[cursors.a]\npng = \"a.png\"\nx11_name = \"a\"\n",
            sources, report);
  ASSERT_EQ(build.Theme.Cursors.size(), 1u);
  // The key is ignored rather than passed on: a shared name would collide between cursors, and a
  // second cursor of the same name is refused.
  EXPECT_EQ(build.Theme.Cursors[0].Names, std::vector<std::string>{"a"});
  EXPECT_TRUE(Has(report.Lines, "x11_name belongs to one cursor's table; ignored")) << Joined(report.Lines);
}

// ---- The fixture theme -------------------------------------------------------

TEST(ClickgenBuildTest, ReadsTheFixtureThemeForX) {
  const TTempDir dir("clickgen-theme");
  fixtures::TSvgThemeSpec spec;
  spec.StillCursors = 16;
  spec.SpinnerFrames = 12;
  fixtures::WriteSvgTheme(dir.Path(), spec);
  TThemeRecorder report;
  // No options are given, so the sources folder must come from the bitmaps_dir in the generated
  // file.
  const TBuildFile build = ReadBuildFile(dir.File(fixtures::XBuildFileName), {}, report);
  // No lines at all means that the reader knows each key the fixture writes, and that no cursor
  // lost its role or was refused.
  EXPECT_TRUE(report.Lines.empty()) << Joined(report.Lines);
  EXPECT_EQ(build.Theme.Name, fixtures::SvgThemeName);
  EXPECT_EQ(build.Platforms, std::vector<std::string>{"x11"});
  const std::vector<fixtures::TSvgThemeCursor> expected = fixtures::SvgThemeCursors(spec);
  ASSERT_EQ(build.Theme.Cursors.size(), expected.size());
  const std::string sources = dir.File(fixtures::SvgSourcesFolder);
  for (const fixtures::TSvgThemeCursor& want : expected) {
    const TThemeCursor* got = nullptr;
    // Found by name, since the reader sorts by role while the fixture lists its cursors in an
    // order of its own.
    for (const TThemeCursor& cursor : build.Theme.Cursors)
      if (cursor.Names.front() == want.XName) got = &cursor;
    // Stops before got is followed below, and names the cursor that was not found.
    ASSERT_NE(got, nullptr) << want.XName;
    std::vector<std::string> names{want.XName};
    names.insert(names.end(), want.Links.begin(), want.Links.end());
    EXPECT_EQ(got->Names, names);
    EXPECT_EQ(got->Role, want.WinName.empty() ? -1 : RoleByFileName(want.WinName, TNaming::Windows)) << want.XName;
    std::vector<std::string> frames;
    for (const std::string& file : fixtures::SvgThemeFrameFiles(want, spec)) frames.push_back(sources + "/" + file);
    EXPECT_EQ(got->Recipe->Frames, frames);
    EXPECT_EQ(got->Recipe->HotX, want.HotX);
    EXPECT_EQ(got->Recipe->HotY, want.HotY);
    // Holds only while the fixture's sizes are ascending and without repeats, because the reader
    // sorts its list and drops doubles.
    EXPECT_EQ(got->Recipe->XSizes, spec.XSizes);
    // The spinner alone has several frames and a delay of its own; still cursors keep the default
    // although nothing steps through them.
    EXPECT_EQ(got->Recipe->XDelayMs, want.Frames > 1 ? fixtures::SpinnerDelayMs : DefaultBuildDelayMs);
  }
  // Role order first: the arrow leads.
  EXPECT_EQ(build.Theme.Cursors.front().Names.front(), "left_ptr");
  // Cursors of no role follow the others by name. The number is padded with zeros, so name order
  // and number order agree.
  EXPECT_EQ(build.Theme.Cursors.back().Names.front(), "extra-015");
}

TEST(ClickgenBuildTest, ReadsTheFixtureThemeForWindows) {
  const TTempDir dir("clickgen-theme");
  fixtures::TSvgThemeSpec spec;
  spec.StillCursors = 20;
  spec.FramesInSubfolder = true;
  fixtures::WriteSvgTheme(dir.Path(), spec);
  TThemeRecorder report;
  TBuildOptions options;
  // Here the folder is given by the caller; the paths of the frames checked at the end start with
  // exactly this text.
  options.SourcesFolder = dir.File(fixtures::SvgSourcesFolder);
  const TBuildFile build = ReadBuildFile(dir.File(fixtures::WindowsBuildFileName), options, report);
  EXPECT_TRUE(report.Lines.empty()) << Joined(report.Lines);
  EXPECT_EQ(build.Platforms, std::vector<std::string>{"windows"});
  // The 14 roles of the still cursors and Busy, in role order.
  ASSERT_EQ(build.Theme.Cursors.size(), 15u);
  // Strictly less proves two things at once: the cursors are in role order, and no role is played
  // twice. It also rules out a -1 behind the first place.
  for (size_t i = 1; i < build.Theme.Cursors.size(); ++i)
    EXPECT_LT(build.Theme.Cursors[i - 1].Role, build.Theme.Cursors[i].Role);
  for (const TThemeCursor& cursor : build.Theme.Cursors) {
    EXPECT_TRUE(cursor.Names.empty());
    const bool hand = cursor.Role == RoleByRegistryName("Hand");
    // The hand has its own win_sizes in the fixture, art of 24 in a canvas of 32, and the others
    // take the fallback's. Sharing one list among all the recipes would fail here.
    const std::vector<TWindowsSize> sizes = hand ? std::vector<TWindowsSize>{{24, 32}} : fixtures::FallbackWindowsSizes;
    ASSERT_EQ(cursor.Recipe->WindowsSizes.size(), sizes.size());
    for (size_t s = 0; s < sizes.size(); ++s) {
      EXPECT_EQ(cursor.Recipe->WindowsSizes[s].Art, sizes[s].Art);
      EXPECT_EQ(cursor.Recipe->WindowsSizes[s].Canvas, sizes[s].Canvas);
    }
    EXPECT_EQ(cursor.Recipe->WindowsDelayJiffies, fixtures::FallbackDelayJiffies);
  }
  // A role number serves as an index only while each role up to Wait has a cursor. The check on
  // the next line confirms that the right one was picked.
  const TThemeCursor& busy = build.Theme.Cursors[static_cast<size_t>(RoleByRegistryName("Wait"))];
  EXPECT_EQ(busy.Role, RoleByRegistryName("Wait"));
  // The spec leaves SpinnerFrames alone, so this 4 is the fixture's default and has to change with
  // it.
  EXPECT_EQ(busy.Recipe->Frames.size(), 4u);
  // FramesInSubfolder puts the frames in wait/, so this rests on the reader looking in the folder
  // named like the pattern's prefix.
  EXPECT_EQ(busy.Recipe->Frames.front(), options.SourcesFolder + "/wait/wait-01.svg");
}

// The recipes read draw: every size, the hotspot scaled from the canvas of
// the first frame (Canvas 0), the spinner's frames with their delay.
TEST(ClickgenBuildTest, TheFixtureRecipesRender) {
  const TTempDir dir("clickgen-theme");
  fixtures::TSvgThemeSpec spec;
  spec.SpinnerFrames = 3;
  fixtures::WriteSvgTheme(dir.Path(), spec);
  TThemeRecorder report;
  const TBuildFile build = ReadBuildFile(dir.File(fixtures::XBuildFileName), {}, report);
  ASSERT_EQ(build.Theme.Cursors.size(), fixtures::SvgThemeCursors(spec).size());
  for (const TThemeCursor& cursor : build.Theme.Cursors) {
    // Drawing opens the picture files, so this needs the fixture's real SVGs; the "<svg/>" texts
    // of TSources serve for looking up names only.
    const TCursor drawn = RenderForX(*cursor.Recipe);
    ASSERT_EQ(drawn.Frames.size(), cursor.Recipe->Frames.size()) << cursor.Names.front();
    // Guards the index in the loop below: there must be one image for each size, in the order of
    // the spec.
    ASSERT_EQ(drawn.Frames[0].Images.size(), spec.XSizes.size());
    for (size_t s = 0; s < spec.XSizes.size(); ++s) {
      const TSizedImage& image = drawn.Frames[0].Images[s];
      EXPECT_EQ(image.Nominal, spec.XSizes[s]);
      // The recipe's hotspot is in units of the source canvas, and each image needs it in its own
      // size. As the recipe leaves Canvas at 0, a match with SvgCanvas shows that the width was
      // taken from the first frame.
      EXPECT_EQ(image.HotX, ScaledHotspot(cursor.Recipe->HotX, fixtures::SvgCanvas, spec.XSizes[s]));
      EXPECT_EQ(image.HotY, ScaledHotspot(cursor.Recipe->HotY, fixtures::SvgCanvas, spec.XSizes[s]));
    }
    if (drawn.Animated()) {
      // One step for each of the three frames asked for above. Still cursors skip this block, so
      // their delay is not looked at.
      EXPECT_EQ(drawn.Steps.size(), 3u);
      EXPECT_EQ(drawn.Steps[0].DelayMs, fixtures::SpinnerDelayMs);
    }
  }
}

// ---- Colours -----------------------------------------------------------------

struct ColorCase {
  std::string List;
  // The '>' decides which outcome is expected, so a refusal text in this table must not contain
  // one.
  std::string Expected;  // "M>R;M>R", else a part of the refusal
};
std::ostream& operator<<(std::ostream& Out, const ColorCase& Case) { return Out << Case.List; }
class ClickgenColorTest : public ::testing::TestWithParam<ColorCase> {};

// Keeps the order of the swaps and gives "" for none, so that one comparison of text covers the
// count, the order and both colours of each pair.
std::string SwapsText(const std::vector<TColorSwap>& Swaps) {
  std::string text;
  for (const TColorSwap& swap : Swaps) text += (text.empty() ? "" : ";") + swap.Match + ">" + swap.Replace;
  return text;
}

TEST_P(ClickgenColorTest, ParsedOrRefused) {
  // Each case is parsed once here for its message and, where colours are expected, a second time
  // for the result. Parsing has no effect beyond its result in these checks, so doing it twice
  // changes nothing.
  const std::string message = Refusal([&] { ParseColorSwaps(GetParam().List); });
  if (GetParam().Expected.find('>') != std::string::npos)
    EXPECT_EQ(SwapsText(ParseColorSwaps(GetParam().List)), GetParam().Expected) << message;
  else
    EXPECT_NE(message.find(GetParam().Expected), std::string::npos) << message;
}

// Colours come out in one form, a '#' and six capital digits: " #00ff00 = #abcdef " loses its
// blanks and becomes #00FF00 and #ABCDEF. A comma at the end is allowed, but a list of nothing
// except commas and blanks is refused. In "00FF00==FFFFFF" one side keeps a '=' wherever the text
// is split, so it cannot be a colour.
INSTANTIATE_TEST_SUITE_P(
    Table, ClickgenColorTest,
    ::testing::Values(ColorCase{"00FF00=FFFFFF,#0000FF=#000000", "#00FF00>#FFFFFF;#0000FF>#000000"},
                      ColorCase{" #00ff00 = #abcdef ", "#00FF00>#ABCDEF"},
                      ColorCase{"00FF00=FFFFFF,", "#00FF00>#FFFFFF"}, ColorCase{"", "names no colour pair"},
                      ColorCase{" , ", "names no colour pair"}, ColorCase{"00FF00", "\"00FF00\" is not MATCH=REPLACE"},
                      ColorCase{"00FF0=FFFFFF", "\"00FF0=FFFFFF\" is not a pair of colours"},
                      ColorCase{"00FF00=FFFFFFF", "is not a pair of colours"},
                      ColorCase{"00FF00=GGGGGG", "is not a pair of colours"},
                      ColorCase{"00FF00==FFFFFF", "is not a pair of colours"},
                      ColorCase{"##00FF00=FFFFFF", "is not a pair of colours"}));

TEST(ClickgenColorsTest, ReadsTheFixtureRenderJson) {
  const TTempDir dir("clickgen-render");
  fixtures::WriteSvgTheme(dir.Path());
  for (const fixtures::TRenderVariant& variant : fixtures::RenderVariants())
    EXPECT_EQ(SwapsText(ReadRenderJsonColors(dir.File(fixtures::RenderJsonFileName), variant.Name)),
              SwapsText(variant.Colors));
  const std::string message =
      Refusal([&] { ReadRenderJsonColors(dir.File(fixtures::RenderJsonFileName), "Sample-Blue"); });
  // The refusal lists the variants there are, so that a mistyped name can be put right without
  // opening the file.
  EXPECT_NE(message.find("has no variant \"Sample-Blue\"; it has Sample-Dark, Sample-Light"), std::string::npos)
      << message;
}

struct JsonCase {
  std::string Name;
  std::string Text;
  std::string Expected;  // "M>R;..." for colours, "" for none, else a part of the refusal
};
std::ostream& operator<<(std::ostream& Out, const JsonCase& Case) { return Out << Case.Name; }
class ClickgenRenderJsonTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(ClickgenRenderJsonTest, ColorsOfTheVariant) {
  const std::string message = Refusal([&] { RenderJsonColors(GetParam().Text, "V"); });
  const std::string& expected = GetParam().Expected;
  // Empty means success without colours here, unlike in ColorCase. It must take this branch,
  // because searching a message for "" finds it in any text and the check would prove nothing.
  if (expected.empty() || expected.find('>') != std::string::npos)
    EXPECT_EQ(SwapsText(RenderJsonColors(GetParam().Text, "V")), expected) << message;
  else
    EXPECT_NE(message.find(expected), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClickgenRenderJsonTest,
    ::testing::Values(
        JsonCase{"Colors", R"({"V": {"dir": "svg", "colors": [{"match": "#00FF00", "replace": "#ffffff"}]}})",
                 "#00FF00>#FFFFFF"},
        JsonCase{"NoColors", R"({"V": {"dir": "svg"}})", ""},
        JsonCase{"NotJson", "{\"V\":\n  [1,}", "is not JSON: line 2, column 6"},
        JsonCase{"Empty", "", "is not JSON: line 1, column 1"},
        JsonCase{"NumberTooLarge", R"({"V": 1e0444444})", "is not JSON: number overflow parsing '1e0444444'"},
        JsonCase{"ControlInMessage", "{\"V\"\x01}", "is not JSON: line 1, column 5: "},
        JsonCase{"NotATable", "[1]", "is not a table of variants"},
        JsonCase{"NoVariant", R"({"W": {}})", "has no variant \"V\"; it has W"},
        JsonCase{"VariantNotATable", R"({"V": 1})", "variant \"V\" is not a table"},
        JsonCase{"ColorsNotAList", R"({"V": {"colors": {}}})", "colors is not a list"},
        JsonCase{"ItemNotAPair", R"({"V": {"colors": [{"match": "#00FF00"}]}})",
                 "variant \"V\" colour 1 is not {\"match\": COLOUR, \"replace\": COLOUR}"},
        JsonCase{"ItemNumbers", R"({"V": {"colors": [{"match": 1, "replace": 2}]}})", "colour 1 is not"},
        JsonCase{"BadColour", R"({"V": {"colors": [{"match": "#00FF00", "replace": "white"}]}})",
                 "variant \"V\" colour 1 is not a pair of colours"},
        JsonCase{"Deep", std::string(100000, '[') + std::string(100000, ']'), "is not a table of variants"}));

}  // namespace
}  // namespace tandor
