// xcurconv --check: a complete theme made in the test passes clean, and
// each copy of it made to have one fault gets that fault's lines and
// status; a folder of Windows cursors is checked by its roles.
#include "xcursor/check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <sstream>

#include "document/cursor_names.h"
#include "document/formats/hyprcursor_format.h"
#include "document/formats/png_codec.h"
#include "document/formats/xcursor_format.h"
#include "tests/fixtures/build_fixtures.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcurconv_run.h"
#include "tests/xcursor/xcursor_fixtures.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using tandor::fixtures::WriteFileBytes;
using testing::Xcurconv;

// One image of an Xcursor file: its nominal size, its side in pixels and
// its delay.
struct TImage {
  // Nominal is the size a client asks for and Side is what the pixels measure. They are kept apart
  // so that a case can make them disagree.
  uint32_t Nominal;
  uint32_t Side;
  // Zero suits a still image; in an animation it is the fault one of the cases makes.
  uint32_t DelayMs = 0;
};

// Builds the bytes of an Xcursor file through the project's writer, with one plain opaque square
// for each entry. The order of the entries is handed on, and several entries of one nominal size
// stand for the frames of an animation.
Bytes XcursorFile(const std::vector<TImage>& Images) {
  std::vector<TXcursorImage> images;
  for (const TImage& spec : Images) {
    TXcursorImage image;
    image.Nominal = spec.Nominal;
    image.Width = image.Height = spec.Side;
    // A quarter of the side keeps the hotspot inside the image at each size: 6,6 for 24 and 8,8
    // for 32.
    image.HotX = image.HotY = spec.Side / 4;
    image.DelayMs = spec.DelayMs;
    // Widening one factor first makes the product a size_t instead of a 32-bit number. The top
    // byte 0xff makes each pixel fully opaque.
    image.Pixels.assign(size_t{spec.Side} * spec.Side, 0xff336699);
    images.push_back(std::move(image));
  }
  return WriteXcursor(std::move(images));
}

const std::vector<TImage> StillImages = {{24, 24}, {32, 32}};
// Two frames at each size, with the same delay throughout, so that the complete theme has an
// animation with nothing to report.
const std::vector<TImage> AnimatedImages = {{24, 24, 50}, {24, 24, 50}, {32, 32, 50}, {32, 32, 50}};

// The target is stored as given and is looked up from the folder the link lies in, so a bare name
// means a neighbour. It need not exist, which the case of a dangling link uses. An existing entry
// at Path makes the call fail.
void Link(const std::string& Target, const std::string& Path) { ASSERT_EQ(::symlink(Target.c_str(), Path.c_str()), 0); }

// What a run printed: the lines that are not "ok:" (nor the theme's line)
// and the summary apart.
struct TChecked {
  int Status;
  // Holds faults, warnings and notes in the order printed. A line of a kind not foreseen lands
  // here too and so cannot pass unseen.
  std::vector<std::string> Findings;
  std::string Summary;
  std::string Out;
  std::string Err;
};

// Runs the program on a folder and sorts its output by the start of each line. The raw texts are
// kept as well, since the "ok:" lines are dropped from the findings and tests that want them
// search Out.
TChecked Check(const std::string& Theme) {
  const testing::TRun run = Xcurconv({"--check", Theme});
  TChecked checked{run.ExitStatus, {}, "", run.Out, run.Err};
  std::istringstream in(run.Out);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("summary: ", 0) == 0)
      checked.Summary = line;
    else if (line.rfind("ok: ", 0) != 0 && line.rfind("theme: ", 0) != 0)
      checked.Findings.push_back(line);
  }
  return checked;
}

// A theme folder of the test and the changes made to it.
struct TThemeFolder {
  std::string Theme;
  // Computed from Theme, so it has to be declared after it. Writing TThemeFolder{path} sets the
  // first member and lets this one follow.
  std::string Cursors = Theme + "/cursors/";

