// xcurconv --preview: generated X themes and Windows folders made into
// sheets, the PNG decoded and compared pixel by pixel with the sheet of the
// cells expected (the sheet's own drawing is proven in
// tests/render/contact_sheet_test.cpp); bad themes and arguments.
#include "xcursor/preview.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/cursor_names.h"
#include "document/formats/png_codec.h"
#include "document/formats/xcursor_format.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcurconv_run.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/cli.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::Xcurconv;
using tandor::fixtures::ReadFileBytes;
using tandor::fixtures::WriteFileBytes;

// An Xcursor image of Picture (premultiplied, as the file holds it).
TXcursorImage ImageOf(const TPicture& Picture, uint32_t Nominal, uint32_t HotX, uint32_t HotY, uint32_t Delay = 0) {
  TXcursorImage image{Nominal, static_cast<uint32_t>(Picture.Width), static_cast<uint32_t>(Picture.Height),
                      HotX, HotY, Delay, {}};
  for (const TRgba& p : Picture.Pixels) image.Pixels.push_back(PremultipliedArgb(p));
  return image;
}

// Picture as it comes back from an Xcursor file.
TPicture ThroughXcursor(TPicture Picture) {
  for (TRgba& p : Picture.Pixels) p = StraightRgba(PremultipliedArgb(p));
  return Picture;
}

TPicture Fixture(int32_t Side, int Seed) { return fixtures::TestPicture(Side, Seed); }

// The cells of the 17 roles, every one missing but those given.
std::vector<TSheetCell> ExpectedCells(const std::vector<std::pair<std::string, TSheetCell>>& Shown) {
  std::vector<TSheetCell> cells;
  for (const TRole& role : Roles()) cells.push_back(TSheetCell{{role.RegistryName, "missing"}, std::nullopt, 0, 0});
  for (const auto& [name, cell] : Shown) cells[static_cast<size_t>(RoleByRegistryName(name))] = cell;
  return cells;
}

TPicture ExpectedSheet(const std::vector<TSheetCell>& Cells, const std::string& Title, int32_t Size,
                       TBackdrop Background) {
  TSheetOptions options;
  options.Size = Size;
  options.Title = Title;
  options.Background = Background;
  return ContactSheet(Cells, options);
}

void ExpectSheetFile(const std::string& Path, const TPicture& Expected) {
  const Bytes png = ReadFileBytes(Path);
  ASSERT_FALSE(png.empty()) << Path;
  const TPicture sheet = DecodePng(png.data(), png.size(), MaxSheetSide, 1);
  ASSERT_EQ(sheet.Width, Expected.Width);
  ASSERT_EQ(sheet.Height, Expected.Height);
  int wrong = 0;
  for (int32_t y = 0; y < sheet.Height && wrong < 10; ++y)
    for (int32_t x = 0; x < sheet.Width && wrong < 10; ++x)
      if (sheet.At(x, y) != Expected.At(x, y)) {
        ADD_FAILURE() << "pixel " << x << "," << y;
        ++wrong;
      }
}

bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

class PreviewTest : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-preview"};
  std::string Theme = Dir.File("Sea");
  std::string Cursors = Theme + "/cursors";
  std::string Sheet = Dir.File("sheet.png");

  void MakeXTheme() {
    ASSERT_EQ(::mkdir(Theme.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(Cursors.c_str(), 0777), 0);
    WriteFileBytes(Theme + "/index.theme", Text("[Icon Theme]\nName=Sea Breeze\nInherits=Adwaita\n"));
    // Arrow: 24 and 32 pixels; `default` a link to it.
    X("left_ptr", {ImageOf(Fixture(24, 1), 24, 6, 8), ImageOf(Fixture(32, 2), 32, 8, 10)});
    ASSERT_EQ(::symlink("left_ptr", (Cursors + "/default").c_str()), 0);
    // Wait: two frames of 32; the first is shown.
    X("watch", {ImageOf(Fixture(32, 3), 32, 16, 16, 100), ImageOf(Fixture(32, 4), 32, 16, 16, 100)});
    // IBeam: 48 pixels only.
    X("xterm", {ImageOf(Fixture(48, 5), 48, 3, 40)});
    // Help: a link that leads nowhere. Crosshair: damaged. copy: no role.
    ASSERT_EQ(::symlink("nowhere", (Cursors + "/help").c_str()), 0);
    WriteFileBytes(Cursors + "/crosshair", Text("Xcur damaged"));
    X("copy", {ImageOf(Fixture(32, 6), 32, 0, 0)});
  }
  void X(const std::string& Name, const std::vector<TXcursorImage>& Images) {
    WriteFileBytes(Cursors + "/" + Name, WriteXcursor(Images));
  }
  static Bytes Text(const std::string& S) { return Bytes(S.begin(), S.end()); }
  // The cells MakeXTheme's theme shows, given the arrow's.
  static std::vector<TSheetCell> XThemeCells(const TSheetCell& Arrow) {
    return ExpectedCells({
        {"Arrow", Arrow},
        {"Wait", {{"Wait", "watch"}, ThroughXcursor(Fixture(32, 3)), 16, 16}},
        {"Crosshair", {{"Crosshair", "unreadable"}, std::nullopt, 0, 0}},
        {"IBeam", {{"IBeam", "xterm"}, ThroughXcursor(Fixture(48, 5)), 3, 40}},
    });
  }
};

