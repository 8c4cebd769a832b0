// Whole themes both ways, in folders of generated cursors.
#include "xcursor/theme.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/convert.h"
#include "document/formats/install_inf.h"
#include "xcursor/output.h"
#include "document/cursor_names.h"
#include "document/formats/xcursor_format.h"
#include "tests/xcursor/xcurconv_run.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::string_literals;
using tandor::fixtures::ReadFileBytes;
using tandor::fixtures::WriteFileBytes;

// Gives the text of a link without following it, or an empty string when the path is missing or is
// no link, so one comparison checks both that it is a link and where it points.
std::string LinkTarget(const std::string& Path) {
  char buffer[256];
  // readlink puts no zero byte at the end, so the string is built from the returned length. A
  // target longer than the buffer would come back cut.
  const ssize_t n = ::readlink(Path.c_str(), buffer, sizeof buffer);
  return n < 0 ? "" : std::string(buffer, static_cast<size_t>(n));
}

std::string ReadText(const std::string& Path) {
  const Bytes bytes = ReadFileBytes(Path);
  return std::string(bytes.begin(), bytes.end());
}

bool IsRegularFile(const std::string& Path) {
  struct stat st;
  // lstat looks at the entry itself, so a link to a regular file gives false. This is how the
  // tests tell a cursor's own file from its aliases.
  return ::lstat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Shares one source folder, two destinations and one report. Tests write files into Windows,
// convert to X and perhaps on to Back, then look at the folders and at the text in Err.
class ThemeTest : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-theme"};
  std::ostringstream Out;
  std::ostringstream Err;
  // Takes the two streams, so it is declared after them. Its count and text run on over all
  // Convert calls of a test; a test that must judge one conversion alone makes a report of its
  // own.
  TReport Report{Out, Err, false};
  std::string Windows = Dir.File("windows");
  std::string X = Dir.File("x");
  std::string Back = Dir.File("back");

  void SetUp() override { ASSERT_EQ(::mkdir(Windows.c_str(), 0777), 0); }
  void Write(const std::string& Name, const Bytes& B) { WriteFileBytes(Windows + "/" + Name, B); }
  // Uses default options: an existing theme is not replaced, and the inherited themes are not
  // chosen by the caller.
  void Convert(const std::string& From, const std::string& To) { ConvertTheme(From, To, TThemeOptions{}, Report); }
  // Thirteen still cursors, two animated, an install.inf and an extra file.
  void WritePack();
};

// Fifteen roles named by install.inf (UTF-16LE with its mark); the pen is
// under the 'hand' key. No pin, no person.
std::string PackInf() {
  // The scheme value lists its files by position, one per role. Each %key% is looked up under
  // [Strings], so the pack also checks that substitution, the scheme's name included.
  return "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\""
         "%pointer%,%help%,%work%,%busy%,%cross%,%text%,%hand%,%unavailable%,%vert%,%horz%,%dgn1%,%dgn2%,%move%,"
         "%alternate%,%link%\"\r\n[Strings]\r\nSCHEME_NAME=\"Sea\"\r\npointer=\"n.cur\"\r\nhelp=\"q.cur\"\r\n"
         "work=\"w.ani\"\r\nbusy=\"b.ani\"\r\ncross=\"c.cur\"\r\ntext=\"t.cur\"\r\nhand=\"pen.cur\"\r\n"
         "unavailable=\"u.cur\"\r\nvert=\"v.cur\"\r\nhorz=\"h.cur\"\r\ndgn1=\"d1.cur\"\r\ndgn2=\"d2.cur\"\r\n"
         "move=\"m.cur\"\r\nalternate=\"a.cur\"\r\nlink=\"l.cur\"\r\n";
}

// Writes each char as a low byte and a zero high byte, which is right for ASCII text only. A zero
// char inside the string is kept, as the loop goes by the string's length.
Bytes Utf16(const std::string& Text) {
  Bytes out{0xFF, 0xFE};
  for (char c : Text) out.insert(out.end(), {static_cast<uint8_t>(c), 0});
  return out;
}

void ThemeTest::WritePack() {
  const char* files[] = {"n.cur", "q.cur",  "c.cur",  "t.cur", "pen.cur", "u.cur", "v.cur",
                         "h.cur", "d1.cur", "d2.cur", "m.cur", "a.cur",   "l.cur"};
  int seed = 0;
  // A new seed for each file makes the cursors differ, so a cursor given to the wrong role shows
  // when bytes are compared.
  for (const char* f : files) Write(f, fixtures::MultiSizeCursor({32, 48}, seed++));
  // The two animated files are the ones the scheme names for work and busy, the third and fourth
  // places of its list.
  Write("w.ani", fixtures::AnimatedCursor(2, {{0, 3}, {1, 3}}, {32}));
  Write("b.ani", fixtures::AnimatedCursor(3, {{0, 6}, {1, 6}, {2, 6}}, {32}));
  Write("install.inf", Utf16(PackInf()));
  // install.inf does not name this file, so it must end up in a note and not in the theme.
  Write("extra.cur", fixtures::MultiSizeCursor({32}, 99));
}