  void WriteIndex(const std::string& Text) const {
    WriteFileBytes(Theme + "/index.theme", Bytes(Text.begin(), Text.end()));
  }
  // The assertion matters for the cases: a name that was not there would leave the theme unchanged
  // and the expected fault unmade.
  void Remove(const std::string& Name) const { ASSERT_EQ(::unlink((Cursors + Name).c_str()), 0) << Name; }
  // The shape's file and every link to it.
  void RemoveShape(const std::string& Shape) const {
    // Links are recognised by their stored target, so the shape's legacy names need not be listed
    // here. A link that another shape got first is left alone because it points elsewhere.
    for (const std::string& name : tandor::testing::FolderNames(Cursors)) {
      char target[256];
      // readlink writes no terminating zero, so the string below is built from the returned
      // length. For a regular file it returns -1, which the test for n > 0 turns away.
      const ssize_t n = ::readlink((Cursors + name).c_str(), target, sizeof target);
      if (name == Shape || (n > 0 && std::string(target, static_cast<size_t>(n)) == Shape)) Remove(name);
    }
  }
  // Every shape of cursor-shape-v1 as a file of its own name, its legacy
  // names as links to it (a name two shapes share goes to the first), wait
  // animated, and an index.theme inheriting from Adwaita.
  void MakeComplete() const {
    ASSERT_EQ(::mkdir(Theme.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(Cursors.c_str(), 0777), 0);
    // The shape names are all entered in a first pass, before any link is made. A legacy name that
    // is also a shape's own name therefore stays a file, and a name that two shapes list is linked
    // only once, where a second symlink would fail.
    std::set<std::string> made;
    for (const TCursorShape& shape : CursorShapes()) {
      // Only wait gets several frames. The cases about delays replace this one file.
      WriteFileBytes(Cursors + shape.Name, XcursorFile(shape.Name == "wait" ? AnimatedImages : StillImages));
      made.insert(shape.Name);
    }
    for (const TCursorShape& shape : CursorShapes())
      for (const std::string& name : shape.LegacyNames)
        if (made.insert(name).second) Link(shape.Name, Cursors + name);
    // Without the Inherits line even a theme with all its shapes would draw a warning, and the
    // clean run could not expect an empty list.
    WriteIndex("[Icon Theme]\nName=Theme\nInherits=Adwaita\n");
  }
};

class CheckTest : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-check"};
  TThemeFolder Folder{Dir.File("Theme")};
  // A shorthand that refers into Folder, so it must be declared after it.
  const std::string& Theme = Folder.Theme;
  void SetUp() override { Folder.MakeComplete(); }
};

// The base line for the fault cases: they start from the same complete theme, so what they report
// comes from the one change made to it.
TEST_F(CheckTest, CompleteThemePassesWithoutWarnings) {
  const TChecked checked = Check(Theme);
  EXPECT_EQ(checked.Status, SuccessStatus) << checked.Out;
  // Comparing with an empty vector, rather than asking for its size, makes a failure print the
  // lines that were not expected.
  EXPECT_EQ(checked.Findings, std::vector<std::string>{}) << checked.Out;
  EXPECT_EQ(checked.Summary, "summary: 0 faults, 0 warnings");
  EXPECT_EQ(checked.Err, "");
  // The totals differ by client because each asks for its own set of shapes. They are exact, so a
  // change to a shape table has to be followed here.
  EXPECT_NE(checked.Out.find("ok: cursor-shape-v1: 36 of 36 shapes resolve"), std::string::npos) << checked.Out;
  EXPECT_NE(checked.Out.find("ok: Chromium: 34 of 34 shapes resolve"), std::string::npos) << checked.Out;
  // Qt asks legacy names: the arrow is found as left_ptr.
  EXPECT_NE(
      checked.Out.find("ok: Qt: 30 of 30 shapes resolve (it asks legacy names, the CSS name, then libXcursor hashes): "
                       "default (as left_ptr), help (as question_arrow)"),
      std::string::npos)
      << checked.Out;
}

// One fault made in the complete theme, the lines that tell it (each the
// start of one line printed, besides "ok:" lines) and the status.
struct TFaultCase {
  const char* Fault;
  // Applied to a finished theme on disk before the check runs. It may remove, replace or add
  // entries.
  std::function<void(const TThemeFolder&)> Make;
  // Each text is compared with the start of a line only, which lets a case leave out a long or
  // system-dependent ending. No text may be the start of another in the same case, since a line
  // must match exactly one.
  std::vector<std::string> Lines;
  int Status;
};

// A known hash with a digit lost, as Bibata's x.build.toml has one.
const char* const ShortHash = "5c6cd98b3f3ebcb1f9c7f1c20463040";

