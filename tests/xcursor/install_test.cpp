// --install: a Windows folder becomes a theme under $XDG_DATA_HOME/icons,
// where libXcursor finds it by name; a DEST that is not a plain name is a
// usage error and nothing is written.
#include "xcursor/install.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/cli.h"
#include "xcursor/output.h"
#include "tests/xcursor/xcurconv_run.h"

// Last: Xlib's macros (None, Bool) clash with names in the headers above.
#include <X11/Xcursor/Xcursor.h>

namespace tandor::xcur {
namespace {

using tandor::fixtures::WriteFileBytes;

using testing::TRun;
using testing::Xcurconv;

bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

// Gives each test its own source pack, home and data folder, and points HOME and XDG_DATA_HOME at
// them, so a run never writes to the real user's icons. The environment belongs to the whole
// process, so it is saved before the change and put back afterwards.
class InstallTest : public ::testing::Test {
protected:
  // Must stay the first member: the paths below are built from it in order of declaration.
  tandor::testing::TTempDir Dir{"xcurconv-install"};
  std::string Source = Dir.File("windows");
  std::string Home = Dir.File("home");
  std::string Data = Dir.File("data");

  void SetUp() override {
    // Saved before anything that can fail, so that TearDown, which runs even after a failed
    // assertion in SetUp, has the old values to restore.
    for (const char* name : Variables) {
      const char* value = std::getenv(name);
      // Copied into a string because a later setenv may invalidate getenv's pointer. nullopt keeps
      // an unset variable apart from an empty one.
      FSaved.emplace_back(name, value == nullptr ? std::nullopt : std::optional<std::string>(value));
    }
    for (const std::string& folder : {Source, Home, Data}) ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    WriteFileBytes(Source + "/arrow.cur", fixtures::MultiSizeCursor({16, 32}, 0));
    WriteFileBytes(Source + "/busy.ani", fixtures::AnimatedCursor(2, {{0, 2}, {1, 3}}, {32}));
    ::setenv("HOME", Home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", Data.c_str(), 1);
    ::unsetenv("XCURSOR_PATH");
  }
  // A variable that was unset is removed again, not left empty. This also undoes what a test body
  // sets, such as XCURSOR_PATH.
  void TearDown() override {
    for (const auto& [name, value] : FSaved) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
  }

private:
  // Static, so the pointers to these names kept in FSaved stay valid until TearDown.
  static constexpr const char* Variables[] = {"HOME", "XDG_DATA_HOME", "XCURSOR_PATH"};
  std::vector<std::pair<const char*, std::optional<std::string>>> FSaved;
};

// Goes the whole way: convert, install, then load through libXcursor itself. XCURSOR_PATH names
// only the new icons folder, so no system theme can supply a cursor that the install left out.
TEST_F(InstallTest, ThemeGoesToTheDataFolderWhereLibXcursorFindsIt) {
  const TRun run = Xcurconv({"--theme", Source, "Generated", "--install"});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  EXPECT_TRUE(Contains(run.Out, "Installed the cursor theme Generated in " + Data + "/icons/Generated")) << run.Out;
  EXPECT_TRUE(Contains(run.Out, "export XCURSOR_THEME=Generated"));
  EXPECT_TRUE(Contains(run.Out, "gsettings set org.gnome.desktop.interface cursor-theme Generated"));
  EXPECT_TRUE(Contains(run.Out, "\"Inherits=Generated\" in ~/.icons/default/index.theme"));
  EXPECT_TRUE(IsFolder(Data + "/icons/Generated/cursors"));
  EXPECT_TRUE(Dir.List("home").empty());  // no setting written
  // libXcursor 1.2.1 (Debian's here) searches ~/.icons:/usr/share/icons:
  // /usr/share/pixmaps unless XCURSOR_PATH is set, not the XDG data folder.
  ::setenv("XCURSOR_PATH", (Data + "/icons").c_str(), 1);
  // libXcursor takes its search path at the first lookup and keeps it, which is why the variable
  // is set before this loop. The first two names come from arrow.cur and "watch" from busy.ani.
  for (const char* name : {"left_ptr", "default", "watch"}) {
    XcursorImages* images = XcursorLibraryLoadImages(name, "Generated", 32);
    // Asserted because the next line reads through the pointer.
    ASSERT_NE(images, nullptr) << name;
    // arrow.cur holds 16 and 32 pixel images; asking for 32 must give the larger one.
    EXPECT_EQ(images->images[0]->width, 32u) << name;
    XcursorImagesDestroy(images);
  }
}

// The XDG rules: an unset, empty or relative XDG_DATA_HOME means
// ~/.local/share.
TEST_F(InstallTest, WithoutAnAbsoluteXdgDataHomeTheThemeGoesUnderHome) {
  // In order: unset, empty, relative. Each must fall back to the folder under Home.
  const std::optional<std::string> values[] = {std::nullopt, "", "relative/share"};
  for (size_t i = 0; i < std::size(values); ++i) {
    if (values[i])
      ::setenv("XDG_DATA_HOME", values[i]->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    // A new name each round, Theme0 to Theme2: all three go to the same folder, where a second
    // theme of the same name would be refused without -f.
    const std::string name = "Theme" + std::to_string(i);
    const TRun run = Xcurconv({"--install", "--theme", Source, name});
    EXPECT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
    EXPECT_TRUE(IsFolder(Home + "/.local/share/icons/" + name + "/cursors")) << name;
  }
  // The data folder from SetUp stays empty, so the fallback did not use the earlier value.
  EXPECT_TRUE(Dir.List("data").empty());
}

// The same command succeeds, is refused, then succeeds with -f. The refusal has its own status,
// RefusedStatus, apart from the usage error of a bad name.
TEST_F(InstallTest, AnExistingThemeIsReplacedOnlyWithForce) {
  ASSERT_EQ(Xcurconv({"--theme", Source, "Again", "--install"}).ExitStatus, SuccessStatus);
  const TRun again = Xcurconv({"--theme", Source, "Again", "--install"});
  EXPECT_EQ(again.ExitStatus, RefusedStatus);
  EXPECT_TRUE(Contains(again.Err, "exists (-f replaces it)")) << again.Err;
  EXPECT_FALSE(Contains(again.Out, "Installed"));  // no advice for a theme not written
  EXPECT_EQ(Xcurconv({"-f", "--theme", Source, "Again", "--install"}).ExitStatus, SuccessStatus);
}

struct NameCase {
  std::string Name;
  std::vector<std::string> Args;  // after "--theme SOURCE"
  std::string Message;
};
// gtest prints parameters with this; without it a failure would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& Out, const NameCase& Case) { return Out << Case.Name; }

// Takes WithParamInterface, not TestWithParam, because InstallTest already derives from Test and a
// second Test base would be ambiguous.
class InstallUsageTest : public InstallTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(InstallUsageTest, UsageErrorAndNothingWritten) {
  std::vector<std::string> args = {"--theme", Source};
  args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
  const TRun run = Xcurconv(args);
  EXPECT_EQ(run.ExitStatus, UsageStatus);
  EXPECT_TRUE(Contains(run.Err, GetParam().Message)) << run.Err;
  // The name shows escaped: one message line and the hint.
  EXPECT_EQ(run.Err.find_first_of("\x01\x7f"), std::string::npos) << run.Err;
  // Counts line ends, so a name holding a line feed must not be echoed raw: that would make three.
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 2) << run.Err;
  EXPECT_TRUE(run.Out.empty());
  EXPECT_TRUE(Dir.List("data").empty());
  EXPECT_TRUE(Dir.List("home").empty());
  // Looks at the folder above data and home too, so a theme that climbed out of either, as ".." or
  // "a/b" might, would show as an extra entry.
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"data", "home", "windows"}));
}