TEST_F(ThemeTest, WindowsPackBecomesAnXcursorThemeAndBack) {
  WritePack();
  Convert(Windows, X);
  EXPECT_EQ(Report.RefusedCount(), 0) << Err.str();
  const std::string cursors = X + "/cursors/";
  // Each role has one regular file under its first name; the other names are links to it.
  EXPECT_TRUE(IsRegularFile(cursors + "default"));
  EXPECT_EQ(LinkTarget(cursors + "left_ptr"), "default");
  EXPECT_EQ(LinkTarget(cursors + "xterm"), "text");
  EXPECT_EQ(LinkTarget(cursors + "watch"), "wait");
  EXPECT_TRUE(IsRegularFile(cursors + "pencil"));   // the 'hand' key: handwriting
  EXPECT_TRUE(IsRegularFile(cursors + "pointer"));  // the link hand, from 'link'
  EXPECT_EQ(LinkTarget(cursors + "hand2"), "pointer");
  // Qt and several themes read `hand1` as an open hand: no link makes it the
  // link hand.
  struct stat hand1;
  EXPECT_NE(::lstat((cursors + "hand1").c_str(), &hand1), 0);
  EXPECT_FALSE(IsRegularFile(cursors + "pin"));
  EXPECT_EQ(ReadXcursor(ReadFileBytes(cursors + "wait")).size(), 3u);  // 3 steps of 32
  const std::string index = ReadText(X + "/index.theme");
  // rfind with position 0 matches only at the very start, so this means "begins with". The name
  // Sea comes from SCHEME_NAME.
  EXPECT_EQ(index.rfind("[Icon Theme]\nName=Sea\n", 0), 0u) << index;
  // Roles without a file are listed, not invented; the extra file too.
  const std::string err = Err.str();
  // Pin and Person come after the fifteen places that the scheme fills, so they have no source.
  EXPECT_NE(err.find("no cursor for role Pin (Location Select)"), std::string::npos) << err;
  EXPECT_NE(err.find("no cursor for role Person (Person Select)"), std::string::npos) << err;
  EXPECT_NE(err.find("extra.cur: note: plays no role"), std::string::npos) << err;

  std::ostringstream out2;
  std::ostringstream err2;
  // A new report, so that the notes of the first conversion cannot satisfy the checks on the way
  // back.
  TReport back(out2, err2, false);
  ConvertTheme(X, Back, TThemeOptions{}, back);
  EXPECT_EQ(back.RefusedCount(), 0) << err2.str();
  const TScheme scheme = ReadInstallInf(ReadFileBytes(Back + "/install.inf"));
  EXPECT_EQ(scheme.Name, "Sea");
  const std::vector<TRole>& roles = Roles();
  for (size_t r = 0; r < roles.size(); ++r) {
    // Roles 0 to 14 came from the pack. From 15 on there was nothing to convert, so the scheme
    // keeps an empty place and a note names the role.
    if (r >= 15) {
      EXPECT_EQ(scheme.Files[r], "");
      EXPECT_NE(err2.str().find("no cursor for role " + roles[r].RegistryName), std::string::npos);
    } else {
      // Indexes 2 and 3 are the work and busy places, the only ones filled from .ani files.
      const bool animated = r == 2 || r == 3;
      // On the way back, files are named after the role's registry name, not after the pack's:
      // n.cur comes back as Arrow.cur.
      EXPECT_EQ(scheme.Files[r], roles[r].RegistryName + (animated ? ".ani" : ".cur"));
      EXPECT_TRUE(IsRegularFile(Back + "/" + scheme.Files[r]));
    }
  }
  // And once more to X: the same theme files.
  std::ostringstream out3;
  std::ostringstream err3;
  TReport again(out3, err3, false);
  ConvertTheme(Back, Dir.File("x2"), TThemeOptions{}, again);
  EXPECT_EQ(again.RefusedCount(), 0) << err3.str();
  // Byte equality after X, Windows and X again shows that nothing in these cursors is lost or
  // reordered by the Windows form, for still and animated ones alike.
  for (const char* name : {"default", "wait", "pencil", "pointer", "progress"})
    EXPECT_EQ(ReadFileBytes(Dir.File("x2/cursors/") + name), ReadFileBytes(cursors + name)) << name;
}