// The table is built on the first call and then kept, so the returned reference stays valid for
// the whole run.
const std::vector<TFaultCase>& FaultCases() {
  static const std::vector<TFaultCase> cases = {
      {"a hash of 31 digits",
       [](const TThemeFolder& T) { Link("help", T.Cursors + ShortHash); },
       {std::string("fault: cursors/") + ShortHash +
        ": looks like a libXcursor hash but has 31 hexadecimal digits, not 32, so no client asks for it; the hash it "
        "is one digit off is 5c6cd98b3f3ebcb1f9c7f1c204630408"},
       RefusedStatus},
      {"a hash in upper case",
       [](const TThemeFolder& T) { Link("help", T.Cursors + "5C6CD98B3F3EBCB1F9C7F1C204630408"); },
       {"fault: cursors/5C6CD98B3F3EBCB1F9C7F1C204630408: looks like a libXcursor hash but has upper-case digits"},
       RefusedStatus},
      {"a link that leads nowhere",
       [](const TThemeFolder& T) {
         // The name is already taken in the complete theme, and symlink does not replace an entry,
         // so the old one has to go first.
         T.Remove("hand2");
         Link("gone", T.Cursors + "hand2");
       },
       {"fault: cursors/hand2: is a link to gone, which leads nowhere (No such file or directory)"},
       RefusedStatus},
      {"a FIFO among the cursors",
       [](const TThemeFolder& T) { ASSERT_EQ(::mkfifo((T.Cursors + "pipe").c_str(), 0600), 0); },
       {"fault: cursors/pipe: is not a regular file (a FIFO or a device)"},
       RefusedStatus},
      {"a file that does not read",
       [](const TThemeFolder& T) {
         // Four bytes of plain text. The expected line stops after the file's name because the
         // reason is the reader's own wording.
         WriteFileBytes(T.Cursors + "crosshair", Bytes{'n', 'o', 't', '\n'});
       },
       {"fault: cursors/crosshair: "},
       RefusedStatus},
      {"a Windows cursor among the Xcursor files",
       [](const TThemeFolder& T) { WriteFileBytes(T.Cursors + "crosshair", fixtures::MultiSizeCursor({32}, 1)); },
       {"fault: cursors/crosshair: is not an Xcursor file (libXcursor reads nothing else)"},
       RefusedStatus},
      {"an animation whose frames last 0 ms",
       [](const TThemeFolder& T) {
         // Size 24 has two frames and the second is given no delay, which yields "frame 2 of 2".
         // Size 32 has a single image, where a delay of 0 is no fault, so one line is expected and
         // not two.
         WriteFileBytes(T.Cursors + "wait", XcursorFile({{24, 24, 50}, {24, 24}, {32, 32}}));
       },
       {"fault: cursors/wait: size 24: frame 2 of 2 lasts 0 ms"},
       RefusedStatus},
      {"a shape no name of which is there, in a theme that inherits from none",
       [](const TThemeFolder& T) {
         // Two changes work together here. The missing shape becomes a fault only because the new
         // index.theme names no theme to inherit from; the next case leaves the index alone and
         // gets warnings for the same removal.
         T.RemoveShape("help");
         T.WriteIndex("[Icon Theme]\nName=Theme\n");
       },
       {"warning: index.theme: has no Inherits= or an empty one",
        "fault: cursor-shape-v1: help fails: the theme has none of help, question_arrow, whats_this, left_ptr_help, "
        "5c6cd98b3f3ebcb1f9c7f1c204630408, d9ce0ab605698f320427677b458ad60b; add cursors/help",
        "fault: GTK: help fails: the theme has none of help, question_arrow; add cursors/help",
        "fault: Qt: help fails: the theme has none of question_arrow, whats_this, left_ptr_help, help, ",
        "fault: Chromium: help fails: "},
       RefusedStatus},
      // libXcursor looks the name up in the inherited themes next.
      {"a shape no name of which is there, in a theme that inherits",
       [](const TThemeFolder& T) { T.RemoveShape("help"); },
       {"warning: cursor-shape-v1: help fails: the theme has none of help, question_arrow, whats_this, "
        "left_ptr_help, 5c6cd98b3f3ebcb1f9c7f1c204630408, d9ce0ab605698f320427677b458ad60b; its cursor comes from "
        "the inherited Adwaita if it has one; add cursors/help",
        "warning: GTK: help fails: ", "warning: Qt: help fails: ", "warning: Chromium: help fails: "},
       SuccessStatus},
      {"a nominal size apart from the pixels",
       [](const TThemeFolder& T) {
         // Size 24 agrees with its pixels and size 32 holds 48x48, so only the second is named.
         // This draws a warning and leaves the status at success.
         WriteFileBytes(T.Cursors + "text", XcursorFile({{24, 24}, {32, 48}}));
       },
       {"warning: cursors/text: nominal size 32 holds 48x48 images; GTK 4 shows such cursors giant"},
       SuccessStatus},
      {"sizes left_ptr lacks",
       [](const TThemeFolder& T) {
         // The file written is default, yet the finding names left_ptr, the name under which the
         // arrow is looked up. The sizes of the other cursors stay at 24 and 32, which leaves the
         // arrow one short.
         WriteFileBytes(T.Cursors + "default", XcursorFile({{24, 24}}));
       },
       {"warning: cursors/left_ptr: lacks size 32 that cursors/alias, cursors/all-resize, cursors/all-scroll, ... "
        "have; KDE's cursor settings offer only the sizes of left_ptr (the arrow)"},
       SuccessStatus},
      {"no index.theme",
       [](const TThemeFolder& T) { ASSERT_EQ(::unlink((T.Theme + "/index.theme").c_str()), 0); },
       {"warning: index.theme: is missing; a shape the theme lacks then comes from no other theme (add e.g. "
        "Inherits=Adwaita)"},
       SuccessStatus},
      {"an empty Inherits=",
       [](const TThemeFolder& T) { T.WriteIndex("[Icon Theme]\nName=Theme\nInherits=\n"); },
       {"warning: index.theme: has no Inherits= or an empty one; a shape the theme lacks"},
       SuccessStatus},
      {"a shape that falls back",
       [](const TThemeFolder& T) { T.RemoveShape("context-menu"); },
       {"warning: cursor-shape-v1: context-menu falls back to default (cursors/default): the theme has none of "
        "context-menu; add cursors/context-menu",
        "warning: GTK: context-menu falls back to default (cursors/default)",
        // Chromium asks left_ptr before default.
        "warning: Chromium: context-menu falls back to default (cursors/left_ptr)"},
       SuccessStatus},
      {"a shape of version 2 that fails, in a theme that inherits from none",
       [](const TThemeFolder& T) {
         // The same two steps as for help above, with another outcome: a shape of version 2 that
         // cannot be found stays a warning even with no inherited theme, and the status stays at
         // success.
         T.RemoveShape("all-resize");
         T.WriteIndex("[Icon Theme]\nName=Theme\n");
       },
       {"warning: index.theme: has no Inherits= or an empty one",
        "warning: cursor-shape-v1: all-resize fails: the theme has none of all-resize; add cursors/all-resize (a "
        "shape of version 2, which compositors of version 1 never ask for)"},
       SuccessStatus},
  };
  return cases;
}