TEST_F(PreviewTest, XThemeSheetShowsEachRoleAtTheSize) {
  MakeXTheme();
  const testing::TRun run = Xcurconv({"--preview", Theme, "-o", Sheet});
  // The damaged cursor is refused; the sheet is made all the same.
  EXPECT_EQ(run.ExitStatus, RefusedStatus) << run.Err;
  const std::vector<std::string> refusals = run.Refusals();
  ASSERT_EQ(refusals.size(), 1u) << run.Err;
  EXPECT_TRUE(Contains(refusals[0], Cursors + "/crosshair: ")) << refusals[0];
  EXPECT_TRUE(Contains(refusals[0], "marked unreadable on the sheet")) << refusals[0];
  EXPECT_TRUE(Contains(run.Err, Cursors + "/xterm: note: has no 32-pixel image; its 48-pixel one is shown")) << run.Err;
  EXPECT_TRUE(Contains(run.Err, Cursors + "/help: note: is not a regular file; skipped")) << run.Err;
  EXPECT_TRUE(Contains(run.Err, "no cursor for role Help (Help Select); marked missing on the sheet")) << run.Err;
  EXPECT_TRUE(Contains(run.Err, Cursors + "/copy: note: plays no role; not shown")) << run.Err;

  ExpectSheetFile(Sheet, ExpectedSheet(XThemeCells({{"Arrow", "default"}, ThroughXcursor(Fixture(32, 2)), 8, 10}),
                                       "Sea Breeze, 32 px", 32, TBackdrop::Light));
}

// A Windows folder without install.inf: roles from the file names, the
// title from the folder's name; -s 48 and a dark background.
TEST_F(PreviewTest, WindowsFolderSheet) {
  const std::string folder = Dir.File("Pack");
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  WriteFileBytes(folder + "/arrow.cur", fixtures::MultiSizeCursor({32, 48}, 7));
  WriteFileBytes(folder + "/busy.ani", fixtures::AnimatedCursor(2, {{1, 3}, {0, 3}}, {32}));
  const testing::TRun run = Xcurconv({"--preview", folder, "-o", Sheet, "-s", "48", "--background", "dark"});
  EXPECT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  EXPECT_TRUE(Contains(run.Err, folder + "/busy.ani: note: has no 48-pixel image; its 32-pixel one is shown"))
      << run.Err;
  // The .ani's first step shows its frame 1.
  const std::vector<TSheetCell> cells = ExpectedCells({
      {"Arrow", {{"Arrow", "default"}, Fixture(48, 7), fixtures::TestHotX(48), fixtures::TestHotY(48)}},
      {"Wait", {{"Wait", "wait"}, Fixture(32, 1), fixtures::TestHotX(32), fixtures::TestHotY(32)}},
  });
  ExpectSheetFile(Sheet, ExpectedSheet(cells, "Pack, 48 px", 48, TBackdrop::Dark));
}

TEST_F(PreviewTest, CheckerBackground) {
  MakeXTheme();
  EXPECT_EQ(Xcurconv({"--preview", Theme, "-o", Sheet, "--background", "checker", "-s", "24"}).ExitStatus,
            RefusedStatus);
  // At 24 the arrow's 24-pixel image; the others as at 32 (none is smaller).
  ExpectSheetFile(Sheet, ExpectedSheet(XThemeCells({{"Arrow", "default"}, ThroughXcursor(Fixture(24, 1)), 6, 8}),
                                       "Sea Breeze, 24 px", 24, TBackdrop::Checkerboard));
}

// A hyprcursor theme made of the X theme shows the same cursors; the
// damaged one was never written into it, so its role is missing.
TEST_F(PreviewTest, HyprcursorThemeSheet) {
  MakeXTheme();
  const std::string hypr = Dir.File("SeaHypr");
  Xcurconv({"--theme", Theme, "--to", "hyprcursor", hypr});
  struct stat st;
  ASSERT_EQ(::stat((hypr + "/manifest.hl").c_str(), &st), 0);
  const testing::TRun run = Xcurconv({"--preview", hypr, "-o", Sheet});
  EXPECT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  std::vector<TSheetCell> cells = XThemeCells({{"Arrow", "default"}, ThroughXcursor(Fixture(32, 2)), 8, 10});
  cells[static_cast<size_t>(RoleByRegistryName("Crosshair"))].Label.back() = "missing";
  ExpectSheetFile(Sheet, ExpectedSheet(cells, "Sea Breeze, 32 px", 32, TBackdrop::Light));
}