TEST_F(ThemeTest, WellKnownNamesWithoutInstallInf) {
  // The four files have differing styles of name, with a prefix, a capital and plain words, and
  // each must still find its role.
  Write("aero_arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  Write("Busy.ani", fixtures::AnimatedCursor(2, {{0, 3}, {1, 3}}, {32}));
  Write("beam.cur", fixtures::MultiSizeCursor({32}, 2));
  Write("link.cur", fixtures::MultiSizeCursor({32}, 3));
  Convert(Windows, X);
  EXPECT_EQ(Report.RefusedCount(), 0) << Err.str();
  EXPECT_TRUE(IsRegularFile(X + "/cursors/default"));
  EXPECT_TRUE(IsRegularFile(X + "/cursors/wait"));
  EXPECT_TRUE(IsRegularFile(X + "/cursors/text"));
  EXPECT_TRUE(IsRegularFile(X + "/cursors/pointer"));
  EXPECT_NE(Err.str().find("no cursor for role Help"), std::string::npos);
  const std::string index = ReadText(X + "/index.theme");
  // With no scheme name to use, the theme is named after the destination folder, here x.
  EXPECT_NE(index.find("Name=x\n"), std::string::npos);
}

// A folder of Windows files named like an X theme, with Bibata's
// spellings: `pointer` is the link hand beside `default`.
TEST_F(ThemeTest, WindowsFilesWithXNamesGiveEveryRole) {
  const char* files[] = {"default.cur",     "help.cur",        "progress.ani",    "wait.ani",       "crosshair.cur",
                         "text.cur",        "handwriting.cur", "Unavaliable.cur", "ns-resize.cur",  "ew-resize.cur",
                         "nwse-resize.cur", "nesw-resize.cur", "dnd-move.cur",    "alt_select.cur", "pointer.cur",
                         "Location.cur",    "person.cur"};
  int seed = 0;
  // Still cursors are written even under .ani names. They must convert all the same, since the
  // bytes decide how a file is read and the name only gives its role.
  for (const char* f : files) Write(f, fixtures::MultiSizeCursor({32}, ++seed));
  Convert(Windows, X);
  EXPECT_EQ(Report.RefusedCount(), 0) << Err.str();
  const std::string err = Err.str();
  // Together these two checks mean a full match: no role is left without a file, and no file is
  // left without a role.
  EXPECT_EQ(err.find("no cursor for role"), std::string::npos) << err;
  EXPECT_EQ(err.find("plays no role"), std::string::npos) << err;
  const std::string naming = Windows + ": note: file names read as X (CSS) cursor names";
  ASSERT_NE(err.find(naming), std::string::npos) << err;
  // Searches again from one past the first hit: the note is about the whole folder and must come
  // once, not once per file.
  EXPECT_EQ(err.find(naming, err.find(naming) + 1), std::string::npos) << err;
  TNotes notes;
  for (const auto& [file, x] : {std::pair<const char*, const char*>{"pointer.cur", "pointer"},
                                {"default.cur", "default"},
                                {"Unavaliable.cur", "not-allowed"},
                                {"alt_select.cur", "up-arrow"},
                                {"dnd-move.cur", "fleur"},
                                {"Location.cur", "pin"}})
    EXPECT_EQ(ReadFileBytes(X + "/cursors/" + x), ConvertBytes(ReadFileBytes(Windows + "/" + file), {}, notes).Bytes)
        << file;
}

// Each cursor of a theme goes through the file conversion: an .ani's title
// and artist reach the X theme as comments and come back.
TEST_F(ThemeTest, TitleAndArtistPassThroughBothWays) {
  TNotes notes;
  // A generated cursor is read, given its two texts and written again, so the input is a real .ani
  // with both fields in it.
  TAniFile ani = ReadAni(fixtures::AnimatedCursor(2, {{0, 3}, {1, 3}}, {32}), notes);
  // The escaped bytes are an accented letter in UTF-8, so the texts are tested beyond ASCII.
  ani.Title = "Busy \xc3\xa9";
  ani.Artist = "Someone";
  Write("busy.ani", WriteAni(ani));
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  Convert(Windows, X);
  TMemoryStream wait(ReadFileBytes(X + "/cursors/wait"));
  const std::vector<TXcursorComment> comments = ReadXcursorFile(wait, XcursorMaxSide, notes).Comments;
  // Exactly two comments: the title first, then the artist, each with its label in front. The
  // label is what lets the way back tell them apart.
  ASSERT_EQ(comments.size(), 2u);
  EXPECT_EQ(comments[0].Text, "Title: Busy \xc3\xa9");
  EXPECT_EQ(comments[1].Text, "Artist: Someone");
  Convert(X, Back);
  EXPECT_EQ(Report.RefusedCount(), 0) << Err.str();
  // busy.ani played the Wait role, so it comes back under that name.
  const TAniFile back = ReadAni(ReadFileBytes(Back + "/Wait.ani"), notes);
  EXPECT_EQ(back.Title, ani.Title);
  EXPECT_EQ(back.Artist, ani.Artist);
}

TEST_F(ThemeTest, ABrokenFileIsRefusedTheRestConverted) {
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  // A RIFF header of form ACON whose size of 4 covers only the form name: it is recognised as an
  // .ani but holds no chunk.
  Write("wait.ani", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'C', 'O', 'N'});
  Convert(Windows, X);
  EXPECT_EQ(Report.RefusedCount(), 1);
  EXPECT_NE(Err.str().find("xcurconv: " + Windows + "/wait.ani: no 'anih' header chunk"), std::string::npos)
      << Err.str();
  EXPECT_TRUE(IsRegularFile(X + "/cursors/default"));
  // No partly made file may stay behind for the refused cursor, while the arrow is still written.
  EXPECT_FALSE(IsRegularFile(X + "/cursors/wait"));
}