// Compares in both directions. A line that was printed must be expected, and an expected line must
// have been printed, so a case cannot pass with extra complaints or with missing ones.
TEST(CheckFaults, EachFaultGetsItsLinesAndStatus) {
  for (const TFaultCase& fault : FaultCases()) {
    // A fresh complete theme for each case.
    tandor::testing::TTempDir dir("xcurconv-check-case");
    // A new folder for each case keeps one fault from showing up in the next, and the temporary
    // folder goes away at the end of each round.
    const TThemeFolder folder{dir.File("Theme")};
    folder.MakeComplete();
    fault.Make(folder);
    const TChecked checked = Check(folder.Theme);
    EXPECT_EQ(checked.Status, fault.Status) << fault.Fault << "\n" << checked.Out;
    // One flag for each expected line, set when some finding begins with it.
    std::vector<bool> told(fault.Lines.size());
    for (const std::string& line : checked.Findings) {
      size_t matches = 0;
      for (size_t i = 0; i < fault.Lines.size(); ++i)
        if (line.rfind(fault.Lines[i], 0) == 0) {
          told[i] = true;
          ++matches;
        }
      // No match means a complaint nobody expected. Two matches mean that the case's own texts are
      // too short to tell its lines apart.
      EXPECT_EQ(matches, 1u) << fault.Fault << ": unexpected line " << line;
    }
    for (size_t i = 0; i < fault.Lines.size(); ++i)
      EXPECT_TRUE(told[i]) << fault.Fault << ": no line " << fault.Lines[i] << "\n" << checked.Out;
    // The expected number of faults is counted from the case's own lines, so it needs no field of
    // its own. The case without help and without Inherits lists one warning and four faults, so
    // its summary has to begin "summary: 4 faults, ".
    const size_t faults = static_cast<size_t>(std::count_if(
        fault.Lines.begin(), fault.Lines.end(), [](const std::string& L) { return L.rfind("fault: ", 0) == 0; }));
    // The singular is used for exactly one; zero takes the plural, as in "0 faults, ".
    const std::string summary = "summary: " + std::to_string(faults) + (faults == 1 ? " fault, " : " faults, ");
    // Only the part with the faults is compared here. The number of warnings that follows it is
    // left open.
    EXPECT_EQ(checked.Summary.rfind(summary, 0), 0u) << fault.Fault << ": " << checked.Summary;
  }
}

TEST_F(CheckTest, ThemeNamedOnceAtTheTopAndSummaryLast) {
  const testing::TRun run = Xcurconv({"--check", Theme});
  // rfind with position 0 can match only at the very start, so this asks whether the output begins
  // with the theme's line.
  EXPECT_EQ(run.Out.rfind("theme: " + Theme + ": an X cursor theme (", 0), 0u) << run.Out;
  // The search starts before the final line end and so finds the one that closes the line before
  // the last. In "a\nb\n", of length 4, it starts at 2 and finds 1, and the text from 2 on is
  // "b\n".
  const size_t last = run.Out.rfind('\n', run.Out.size() - 2);
  EXPECT_EQ(run.Out.substr(last + 1), "summary: 0 faults, 0 warnings\n");
}

TEST(CheckUsage, WantsOneFolderAndNoOtherOption) {
  // No folder, too many folders, and three options that belong to other ways of running the
  // program.
  const std::vector<std::vector<std::string>> wrong = {{"--check"},
                                                       {"--check", "a", "b"},
                                                       {"--check", "a", "-o", "b"},
                                                       {"--check", "--theme", "a", "b"},
                                                       {"--check", "a", "-s", "24"}};
  for (const std::vector<std::string>& args : wrong) {
    const testing::TRun run = Xcurconv(args);
    EXPECT_EQ(run.ExitStatus, UsageStatus) << args.size();
    EXPECT_NE(run.Err.find("Try 'xcurconv --help'."), std::string::npos);
  }
}