// Where a name breaks two rules, the table fixes which message wins: ".." also starts with a dot
// but is reported for holding "..". The Control literal is split because \x01b would be read as a
// single escape. C2 9B is the valid UTF-8 form of the control U+009B, FF occurs nowhere in UTF-8,
// and 256 letters are one past the limit.
INSTANTIATE_TEST_SUITE_P(
    Table, InstallUsageTest,
    ::testing::Values(NameCase{"Empty", {"", "--install"}, "the theme name is empty"},
                      NameCase{"Path", {"a/b", "--install"}, "holds '/'; give a name, not a path"},
                      NameCase{"AbsolutePath", {"/tmp/t", "--install"}, "holds '/'"},
                      NameCase{"Parent", {"..", "--install"}, "holds \"..\""},
                      NameCase{"DotsInside", {"a..b", "--install"}, "holds \"..\""},
                      NameCase{"Dot", {".", "--install"}, "starts with '.'"},
                      NameCase{"Hidden", {".theme", "--install"}, "starts with '.'"},
                      NameCase{"Control",
                               {"a\x01"
                                "b",
                                "--install"},
                               "\"a\\x01b\" holds a control character"},
                      NameCase{"LineFeed", {"a\nb", "--install"}, "holds a control character"},
                      NameCase{"Delete", {"a\x7f", "--install"}, "holds a control character"},
                      NameCase{"C1Control", {"a\xc2\x9b", "--install"}, "holds a control character"},
                      NameCase{"NotUtf8", {"a\xff", "--install"}, "is not valid UTF-8"},
                      NameCase{"TooLong", {std::string(256, 'n'), "--install"}, "longer than 255 bytes"}),
    [](const auto& Info) { return Info.param.Name; });