// A refused install.inf assigns nothing: the note says only that roles
// come from the file names, and the cursors still convert.
TEST_F(ThemeTest, ARefusedInstallInfLeavesRolesToTheFileNames) {
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  // The line is well formed but holds one value of 70000 characters, so it is refused for its
  // length and for nothing else.
  const std::string tooLong = "HKCU,\"Control Panel\\Cursors\\Schemes\",\"x\",,\"" + std::string(70000, 'b') + "\"\n";
  Write("install.inf", Bytes(tooLong.begin(), tooLong.end()));
  Convert(Windows, X);
  // The count of 1 is for install.inf alone; arrow.cur adds none.
  EXPECT_EQ(Report.RefusedCount(), 1);
  EXPECT_NE(Err.str().find("install.inf: note: roles are taken from the file names"), std::string::npos) << Err.str();
  // That message would suit a file that was read and named no cursor, not one that could not be
  // used at all.
  EXPECT_EQ(Err.str().find("assigns no cursor"), std::string::npos) << Err.str();
  EXPECT_TRUE(IsRegularFile(X + "/cursors/default"));
}

TEST_F(ThemeTest, ExistingThemeReplacedOnlyWithForce) {
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  Convert(Windows, X);
  ASSERT_EQ(Report.RefusedCount(), 0);
  // The source changes between the runs, so the second one has something new to write over the
  // theme.
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 2));
  Convert(Windows, X);
  // Without force the second run must report a refusal. How many it reports is left open.
  EXPECT_GE(Report.RefusedCount(), 1);
  std::ostringstream out;
  std::ostringstream err;
  TReport forced(out, err, false);
  // The first member is force; the empty second one leaves the inherited themes to the converter.
  // The same source and destination that were just refused must now pass.
  ConvertTheme(Windows, X, TThemeOptions{true, {}}, forced);
  EXPECT_EQ(forced.RefusedCount(), 0) << err.str();
  // The links must also be there after a replacement, not only the cursor files.
  EXPECT_EQ(LinkTarget(X + "/cursors/left_ptr"), "default");
}

// Makes an Xcursor file through the converter itself. The same seed gives the same source, so
// tests can tell cursors apart by seed.
Bytes XcursorOf(int Seed) {
  TNotes notes;
  return ConvertBytes(fixtures::MultiSizeCursor({32}, Seed), {}, notes).Bytes;
}