// A missing folder is refused, with another status than a wrong command line. The whole error text
// is compared, and nothing may reach standard output, not even a summary.
TEST(CheckUsage, NoFolderIsRefused) {
  tandor::testing::TTempDir dir("xcurconv-check");
  const testing::TRun run = Xcurconv({"--check", dir.File("missing")});
  EXPECT_EQ(run.ExitStatus, RefusedStatus);
  EXPECT_EQ(run.Err, "xcurconv: " + dir.File("missing") + ": is not a folder\n");
  EXPECT_EQ(run.Out, "");
}

// Fifteen roles named by install.inf, the pen under the 'hand' key; no pin,
// no person.
std::string PackInf() {
  // In a scheme line the position decides the role, not the name of the key. The seventh place is
  // the pen's, so %hand%, which [Strings] resolves to pen.cur, is the Handwriting cursor, and
  // %link% in the fifteenth place is the link pointer. The places for Pin and Person are absent.
  return "[Scheme.Reg]\r\nHKCU,\"Control Panel\\Cursors\\Schemes\",\"%SCHEME_NAME%\",,\""
         "%pointer%,%help%,%work%,%busy%,%cross%,%text%,%hand%,%unavailable%,%vert%,%horz%,%dgn1%,%dgn2%,%move%,"
         "%alternate%,%link%\"\r\n[Strings]\r\nSCHEME_NAME=\"Sea\"\r\npointer=\"n.cur\"\r\nhelp=\"q.cur\"\r\n"
         "work=\"w.ani\"\r\nbusy=\"b.ani\"\r\ncross=\"c.cur\"\r\ntext=\"t.cur\"\r\nhand=\"pen.cur\"\r\n"
         "unavailable=\"u.cur\"\r\nvert=\"v.cur\"\r\nhorz=\"h.cur\"\r\ndgn1=\"d1.cur\"\r\ndgn2=\"d2.cur\"\r\n"
         "move=\"m.cur\"\r\nalternate=\"a.cur\"\r\nlink=\"l.cur\"\r\n";
}

class CheckWindowsTest : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-check-windows"};
  // The temporary folder itself is the theme, with no subfolder in between.
  std::string Folder = Dir.Path();

  void SetUp() override {
    // These thirteen still cursors and the two animations below are the fifteen files that PackInf
    // names. The two lists have to be kept in step, or a role would lack its file.
    const char* files[] = {"n.cur", "q.cur",  "c.cur",  "t.cur", "pen.cur", "u.cur", "v.cur",
                           "h.cur", "d1.cur", "d2.cur", "m.cur", "a.cur",   "l.cur"};
    int seed = 0;
    for (const char* f : files) Write(f, fixtures::MultiSizeCursor({32, 48}, seed++));
    // The pairs are a frame's index and its time in jiffies of 1/60 second, so 3 jiffies are 50
    // ms. All files share the sizes 32 and 48, so no size is reported as lacking.
    Write("w.ani", fixtures::AnimatedCursor(2, {{0, 3}, {1, 3}}, {32, 48}));
    Write("b.ani", fixtures::AnimatedCursor(3, {{0, 6}, {1, 6}, {2, 6}}, {32, 48}));
    const std::string inf = PackInf();
    Write("install.inf", Bytes(inf.begin(), inf.end()));
  }
  // Also used by the tests to replace one of these files after SetUp has run.
  void Write(const std::string& Name, const Bytes& B) { WriteFileBytes(Folder + "/" + Name, B); }
};

TEST_F(CheckWindowsTest, RolesInsteadOfClients) {
  const TChecked checked = Check(Folder);
  EXPECT_EQ(checked.Status, SuccessStatus) << checked.Out;
  EXPECT_EQ(checked.Out.rfind("theme: " + Folder + ": a folder of Windows cursors; clients look up X names", 0), 0u)
      << checked.Out;
  // The leading line end ties the match to the start of a line. The two lines show the first place
  // of the scheme and the "hand" key resolved to the roles they stand for.
  EXPECT_NE(checked.Out.find("\nok: Arrow (Normal Select): n.cur\n"), std::string::npos) << checked.Out;
  EXPECT_NE(checked.Out.find("\nok: NWPen (Handwriting): pen.cur\n"), std::string::npos) << checked.Out;
  EXPECT_NE(checked.Out.find("\nok: once converted: 25 of 36 cursor-shape-v1 shapes have a cursor: default, help, "),
            std::string::npos)
      << checked.Out;
  // The list is exact and in order. The note is among the findings because it does not begin with
  // "ok:", but the summary counts it neither as a fault nor as a warning. It names eleven shapes,
  // which with the 25 found above make up the 36.
  EXPECT_EQ(checked.Findings, (std::vector<std::string>{
                                  "warning: Pin (Location Select): no file", "warning: Person (Person Select): no file",
                                  "note: once converted: no Windows role draws context-menu, cell, vertical-text, "
                                  "alias, copy, grab, grabbing, zoom-in, zoom-out, dnd-ask, all-resize; they come "
                                  "from the inherited theme"}))
      << checked.Out;
  EXPECT_EQ(checked.Summary, "summary: 0 faults, 2 warnings");
}