// A folder with a cursors subfolder counts as an Xcursor theme even when that is empty, so
// --install is turned down for it. The second run gives --install a single file without --theme,
// which is a usage error as well.
TEST_F(InstallTest, OnlyWindowsToXInstalls) {
  const std::string x = Dir.File("x");
  ASSERT_EQ(::mkdir(x.c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((x + "/cursors").c_str(), 0777), 0);
  const TRun fromX = Xcurconv({"--theme", x, "Name", "--install"});
  EXPECT_EQ(fromX.ExitStatus, UsageStatus);
  EXPECT_TRUE(Contains(fromX.Err, "is already an Xcursor theme")) << fromX.Err;
  const TRun file = Xcurconv({"--install", Source + "/arrow.cur"});
  EXPECT_EQ(file.ExitStatus, UsageStatus);
  EXPECT_TRUE(Contains(file.Err, "--install goes with --theme")) << file.Err;
  EXPECT_TRUE(Dir.List("data").empty());
}

// Within single quotes a shell cannot escape a quote, so each one is written as '\'': close, an
// escaped quote, open again. The advised XCURSOR_PATH lists the usual folders after the new one,
// because setting the variable replaces libXcursor's built-in list. The name holds a space, which
// brings the extra note about Inherits.
TEST(InstallAdvice, NamesAreQuotedForTheShell) {
  const std::string advice = SelectionAdvice("it's mine", "/data/icons");
  EXPECT_TRUE(Contains(advice, "export XCURSOR_THEME='it'\\''s mine'")) << advice;
  EXPECT_TRUE(Contains(advice, "cursor-theme 'it'\\''s mine'"));
  EXPECT_TRUE(Contains(advice, "XCURSOR_PATH='/data/icons:~/.icons:/usr/share/icons:/usr/share/pixmaps'"));
  EXPECT_TRUE(Contains(advice, "Inherits= only up to a space"));
}

// Ties the help text to the behaviour tested above: the data folder, its fallback under the home
// folder, and the refusal to install from X to Windows.
TEST(InstallAdvice, HelpSaysWhereThemesGoAndWhenItIsAUsageError) {
  const std::string help = HelpText();
  EXPECT_TRUE(Contains(help, "--theme SOURCE NAME --install"));
  EXPECT_TRUE(Contains(help, "$XDG_DATA_HOME/icons/NAME (~/.local/share/icons/NAME"));
  EXPECT_TRUE(Contains(help, "(X to Windows) it is a usage error"));
  EXPECT_TRUE(Contains(help, "\"Title: ...\" and \"Artist: ...\""));
}

}  // namespace
}  // namespace tandor::xcur