// An X theme made here: each name a file of its own seed, or a link.
void WriteXTheme(const std::string& Theme, const std::vector<std::pair<std::string, int>>& Files,
                 const std::vector<std::pair<std::string, std::string>>& Links = {}) {
  // The folder must not exist yet, or mkdir fails. A failed ASSERT leaves only this function, and
  // the calling test goes on.
  ASSERT_EQ(::mkdir(Theme.c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((Theme + "/cursors").c_str(), 0777), 0);
  for (const auto& [name, seed] : Files) WriteFileBytes(Theme + "/cursors/" + name, XcursorOf(seed));
  for (const auto& [name, target] : Links)
    ASSERT_EQ(::symlink(target.c_str(), (Theme + "/cursors/" + name).c_str()), 0);
}

// The role look-up order against what real themes hold: in Breeze, Oxygen,
// DMZ, Crystal and Chameleon `move` is a hand or a box, not the four-way
// arrow; `hand1` an open hand.
TEST_F(ThemeTest, EachRoleTakesTheShapeRealThemesGiveIt) {
  // One theme with a few names and the one that must win. The other names are there to tempt the
  // look-up, and where `move` stands alone it is still taken.
  struct Case {
    std::vector<std::string> Names;  // in the theme, seeds 1, 2, ...
    std::string File;                // the output
    std::string Taken;               // the name it must come from
  };
  const Case cases[] = {
      {{"move", "fleur"}, "SizeAll.cur", "fleur"},       {{"move", "all-scroll"}, "SizeAll.cur", "all-scroll"},
      {{"move", "size_all"}, "SizeAll.cur", "size_all"}, {{"move"}, "SizeAll.cur", "move"},
      {{"hand1", "pointer"}, "Hand.cur", "pointer"},     {{"hand", "hand2"}, "Hand.cur", "hand2"},
      {{"left_ptr", "watch"}, "Wait.cur", "watch"},
  };
  int theme = 0;
  for (const Case& c : cases) {
    // Each case has a folder of its own, so no name from an earlier case can fill the role.
    const std::string from = Dir.File("theme" + std::to_string(++theme));
    std::vector<std::pair<std::string, int>> files;
    // The size is read before the name is added, so the seeds run 1, 2 and so on and no two names
    // in a theme hold the same picture.
    for (const std::string& name : c.Names) files.emplace_back(name, static_cast<int>(files.size()) + 1);
    WriteXTheme(from, files);
    Convert(from, from + "-win");
    TNotes notes;
    // Converts the expected winner alone. As the seeds differ, equal bytes prove which name the
    // role was filled from.
    const Bytes expected = ConvertBytes(ReadFileBytes(from + "/cursors/" + c.Taken), {}, notes).Bytes;
    EXPECT_EQ(ReadFileBytes(from + "-win/" + c.File), expected) << c.File << " from " << c.Taken;
  }
  // These small themes leave most roles empty. That gives notes, which do not count as refusals.
  EXPECT_EQ(Report.RefusedCount(), 0) << Err.str();
}

TEST_F(ThemeTest, WindowsToXWritesTheAliasesRealThemesShip) {
  WritePack();
  Convert(Windows, X);
  const std::pair<const char*, const char*> aliases[] = {{"0426c94ea35c87780ff01dc239897213", "wait"},
                                                         {"9116a3ea924ed2162ecab71ba103b17f", "progress"},
                                                         {"up_arrow", "up-arrow"},
                                                         {"size-ver", "ns-resize"},
                                                         {"size-hor", "ew-resize"},
                                                         {"size-bdiag", "nesw-resize"},
                                                         {"size-fdiag", "nwse-resize"},
                                                         {"move", "fleur"},
                                                         {"all-scroll", "fleur"}};
  for (const auto& [alias, primary] : aliases) {
    // The link holds the bare name of a neighbour and no path, so the theme folder can be moved or
    // installed elsewhere.
    EXPECT_EQ(LinkTarget(X + "/cursors/" + alias), primary) << alias;
    // The name a link leads to must be a file itself, so that aliases never form a chain or point
    // at nothing.
    EXPECT_TRUE(IsRegularFile(X + "/cursors/" + primary)) << primary;
  }
}

TEST_F(ThemeTest, XCursorsThatFillNoRoleAreListed) {
  // grab has a second name through a link and zoom-in has none, which gives both forms of the note
  // below.
  WriteXTheme(X, {{"default", 1}, {"grab", 2}, {"zoom-in", 3}}, {{"left_ptr", "default"}, {"grabbing", "grab"}});
  Convert(X, Back);
  EXPECT_EQ(Report.RefusedCount(), 0) << Err.str();
  const std::string err = Err.str();
  EXPECT_NE(err.find(X + "/cursors/grab: note: fills no Windows role (also named grabbing); not converted"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find(X + "/cursors/zoom-in: note: fills no Windows role; not converted"), std::string::npos) << err;
  // default fills the arrow role, and left_ptr is only a link to it, so neither may be listed as
  // unused.
  EXPECT_EQ(err.find("default: note: fills no"), std::string::npos) << err;
  EXPECT_EQ(err.find("left_ptr: note: fills no"), std::string::npos) << err;
}

// One refusal line, exit status 1, and nothing written.
TEST_F(ThemeTest, AConversionThatConvertsNothingIsRefused) {
  const std::string selfLinked = Dir.File("self");
  ASSERT_EQ(::mkdir(selfLinked.c_str(), 0777), 0);
  // The link's relative target is its own name in the same folder, so following it never ends and
  // opening it fails with an error.
  ASSERT_EQ(::symlink("cursors", (selfLinked + "/cursors").c_str()), 0);
  const std::string emptyX = Dir.File("empty-x");
  WriteXTheme(emptyX, {});
  // Windows is the empty folder made by SetUp. The other two are a theme whose cursors folder
  // cannot be opened and one whose cursors folder is empty.
  for (const std::string& source : {Windows, selfLinked, emptyX}) {
    std::ostringstream out;
    std::ostringstream err;
    TReport report(out, err, false);
    const std::string dest = source + "-out";
    ConvertTheme(source, dest, TThemeOptions{}, report);
    EXPECT_EQ(report.RefusedCount(), 1) << source;
    std::istringstream lines(err.str());
    std::vector<std::string> refusals;
    // Notes may still be printed, for example about empty roles. Only the other lines are
    // collected, and exactly one may remain.
    for (std::string line; std::getline(lines, line);)
      if (line.find(": note: ") == std::string::npos) refusals.push_back(line);
    ASSERT_EQ(refusals.size(), 1u) << err.str();
    EXPECT_EQ(refusals[0], "xcurconv: " + source + ": holds no cursor that converts; nothing written");
    // The destination must not be made before it is known that something converts; an empty folder
    // left behind would fail here.
    EXPECT_FALSE(Exists(dest)) << source;
  }
}

// A FIFO or a device is noted, never opened (a FIFO would block).
TEST_F(ThemeTest, EntriesThatAreNoRegularFilesAreNotedAndSkipped) {
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  // Opening a FIFO for reading waits until someone writes to it, so a converter that opened this
  // one would hang the test.
  ASSERT_EQ(::mkfifo((Windows + "/wait.ani").c_str(), 0666), 0);
  // The link leads to a device that gives bytes without end. The check must therefore look at what
  // the link points to, as links to regular files are normal in a theme.
  ASSERT_EQ(::symlink("/dev/zero", (Windows + "/help.cur").c_str()), 0);
  WriteXTheme(X, {{"default", 1}});
  ASSERT_EQ(::mkfifo((X + "/cursors/wait").c_str(), 0666), 0);
  ASSERT_EQ(::symlink("/dev/zero", (X + "/cursors/help").c_str()), 0);
  // The second path is the folder that holds the entries, which for an X theme is one level
  // further down. The notes give the full path of the entry.
  const std::pair<std::string, std::string> runs[] = {{Windows, Windows}, {X, X + "/cursors"}};
  for (const auto& [source, folder] : runs) {
    std::ostringstream out;
    std::ostringstream err;
    TReport report(out, err, false);
    ConvertTheme(source, source + "-out", TThemeOptions{}, report);
    // A skipped entry is noted but not counted as refused, so the conversion still succeeds on its
    // one good cursor.
    EXPECT_EQ(report.RefusedCount(), 0) << err.str();
    for (const char* name : {"wait", "help"}) {
      // Builds the name as it stands in each source: wait.ani and help.cur in the Windows folder,
      // plain wait and help in the X theme.
      const std::string entry = folder + "/" + name + (source == Windows ? (name[0] == 'w' ? ".ani" : ".cur") : "");
      EXPECT_NE(err.str().find(entry + ": note: is not a regular file; skipped"), std::string::npos) << err.str();
    }
  }
}

// Scheme names that would break install.inf, or climb out of the Cursors
// folder, come out safe, and reading the file back gives what was written.
TEST_F(ThemeTest, HostileThemeNamesGiveASafeScheme) {
  WriteXTheme(X, {{"default", 1}});
  // The name tries to climb with its dots and slashes. Both are taken out, so ../../etc/evil
  // becomes etcevil.
  const std::string index = "[Icon Theme]\nName=../../etc/evil\n";
  WriteFileBytes(X + "/index.theme", Bytes(index.begin(), index.end()));
  Convert(X, Back);
  EXPECT_EQ(Report.RefusedCount(), 0) << Err.str();
  const TScheme scheme = ReadInstallInf(ReadFileBytes(Back + "/install.inf"));
  EXPECT_EQ(scheme.Name, "etcevil");
  // Looks at the whole text of the file, since the name could also get into the paths there and
  // not only into the scheme's name.
  EXPECT_EQ(ReadText(Back + "/install.inf").find(".."), std::string::npos);
  // A changed name is told to the user, with the form that was written.
  EXPECT_NE(Err.str().find("the scheme name is written as \"etcevil\""), std::string::npos) << Err.str();
}

// A scheme name from a Windows install.inf may hold any code unit: what
// reaches index.theme holds no control character.
TEST_F(ThemeTest, IndexThemeValuesHoldNoControls) {
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  // The s suffix at the end is needed because the text holds a zero byte: without it the string
  // would stop there and lose the rest of the name.
  const std::string inf =
      "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\"arrow.cur\"\r\n"
      "[Strings]\r\nSCHEME_NAME=\"Sea\r\0Blue\x1b]0;x\x07\"\r\n"s;
  Write("install.inf", Utf16(inf));
  Convert(Windows, X);
  EXPECT_EQ(Report.RefusedCount(), 0) << Err.str();
  const std::string index = ReadText(X + "/index.theme");
  // The cast matters where char is signed: a UTF-8 byte above 0x7F would be negative and count as
  // a control character.
  for (const char c : index) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c) << index;
  // Each control becomes one blank: the return and the zero give the two after Sea, and the escape
  // gives the one before the bracket. The bell at the end becomes a blank that Name drops but
  // Comment keeps before its comma.
  EXPECT_NE(index.find("\nName=Sea  Blue ]0;x\n"), std::string::npos) << index;
  EXPECT_NE(index.find("\nComment=Windows cursor scheme Sea  Blue ]0;x , converted by xcurconv\n"), std::string::npos)
      << index;
}

// Inherits=: the source's list is kept both ways (through install.inf's
// XCURSOR_INHERITS), names that cannot stand there are left out with a
// note, a Windows folder without one inherits from Adwaita, and
// --inherits chooses.
// A file of the other family in a theme is refused alone, in both
// directions, and the rest is written.
TEST_F(ThemeTest, ACursorOfTheOtherFamilyIsRefusedAlone) {
  TNotes notes;
  const Bytes xcursor = ConvertBytes(fixtures::MultiSizeCursor({32}, 1), {}, notes).Bytes;
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 2));
  // A valid Xcursor file under a Windows name. It is refused for what it holds, although the
  // converter can read this format elsewhere.
  Write("wait.ani", xcursor);
  Convert(Windows, X);
  EXPECT_EQ(Report.RefusedCount(), 1);
  EXPECT_NE(Err.str().find("windows/wait.ani: is not a Windows cursor"), std::string::npos) << Err.str();
  EXPECT_TRUE(IsRegularFile(X + "/cursors/default"));

  const std::string theme = Dir.File("other");
  ASSERT_EQ(::mkdir(theme.c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((theme + "/cursors").c_str(), 0777), 0);
  // The reverse case: a Windows cursor under the name of the X arrow, beside a good Xcursor file.
  WriteFileBytes(theme + "/cursors/default", fixtures::MultiSizeCursor({32}, 3));
  WriteFileBytes(theme + "/cursors/wait", xcursor);
  std::ostringstream out, err;
  TReport report(out, err, false);
  ConvertTheme(theme, Dir.File("other-win"), TThemeOptions{}, report);
  EXPECT_EQ(report.RefusedCount(), 1);
  EXPECT_NE(err.str().find("other/cursors/default: is not an Xcursor file"), std::string::npos) << err.str();
  // The file is Wait.cur and not .ani, because the source holds a single still image.
  EXPECT_TRUE(IsRegularFile(Dir.File("other-win/Wait.cur")));
}