TEST_F(CheckWindowsTest, RoleFileThatDoesNotReadIsAFault) {
  // A cursor header takes six bytes and this one ends after five, in the middle of the image
  // count. The name is one that install.inf refers to, so the role has a file that cannot be read,
  // rather than no file.
  Write("m.cur", Bytes{0, 0, 2, 0, 9});
  const TChecked checked = Check(Folder);
  EXPECT_EQ(checked.Status, RefusedStatus) << checked.Out;
  bool told = false;
  // The reason given by the reader is left open. What is checked is that the line begins with the
  // role and file and goes on to name the shapes that a conversion would lose.
  for (const std::string& line : checked.Findings)
    if (line.rfind("fault: SizeAll (Move): m.cur: ", 0) == 0) {
      told = true;
      EXPECT_NE(line.find("; once converted, move, all-scroll come from the inherited theme"), std::string::npos)
          << line;
    }
  EXPECT_TRUE(told) << checked.Out;
  // The two warnings are those for Pin and Person, which this folder draws in any case.
  EXPECT_EQ(checked.Summary, "summary: 1 fault, 2 warnings");
}

TEST_F(CheckWindowsTest, SizesTheArrowLacks) {
  // Takes size 48 from the arrow alone; the other files keep it.
  Write("n.cur", fixtures::MultiSizeCursor({32}, 0));
  const TChecked checked = Check(Folder);
  EXPECT_EQ(checked.Status, SuccessStatus);
  bool told = false;
  // The cursors that have the size appear in the order of the roles, q.cur, w.ani, b.ani, and not
  // by alphabet. The list is cut short after three.
  for (const std::string& line : checked.Findings)
    told = told || line.rfind("warning: n.cur: lacks size 48 that q.cur, w.ani, b.ani, ... have;", 0) == 0;
  EXPECT_TRUE(told) << checked.Out;
}

// An .ani's steps of 0 jiffies are read as 1 jiffy (and so converted): a
// repair, which is a warning.
TEST_F(CheckWindowsTest, StepsOfNoTimeAreRepairedWithAWarning) {
  // Both steps are given no time, which is where the "2 steps" in the message comes from. The
  // pictures and sizes are those of SetUp, so nothing else about the file changes.
  Write("w.ani", fixtures::AnimatedCursor(2, {{0, 0}, {1, 0}}, {32, 48}));
  const TChecked checked = Check(Folder);
  EXPECT_EQ(checked.Status, SuccessStatus) << checked.Out;
  EXPECT_NE(std::find(checked.Findings.begin(), checked.Findings.end(),
                      "warning: w.ani: 2 steps last 0 jiffies; 1 jiffy used (repaired on reading)"),
            checked.Findings.end())
      << checked.Out;
  // Pin and Person account for two of the warnings and the repair is the third.
  EXPECT_EQ(checked.Summary, "summary: 0 faults, 3 warnings");
}

// The X theme xcurconv makes of the folder: every role's names and shapes,
// and no fault; the shapes no role draws come from Adwaita.
TEST_F(CheckWindowsTest, ItsConvertedThemeHasNoFault) {
  const std::string x = Folder + "/x";
  // The result goes into a subfolder of the source folder, and the check is then pointed at that
  // subfolder, so it sees an X theme.
  ASSERT_EQ(Xcurconv({"--theme", Folder, x}).ExitStatus, SuccessStatus);
  const TChecked checked = Check(x);
  EXPECT_EQ(checked.Status, SuccessStatus) << checked.Out;
  for (const std::string& line : checked.Findings) {
    EXPECT_EQ(line.rfind("fault: ", 0), std::string::npos) << line;
    // A shape that no role draws may fail, but only with the remark that an inherited theme can
    // supply it. This ties the result to the Inherits line the conversion writes.
    if (line.find(" fails: ") != std::string::npos)
      EXPECT_NE(line.find("its cursor comes from the inherited Adwaita"), std::string::npos) << line;
  }
}

// The X theme --build writes from SVG sources and a clickgen build file:
// no fault, and the shapes of every role resolve for each client.
TEST(CheckBuilt, ThemeBuiltFromSourcesHasNoFault) {
  tandor::testing::TTempDir dir("xcurconv-check-built");
  tandor::fixtures::TSvgThemeSpec spec;
  spec.StillCursors = 14;
  tandor::fixtures::WriteSvgTheme(dir.Path(), spec);
  const std::string out = dir.File("out");
  const testing::TRun built = Xcurconv({"--build", dir.File(tandor::fixtures::XBuildFileName), "-d",
                                        dir.File(tandor::fixtures::SvgSourcesFolder), "-o", out});
  ASSERT_EQ(built.ExitStatus, SuccessStatus) << built.Err;
  const TChecked checked = Check(out + "/" + tandor::fixtures::SvgThemeName);
  EXPECT_EQ(checked.Status, SuccessStatus) << checked.Out;
  // Warnings are let through, since a small theme need not cover each shape; a line that begins
  // "fault: " is not.
  for (const std::string& line : checked.Findings) EXPECT_EQ(line.rfind("fault: ", 0), std::string::npos) << line;
  // The raw output is searched and not the findings, and the name of the client before the colon
  // is left open, so a failure for any client counts. A shape that falls back to another passes.
  for (const char* shape : {"default", "pointer", "wait", "text", "ns-resize"})
    EXPECT_EQ(checked.Out.find(std::string(": ") + shape + " fails"), std::string::npos) << shape;
}