// One worker or several: the same file, the same lines in the same order.
TEST_F(PreviewTest, WorkerThreadsChangeNothing) {
  MakeXTheme();
  const std::string other = Dir.File("other.png");
  const testing::TRun one = Xcurconv({"--preview", Theme, "-o", Sheet, "-j", "1"});
  const testing::TRun many = Xcurconv({"--preview", Theme, "-o", other, "-j", "8"});
  EXPECT_EQ(one.ExitStatus, many.ExitStatus);
  EXPECT_EQ(one.Err, many.Err);
  EXPECT_EQ(ReadFileBytes(Sheet), ReadFileBytes(other));
}

// Themes of which nothing can be shown write nothing.
TEST_F(PreviewTest, NothingToShowWritesNothing) {
  const std::string file = Dir.File("arrow.cur");
  WriteFileBytes(file, fixtures::MultiSizeCursor({32}, 1));
  const std::string empty = Dir.File("empty");
  ASSERT_EQ(::mkdir(empty.c_str(), 0777), 0);
  const std::string broken = Dir.File("broken");
  ASSERT_EQ(::mkdir(broken.c_str(), 0777), 0);
  WriteFileBytes(broken + "/arrow.cur", Text("not a cursor"));
  struct TCase {
    std::string Theme;
    std::string Refusal;
  };
  const TCase cases[] = {
      {file, file + ": is not a folder"},
      {Dir.File("none"), Dir.File("none") + ": is not a folder"},
      {empty, empty + ": holds no cursor that can be shown; nothing written"},
      {broken, broken + ": holds no cursor that can be shown; nothing written"},
  };
  for (const TCase& c : cases) {
    const testing::TRun run = Xcurconv({"--preview", c.Theme, "-o", Sheet});
    EXPECT_EQ(run.ExitStatus, RefusedStatus) << c.Theme;
    EXPECT_TRUE(Contains(run.Err, c.Refusal)) << run.Err;
    struct stat st;
    EXPECT_NE(::lstat(Sheet.c_str(), &st), 0) << c.Theme;
  }
}

// An existing sheet is kept unless -f replaces it.
TEST_F(PreviewTest, ExistingSheetReplacedOnlyWithForce) {
  MakeXTheme();
  WriteFileBytes(Sheet, Text("old"));
  const testing::TRun kept = Xcurconv({"--preview", Theme, "-o", Sheet});
  EXPECT_EQ(kept.ExitStatus, RefusedStatus);
  EXPECT_TRUE(Contains(kept.Err, Sheet + ": ")) << kept.Err;
  EXPECT_EQ(ReadFileBytes(Sheet), Text("old"));
  EXPECT_EQ(Xcurconv({"--preview", Theme, "-o", Sheet, "-f"}).ExitStatus, RefusedStatus);
  EXPECT_TRUE(StartsWithPngSignature(ReadFileBytes(Sheet).data(), ReadFileBytes(Sheet).size()));
  EXPECT_EQ(Dir.List(), std::vector<std::string>({"Sea", "sheet.png"}));
}

TEST_F(PreviewTest, UsageErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {"--preview", "Sea"},
      {"--preview", "Sea", "Other", "-o", "s.png"},
      {"--preview", "-o", "s.png"},
      {"--preview", "Sea", "-o", "s.png", "-s", "24,32"},
      {"--preview", "Sea", "-o", "s.png", "-s", "0"},
      {"--preview", "Sea", "-o", "s.png", "--background", "olive"},
      {"--preview", "Sea", "-o", "s.png", "--background", "dark", "--background", "dark"},
      {"--preview", "Sea", "-o", "s.png", "--to", "x"},
      {"--preview", "--theme", "Sea", "Dest"},
      {"--preview", "Sea", "-o", "s.png", "--list"},
      {"--preview", "Sea", "-o", "s.png", "--check"},
      {"Sea", "--background", "dark"},
  };
  for (const std::vector<std::string>& args : cases) {
    const testing::TRun run = Xcurconv(args);
    EXPECT_EQ(run.ExitStatus, UsageStatus) << args.size() << " " << run.Err;
    EXPECT_TRUE(Contains(run.Err, "Try 'xcurconv --help'")) << run.Err;
  }
}

TEST(PreviewBackground, Names) {
  EXPECT_EQ(PreviewBackgroundNamed("light"), TBackdrop::Light);
  EXPECT_EQ(PreviewBackgroundNamed("dark"), TBackdrop::Dark);
  EXPECT_EQ(PreviewBackgroundNamed("checker"), TBackdrop::Checkerboard);
  EXPECT_THROW(PreviewBackgroundNamed("Dark"), EUsageError);
}

}  // namespace
}  // namespace tandor::xcur