TEST_F(ThemeTest, InheritedThemesAreKeptOrChosen) {
  Write("arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  Convert(Windows, X);
  // The pack has no install.inf and so no list of its own, which gives the default parent.
  EXPECT_NE(ReadText(X + "/index.theme").find("\nInherits=Adwaita\n"), std::string::npos)
      << ReadText(X + "/index.theme");

  const std::string from = Dir.File("from-x");
  WriteXTheme(from, {{"default", 1}});
  // The list mixes both separators and has blanks round one name. The quote in that name would end
  // a quoted value in install.inf.
  const std::string index = "[Icon Theme]\nName=Dots\nInherits=DMZ-White; bad\"name ,hicolor\n";
  WriteFileBytes(from + "/index.theme", Bytes(index.begin(), index.end()));
  Convert(from, Back);
  // The names left are joined with commas whatever separated them before, and they keep their
  // order.
  EXPECT_EQ(ReadInstallInf(ReadFileBytes(Back + "/install.inf")).Inherits, "DMZ-White,hicolor");
  EXPECT_NE(Err.str().find(from + ": note: inherits from \"bad\"name\", which is no theme name; left out (holds '\"')"),
            std::string::npos)
      << Err.str();
  const std::string again = Dir.File("again");
  // The list must survive the way through install.inf and appear in index.theme again.
  Convert(Back, again);
  EXPECT_NE(ReadText(again + "/index.theme").find("\nInherits=DMZ-White,hicolor\n"), std::string::npos);

  std::ostringstream out;
  std::ostringstream err;
  TReport chosen(out, err, false);
  TThemeOptions options;
  // A chosen parent replaces the source's list instead of joining it. Both sources used below have
  // a list, so each direction shows this.
  options.Inherits = "breeze_cursors";
  ConvertTheme(Back, Dir.File("chosen"), options, chosen);
  EXPECT_NE(ReadText(Dir.File("chosen/index.theme")).find("\nInherits=breeze_cursors\n"), std::string::npos);
  ConvertTheme(from, Dir.File("chosen-win"), options, chosen);
  EXPECT_EQ(ReadInstallInf(ReadFileBytes(Dir.File("chosen-win/install.inf"))).Inherits, "breeze_cursors");
  EXPECT_EQ(chosen.RefusedCount(), 0) << err.str();
}

// One row of the table: a name for the case, the whole command line and a piece of the message it
// must give.
struct InheritsUsage {
  std::string Case;
  std::vector<std::string> Args;
  std::string Message;
};
// GoogleTest prints a parameter through this operator when a test fails. Without it, the struct
// would be shown as raw bytes.
std::ostream& operator<<(std::ostream& Out, const InheritsUsage& C) { return Out << C.Case; }

class InheritsUsageTest : public ::testing::TestWithParam<InheritsUsage> {};

// The folders a and b are not made here. The option must be judged before they are opened, or the
// exit status would be that of a refusal.
TEST_P(InheritsUsageTest, IsAUsageError) {
  const testing::TRun run = testing::Xcurconv(GetParam().Args);
  EXPECT_EQ(run.ExitStatus, UsageStatus);
  EXPECT_NE(run.Err.find(GetParam().Message), std::string::npos) << run.Err;
}

// The function at the end names each test after its Case, so those must be unique and hold only
// letters and digits. Separators are refused here because the option takes one name, not a list.
INSTANTIATE_TEST_SUITE_P(
    Table, InheritsUsageTest,
    ::testing::Values(
        InheritsUsage{
            "Path", {"--theme", "a", "b", "--inherits", "x/y"}, "--inherits: the theme name \"x/y\" holds '/'"},
        InheritsUsage{"Blank", {"--theme", "a", "b", "--inherits", "x y"}, "holds ' '"},
        InheritsUsage{"List", {"--theme", "a", "b", "--inherits", "x,y"}, "holds ','"},
        InheritsUsage{"Semicolon", {"--theme", "a", "b", "--inherits", "x;y"}, "holds ';'"},
        InheritsUsage{"Control", {"--theme", "a", "b", "--inherits", "x\ry"}, "\"x\\ry\" holds a control character"},
        InheritsUsage{"Empty", {"--theme", "a", "b", "--inherits", ""}, "the theme name is empty"},
        InheritsUsage{"Hidden", {"--theme", "a", "b", "--inherits", ".x"}, "starts with '.'"},
        InheritsUsage{"Twice", {"--theme", "a", "b", "--inherits", "x", "--inherits", "y"}, "--inherits given twice"},
        InheritsUsage{"NoTheme", {"--inherits", "x", "a.cur"}, "--inherits goes with --theme"},
        InheritsUsage{"NoValue", {"--theme", "a", "b", "--inherits"}, "--inherits needs a value"}),
    [](const auto& Info) { return Info.param.Case; });

// Ties the help text to the option and to the default parent that the conversion writes.
TEST(InheritsHelp, HelpNamesTheOption) {
  EXPECT_NE(HelpText().find("--inherits NAME"), std::string::npos);
  EXPECT_NE(HelpText().find("Inherits=Adwaita"), std::string::npos);
}

TEST_F(ThemeTest, SourceThatIsNoFolderIsRefused) {
  // The path was never created, which is reported in the same words as a path that is no folder.
  Convert(Dir.File("nothing"), X);
  EXPECT_EQ(Report.RefusedCount(), 1);
  EXPECT_NE(Err.str().find("is not a folder"), std::string::npos);
}

}  // namespace
}  // namespace tandor::xcur