// A hyprcursor theme made with the project's writer: a shape per
// cursor-shape-v1 shape, its legacy names as overrides, PNG images at 24 and
// 32, wait animated.
struct THyprFolder {
  std::string Theme;

  static Bytes Png(int32_t Side) { return EncodePng(fixtures::TestPicture(Side, 1)); }
  void WriteShape(const std::string& Name, const THyprShape& Shape) const {
    WriteFileBytes(Theme + "/hyprcursors/" + Name + ".hlc", WriteHyprShape(Shape));
  }
  // PixelSides must have an entry for each of Sizes, since they are read by the same index. The
  // side is separate from the nominal size so that a case can give size 32 an image of 48 pixels.
  static THyprShape Shape(const std::vector<std::string>& Overrides, const std::vector<THyprSize>& Sizes,
                          const std::vector<int32_t>& PixelSides) {
    THyprShape shape;
    // The hotspot is a fraction of the image here, unlike in an Xcursor file, so one value serves
    // all sizes.
    shape.Meta.HotX = shape.Meta.HotY = 0.25;
    shape.Meta.Overrides = Overrides;
    shape.Meta.Sizes = Sizes;
    // The metadata refers to its images by file name, so each image is stored under the name its
    // size entry gives.
    for (size_t i = 0; i < Sizes.size(); ++i) shape.Files.push_back(TNamedBytes{Sizes[i].File, Png(PixelSides[i])});
    return shape;
  }
  static THyprShape Still(const std::vector<std::string>& Overrides) {
    return Shape(Overrides, {{24, "a_24.png", 0}, {32, "a_32.png", 0}}, {24, 32});
  }
  void MakeComplete() const {
    ASSERT_EQ(::mkdir(Theme.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((Theme + "/hyprcursors").c_str(), 0777), 0);
    THyprManifest manifest;
    manifest.Name = "Theme";
    // Has to be the name of the folder created above, because the manifest is what tells a reader
    // where the shapes are.
    manifest.CursorsDirectory = "hyprcursors";
    const std::string text = WriteHyprManifest(manifest, THyprSyntax::Hyprlang);
    WriteFileBytes(Theme + "/manifest.hl", Bytes(text.begin(), text.end()));
    // A legacy name that several shapes list goes to the first of them only, as in the X theme.
    // Here the set holds legacy names alone; the shapes' own names are not entered.
    std::set<std::string> given;
    for (const TCursorShape& shape : CursorShapes()) {
      std::vector<std::string> overrides;
      for (const std::string& name : shape.LegacyNames)
        if (given.insert(name).second) overrides.push_back(name);
      // Two entries of the same size are two frames. They exist only at 24, and the theme is still
      // expected to pass without a finding.
      if (shape.Name == "wait")
        WriteShape(shape.Name, Shape(overrides, {{24, "w_24_1.png", 50}, {24, "w_24_2.png", 50}}, {24, 24}));
      else
        WriteShape(shape.Name, Still(overrides));
    }
  }
};

TEST(CheckHypr, CompleteThemePassesAndEachFaultIsTold) {
  tandor::testing::TTempDir dir("xcurconv-check-hypr");
  const THyprFolder clean{dir.File("Clean")};
  clean.MakeComplete();
  const TChecked checked = Check(clean.Theme);
  EXPECT_EQ(checked.Status, SuccessStatus) << checked.Out;
  EXPECT_EQ(checked.Findings, std::vector<std::string>{}) << checked.Out;
  EXPECT_NE(checked.Out.find("ok: cursor-shape-v1 (hyprcursor): 36 of 36 shapes resolve"), std::string::npos)
      << checked.Out;
  // Toolkits that read X themes have no part in a folder that holds only a hyprcursor theme, so no
  // line for them may appear.
  EXPECT_EQ(checked.Out.find("ok: GTK"), std::string::npos) << checked.Out;

  // Unlike the X cases, each of these names a single line, and other findings beside it are
  // tolerated.
  struct Case {
    const char* Fault;
    std::function<void(const THyprFolder&)> Make;
    std::string Line;
    int Status;
  };
  const Case cases[] = {
      {"frames of 0 ms",
       [](const THyprFolder& T) {
         // The second frame is given 0 ms. Writing the shape again also drops its overrides, which
         // the case allows for by looking for its one line only.
         T.WriteShape("wait", THyprFolder::Shape({}, {{24, "w_1.png", 50}, {24, "w_2.png", 0}}, {24, 24}));
       },
       "fault: hyprcursors/wait.hlc: size 24: frame 2 of 2 lasts 0 ms", RefusedStatus},
      {"an image apart from its size",
       [](const THyprFolder& T) {
         // The overrides are repeated so that the names still resolve. Only the second image is
         // wrong: 48 pixels under size 32.
         T.WriteShape("text",
                      THyprFolder::Shape({"xterm", "ibeam"}, {{24, "t_24.png", 0}, {32, "t_32.png", 0}}, {24, 48}));
       },
       "warning: hyprcursors/text.hlc: define_size 32 holds 48x48 images", SuccessStatus},
      {"a shape no name of which is there",
       [](const THyprFolder& T) { ASSERT_EQ(::unlink((T.Theme + "/hyprcursors/help.hlc").c_str()), 0); },
       "fault: cursor-shape-v1 (hyprcursor): help fails: the theme has none of help, question_arrow, whats_this, "
       "left_ptr_help, 5c6cd98b3f3ebcb1f9c7f1c204630408, d9ce0ab605698f320427677b458ad60b; add a shape help.hlc or "
       "define_override = help",
       RefusedStatus},
      {"a shape that does not read",
       [](const THyprFolder& T) {
         // The bytes are the start of a zip entry's signature and then nothing usable, so the file
         // looks like an archive but cannot be read as one.
         WriteFileBytes(T.Theme + "/hyprcursors/help.hlc", Bytes{'P', 'K', 3, 4, 0});
       },
       "fault: hyprcursors/help.hlc: ", RefusedStatus},
      {"an override of 31 digits",
       [](const THyprFolder& T) {
         // The second override is a known hash without its last digit. It shows that names inside
         // a shape get the same test as file names in an X theme.
         T.WriteShape("cell", THyprFolder::Still({"plus", "5c6cd98b3f3ebcb1f9c7f1c20463040"}));
       },
       "fault: hyprcursors/cell.hlc: its name 5c6cd98b3f3ebcb1f9c7f1c20463040 looks like a libXcursor hash but has 31",
       RefusedStatus},
  };
  for (const Case& c : cases) {
    tandor::testing::TTempDir caseDir("xcurconv-check-hypr-case");
    const THyprFolder folder{caseDir.File("Theme")};
    folder.MakeComplete();
    c.Make(folder);
    const TChecked result = Check(folder.Theme);
    EXPECT_EQ(result.Status, c.Status) << c.Fault << "\n" << result.Out;
    bool told = false;
    // The flag keeps a match once found, whatever lines come after it.
    for (const std::string& line : result.Findings) told = told || line.rfind(c.Line, 0) == 0;
    EXPECT_TRUE(told) << c.Fault << ": no line " << c.Line << "\n" << result.Out;
  }
}

// A folder holding an X theme and a hyprcursor theme side by side, as
// --to x,hyprcursor writes it: each is checked under its own line.
TEST(CheckBuilt, XAndHyprcursorSideBySideAreBothChecked) {
  tandor::testing::TTempDir dir("xcurconv-check-both");
  tandor::fixtures::WriteSvgTheme(dir.Path());
  const std::string out = dir.File("out");
  const testing::TRun built =
      Xcurconv({"--build", dir.File(tandor::fixtures::XBuildFileName), "-d",
                dir.File(tandor::fixtures::SvgSourcesFolder), "--to", "x,hyprcursor", "-o", out});
  ASSERT_EQ(built.ExitStatus, SuccessStatus) << built.Err;
  const std::string theme = out + "/" + tandor::fixtures::SvgThemeName;
  const testing::TRun run = Xcurconv({"--check", theme});
  // The X theme has to come first, at the very start of the output. The second search includes a
  // line end, so it finds a theme line only at the start of a later line.
  const size_t x = run.Out.find("theme: " + theme + ": an X cursor theme (");
  const size_t hypr = run.Out.find("\ntheme: " + theme + ": a hyprcursor theme;");
  EXPECT_EQ(x, 0u) << run.Out;
  // The searches below start at this position, so the test stops here if the second theme's line
  // is absent.
  ASSERT_NE(hypr, std::string::npos) << run.Out;
  EXPECT_NE(run.Out.find("\nok: cursor-shape-v1 (hyprcursor): ", hypr), std::string::npos) << run.Out;
  // From the hyprcursor line on, no X client may be mentioned. The part before it is not searched,
  // since GTK belongs there.
  EXPECT_EQ(run.Out.find("GTK", hypr), std::string::npos) << run.Out;
  // The first and the last place found are the same only if there is no second summary, so both
  // themes are counted together in one line.
  EXPECT_EQ(run.Out.rfind("\nsummary: "), run.Out.find("\nsummary: ")) << run.Out;
}

}  // namespace
}  // namespace tandor::xcur