namespace tandor::xcur {
namespace {

// A theme's cursors converted ahead on worker threads: each cursor file
// holds what converting its file alone gives, and the notes and refusals
// come in the order of the roles, each file's as converting it alone
// prints them, in every run.
using testing::TRun;
using testing::Xcurconv;

TEST(ThemeCursors, EachAsItsFileAloneInRoleOrder) {
  constexpr int runs = 4;
  tandor::testing::TTempDir dir{"xcurconv-theme-order"};
  const std::string windows = dir.File("windows");
  ASSERT_EQ(::mkdir(windows.c_str(), 0777), 0);
  // Index i here and in Roles() mean the same role. The comparisons at the end rely on that.
  std::vector<std::string> files;  // in role order
  int seed = 0;
  for (const TRole& role : Roles()) {
    // The first stem of a role is a name that gives the file this role without an install.inf.
    files.push_back(windows + "/" + role.FileStems.front() + ".cur");
    Bytes bytes = fixtures::MultiSizeCursor({16, 32, 48}, seed);
    if (seed % 4 == 1) {  // its last entry dropped with a note
      bytes = tandor::fixtures::BuildCursorFile(3, {4});
      // Cutting the file at 2000 bytes leaves its last entry short, while the entries before it
      // can still be used.
      bytes.resize(2000);
    }
    // Roles 3 and 10 are hit, and the test above this one hits 1, 5, 9 and 13. So good, damaged
    // and refused files are mixed along the order, and a message out of place is seen.
    if (seed % 7 == 3) bytes = Bytes{'n', 'o'};  // refused
    WriteFileBytes(files.back(), bytes);
    ++seed;
  }
  std::string expectedErr;
  std::map<std::string, Bytes> expectedCursors;
  for (const std::string& file : files) {
    const std::string alone = dir.File("alone");
    // Converting each file by itself gives both the expected bytes and the expected messages.
    // Joined in role order, the messages are what the theme run must print.
    const TRun run = Xcurconv({"--to", "x", "-o", alone, file});
    expectedErr += run.Err;
    // A refused file gets no entry, and that absence is how the check below knows that no cursor
    // may be written.
    if (run.ExitStatus == SuccessStatus) expectedCursors[file] = ReadFileBytes(alone);
    ::unlink(alone.c_str());
  }
  // These three checks guard the test itself: without a note, a refusal and enough good files, the
  // comparisons below could pass while proving little.
  ASSERT_NE(expectedErr.find(": note: "), std::string::npos) << expectedErr;
  ASSERT_NE(expectedErr.find(": not a Windows cursor"), std::string::npos) << expectedErr;
  ASSERT_GT(expectedCursors.size(), files.size() / 2);
  // Worker threads may finish in another order each time, so one run in the right order would show
  // little. Each run has its own destination, as an existing theme is not replaced.
  for (int run = 0; run < runs; ++run) {
    const std::string x = dir.File("x" + std::to_string(run));
    const TRun theme = Xcurconv({"--theme", windows, x});
    std::string cursorLines;
    std::istringstream err(theme.Err);
    // Keeps only the lines that begin with one of the source files. The theme run also prints
    // messages that are not about a file, and single conversions have none of those. Lines are
    // taken as they come, so their order is tested too.
    for (std::string line; std::getline(err, line);)
      for (const std::string& file : files)
        if (line.rfind("xcurconv: " + file + ": ", 0) == 0) cursorLines += line + "\n";
    EXPECT_EQ(cursorLines, expectedErr) << "run " << run;
    for (size_t i = 0; i < files.size(); ++i) {
      // The first written name is the role's regular file; its other names are links to it.
      const std::string written = x + "/cursors/" + WrittenXNames(Roles()[i]).front();
      const auto expected = expectedCursors.find(files[i]);
      // A file refused alone must leave no cursor in the theme either; any other must match its
      // single conversion byte for byte.
      if (expected == expectedCursors.end())
        EXPECT_FALSE(IsRegularFile(written)) << written;
      else
        EXPECT_EQ(ReadFileBytes(written), expected->second) << written;
    }
  }
}

}  // namespace
}  // namespace tandor::xcur
