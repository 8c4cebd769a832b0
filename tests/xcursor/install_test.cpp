// --install: a Windows folder becomes a theme under ~/.icons, where every
// libXcursor finds it by name, with a link to it in $XDG_DATA_HOME/icons
// that never takes the place of anything there; a DEST that is not a plain
// name is a usage error and nothing is written.
#include "xcursor/install.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/link_cases.h"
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

// Gives each test three empty folders under one temporary folder and points HOME and XDG_DATA_HOME
// at two of them, so an install lands in places the test can list in full. The environment is
// shared by the whole process, so SetUp saves it before its first change and TearDown puts it
// back.
class InstallTest : public ::testing::Test {
protected:
  // Stays the first member: Source, Home and Data are initialised from it, and members are
  // initialised in the order they are declared.
  tandor::testing::TTempDir Dir{"xcurconv-install"};
  std::string Source = Dir.File("windows");
  std::string Home = Dir.File("home");
  std::string Data = Dir.File("data");

  // Saving comes before the first assertion. A failed assertion here skips the test body but not
  // TearDown, which then already has what it must restore.
  void SetUp() override {
    for (const char* name : Variables) {
      const char* value = std::getenv(name);
      // nullopt keeps "was not set" apart from "was set to nothing". The value is copied into a
      // string because the pointer from getenv may not outlive a later setenv of the same name.
      FSaved.emplace_back(name, value == nullptr ? std::nullopt : std::optional<std::string>(value));
    }
    for (const std::string& folder : {Source, Home, Data}) ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
    // These two files give the theme its left_ptr, default and watch, which the first test loads
    // by name. Both are made with a size of 32, the size that test asks for.
    WriteFileBytes(Source + "/arrow.cur", fixtures::MultiSizeCursor({16, 32}, 0));
    WriteFileBytes(Source + "/busy.ani", fixtures::AnimatedCursor(2, {{0, 2}, {1, 3}}, {32}));
    ::setenv("HOME", Home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", Data.c_str(), 1);
    ::unsetenv("XCURSOR_PATH");
  }
  void TearDown() override {
    for (const auto& [name, value] : FSaved) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
  }

private:
  // A variable that SetUp or a test changes has to be listed here, or its new value leaks into the
  // tests that run afterwards.
  static constexpr const char* Variables[] = {"HOME", "XDG_DATA_HOME", "XCURSOR_PATH"};
  // The names may be kept as bare pointers, since they are string literals from Variables and live
  // as long as the program.
  std::vector<std::pair<const char*, std::optional<std::string>>> FSaved;
};

// The text stored in the link at Path, not followed any further. Anything that is not a link, or
// is missing, gives "", so comparing the result with a path also proves that a link is there.
// readlink writes no terminating zero, hence the explicit length.
std::string LinkTarget(const std::string& Path) {
  char buffer[4096];
  const ssize_t n = ::readlink(Path.c_str(), buffer, sizeof buffer);
  return n < 0 ? "" : std::string(buffer, static_cast<size_t>(n));
}

TEST_F(InstallTest, ThemeGoesWhereEveryLibXcursorFindsIt) {
  const TRun run = Xcurconv({"--theme", Source, "Generated", "--install"});
  ASSERT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  // A note about the link would name a path with "icons" in it. Notes on other matters may still
  // appear, so the test does not ask for an empty standard error.
  EXPECT_FALSE(Contains(run.Err, "icons")) << run.Err;
  EXPECT_TRUE(Contains(run.Out, "Installed the cursor theme Generated in " + Home + "/.icons/Generated")) << run.Out;
  EXPECT_TRUE(Contains(run.Out, "export XCURSOR_THEME=Generated"));
  EXPECT_TRUE(Contains(run.Out, "gsettings set org.gnome.desktop.interface cursor-theme Generated"));
  EXPECT_TRUE(Contains(run.Out, "\"Inherits=Generated\" in ~/.icons/default/index.theme"));
  EXPECT_TRUE(Contains(run.Out, "\"Xcursor.theme: Generated\" in ~/.Xresources, then xrdb -merge ~/.Xresources"));
  EXPECT_FALSE(Contains(run.Out, "XCURSOR_PATH"));  // nothing to add: ~/.icons is on every default path
  EXPECT_TRUE(IsFolder(Home + "/.icons/Generated/cursors"));
  EXPECT_EQ(Dir.List("home"), std::vector<std::string>{".icons"});  // no setting written
  // The advice mentions ~/.icons/default/index.theme, but only as something for the user to do: no
  // "default" folder may appear beside the theme.
  EXPECT_EQ(Dir.List("home/.icons"), std::vector<std::string>{"Generated"});
  // Newer toolkits look in $XDG_DATA_HOME/icons first: a link leads there.
  EXPECT_EQ(LinkTarget(Data + "/icons/Generated"), Home + "/.icons/Generated");
  // libXcursor 1.2.1 (Debian's here) with no XCURSOR_PATH searches
  // ~/.icons:/usr/share/icons:/usr/share/pixmaps.
  for (const char* name : {"left_ptr", "default", "watch"}) {
    // libXcursor runs inside the test process here and finds the theme through the HOME set by
    // SetUp. The images belong to the caller, so each round destroys its own.
    XcursorImages* images = XcursorLibraryLoadImages(name, "Generated", 32);
    ASSERT_NE(images, nullptr) << name;
    EXPECT_EQ(images->images[0]->width, 32u) << name;
    XcursorImagesDestroy(images);
  }
}

// What is at $XDG_DATA_HOME/icons/NAME already: a folder or file of the
// user stays as it is (with a note), another link is replaced only with
// -f, and a link to the theme, or the same folder, needs nothing.
struct DataEntryCase {
  std::string Name;
  // Runs once the icons folder exists but before the install, so Theme is not there yet: a link
  // made to it dangles until the theme is written.
  std::function<void(const std::string& Entry, const std::string& Theme)> Make;
  bool Force;
  bool Linked;       // the entry leads to the theme afterwards
  std::string Note;  // on standard error, or "" for none
};
// Lets GoogleTest name the case in its messages; without it, it would print the bytes of the
// struct.
std::ostream& operator<<(std::ostream& Out, const DataEntryCase& Case) { return Out << Case.Name; }

class DataEntryTest : public InstallTest, public ::testing::WithParamInterface<DataEntryCase> {};

TEST_P(DataEntryTest, NeverTakesThePlaceOfTheUsersEntry) {
  const std::string icons = Data + "/icons";
  const std::string entry = icons + "/Mine";
  const std::string theme = Home + "/.icons/Mine";
  ASSERT_EQ(::mkdir(icons.c_str(), 0777), 0);
  GetParam().Make(entry, theme);
  std::vector<std::string> args = {"--theme", Source, "Mine", "--install"};
  // UsersFolder passes -f as well, which shows that force replaces links but not a folder of the
  // user.
  if (GetParam().Force) args.push_back("-f");
  const TRun run = Xcurconv(args);
  EXPECT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  EXPECT_TRUE(Contains(run.Out, "Installed the cursor theme Mine")) << run.Out;
  EXPECT_TRUE(IsFolder(theme + "/cursors"));
  // The role notes aside, one note about the entry, or none.
  const bool noted = Contains(run.Err, "xcurconv: " + entry + ": note: ");
  // Checks both ways: a case with a Note must have a note that names the entry, and a case without
  // one must not. The next check then looks for the wording, and passes by itself for an empty
  // Note because find locates "" in any text.
  EXPECT_EQ(noted, !GetParam().Note.empty()) << run.Err;
  EXPECT_TRUE(Contains(run.Err, GetParam().Note)) << run.Err;
  struct stat st;
  // stat follows links, so this works alike for a folder, a link to the user's theme and a link to
  // the installed one. Equal inode numbers below mean that both paths reach the same cursors
  // folder.
  ASSERT_EQ(::stat((entry + "/cursors").c_str(), &st), 0);
  struct stat installed;
  ASSERT_EQ(::stat((theme + "/cursors").c_str(), &installed), 0);
  EXPECT_EQ(st.st_ino == installed.st_ino, GetParam().Linked);
  // The marker file from MakeUsersTheme is still reached through the entry, so neither the user's
  // folder nor the folder behind their link was swapped or emptied.
  if (!GetParam().Linked) EXPECT_TRUE(Exists(entry + "/cursors/kept"));
}

// A stand-alone theme folder whose "kept" file tells it apart from an installed theme. It returns
// void because the ASSERT macros leave the function with a plain return.
void MakeUsersTheme(const std::string& Folder) {
  ASSERT_EQ(::mkdir(Folder.c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((Folder + "/cursors").c_str(), 0777), 0);
  WriteFileBytes(Folder + "/cursors/kept", {1});
}

// The last argument turns Name into part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, DataEntryTest,
    ::testing::Values(
        DataEntryCase{"UsersFolder", [](const std::string& E, const std::string&) { MakeUsersTheme(E); }, true, false,
                      "exists and is left as it is: programs that look in $XDG_DATA_HOME/icons before ~/.icons"},
        DataEntryCase{"OtherLink",
                      [](const std::string& E, const std::string&) {
                        // The link's target sits beside the entry as Mine-elsewhere, so the link
                        // leads to a real theme and not into nothing, which DanglingLink covers.
                        MakeUsersTheme(E + "-elsewhere");
                        ASSERT_EQ(::symlink((E + "-elsewhere").c_str(), E.c_str()), 0);
                      },
                      false, false, "left as it is (-f replaces it)"},
        DataEntryCase{"OtherLinkWithForce",
                      [](const std::string& E, const std::string&) {
                        MakeUsersTheme(E + "-elsewhere");
                        ASSERT_EQ(::symlink((E + "-elsewhere").c_str(), E.c_str()), 0);
                      },
                      true, true, ""},
        DataEntryCase{"LinkToTheTheme",
                      [](const std::string& E, const std::string& T) { ASSERT_EQ(::symlink(T.c_str(), E.c_str()), 0); },
                      false, true, ""},
        DataEntryCase{
            "DanglingLink",
            [](const std::string& E, const std::string&) { ASSERT_EQ(::symlink("/nowhere/at/all", E.c_str()), 0); },
            true, true, ""}),
    [](const auto& Info) { return Info.param.Name; });

// The data folder's icons may be a shared, sticky folder: a link planted at
// NAME there is never written through, and one of another user is not
// even replaced (each as the kernel's fs.protected_symlinks would have it);
// the theme is installed all the same. Runs as nobody.
class DataLinkSafetyTest : public ::testing::TestWithParam<tandor::testing::TLinkCase> {};

TEST_P(DataLinkSafetyTest, NothingGoesThroughAPlantedLink) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as other users";
  const tandor::testing::TLinkCase& Case = GetParam();
  tandor::testing::TTempDir dir{"xcurconv-install-links"};
  const tandor::testing::TLinkScene scene = tandor::testing::PlantLinks(dir.Path(), "Planted", Case, true);
  const std::string source = dir.File("windows");
  const std::string home = dir.File("home");
  ASSERT_EQ(::mkdir(source.c_str(), 0755), 0);
  WriteFileBytes(source + "/arrow.cur", fixtures::MultiSizeCursor({32}, 1));
  ASSERT_EQ(::mkdir(home.c_str(), 0755), 0);
  // The command runs as this user and has to create ~/.icons here, which it could not do in a home
  // owned by root.
  ASSERT_EQ(::chown(home.c_str(), tandor::testing::LinkUserId, tandor::testing::LinkUserId), 0);
  ASSERT_EQ(::mkdir(dir.File("data").c_str(), 0755), 0);
  // Makes $XDG_DATA_HOME/icons the shared folder itself, so the entry the installer wants to link
  // at is the planted one.
  ASSERT_EQ(::symlink(scene.Shared.c_str(), dir.File("data/icons").c_str()), 0);
  const std::string result = tandor::testing::RunAsLinkUser([&] {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    // With -f the installer is told to replace links, so a link that survives was refused for its
    // owner and not for want of force.
    const TRun run = Xcurconv({"-f", "--theme", source, "Planted", "--install"});
    // Status and messages travel back in one string: a successful run gives "0|" and then whatever
    // was on standard error.
    return std::to_string(run.ExitStatus) + "|" + run.Err;
  });
  EXPECT_EQ(result.substr(0, 2), "0|") << result;
  EXPECT_TRUE(tandor::testing::ExistsAt(home + "/.icons/Planted/cursors/default"));
  // A link that leads somewhere must leave its target empty; one file there would mean that the
  // install wrote through it. A dangling link has no target folder to list.
  if (!Case.Dangling) EXPECT_TRUE(tandor::testing::FolderNames(scene.Target).empty());
  // RefusedLink is filled for the cases where the link must stay. IsLink comes first because
  // LinkTarget also differs from the theme's path when nothing is there at all.
  if (!scene.RefusedLink.empty()) {
    EXPECT_TRUE(Contains(result, "belongs to another user of the shared folder")) << result;
    EXPECT_TRUE(tandor::testing::IsLink(scene.Link));
    EXPECT_NE(LinkTarget(scene.Link), home + "/.icons/Planted");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DataLinkSafetyTest, ::testing::ValuesIn(tandor::testing::LinkCases()),
                         [](const auto& Info) { return Info.param.Name; });

// ~/.icons may itself lead to the data folder's icons: then there is one
// folder and nothing to link.
TEST_F(InstallTest, OneFolderForBothNeedsNoLink) {
  ASSERT_EQ(::mkdir((Data + "/icons").c_str(), 0777), 0);
  // ~/.icons/Both and $XDG_DATA_HOME/icons/Both are now the same place, so a link made there would
  // point at itself.
  ASSERT_EQ(::symlink((Data + "/icons").c_str(), (Home + "/.icons").c_str()), 0);
  const TRun run = Xcurconv({"--theme", Source, "Both", "--install"});
  EXPECT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
  EXPECT_FALSE(Contains(run.Err, "icons")) << run.Err;
  struct stat st;
  // lstat, not stat: a link to a folder would pass as a folder with stat, and the point is that
  // the theme itself is here.
  ASSERT_EQ(::lstat((Data + "/icons/Both").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// The XDG rules: an unset, empty or relative XDG_DATA_HOME means
// ~/.local/share, where the link goes.
TEST_F(InstallTest, WithoutAnAbsoluteXdgDataHomeTheThemeGoesUnderHome) {
  const std::optional<std::string> values[] = {std::nullopt, "", "relative/share"};
  for (size_t i = 0; i < std::size(values); ++i) {
    if (values[i])
      ::setenv("XDG_DATA_HOME", values[i]->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    // A name for each round, Theme0 to Theme2: the themes share one ~/.icons, and a repeated name
    // would be refused without -f.
    const std::string name = "Theme" + std::to_string(i);
    const TRun run = Xcurconv({"--install", "--theme", Source, name});
    EXPECT_EQ(run.ExitStatus, SuccessStatus) << run.Err;
    EXPECT_EQ(LinkTarget(Home + "/.local/share/icons/" + name), Home + "/.icons/" + name) << name;
  }
  // None of the three values names the data folder, so anything in it would have come from a
  // setting left over from SetUp.
  EXPECT_TRUE(Dir.List("data").empty());
}

TEST_F(InstallTest, AnExistingThemeIsReplacedOnlyWithForce) {
  ASSERT_EQ(Xcurconv({"--theme", Source, "Again", "--install"}).ExitStatus, SuccessStatus);
  const TRun again = Xcurconv({"--theme", Source, "Again", "--install"});
  EXPECT_EQ(again.ExitStatus, RefusedStatus);
  EXPECT_TRUE(Contains(again.Err, "exists (-f replaces it)")) << again.Err;
  EXPECT_FALSE(Contains(again.Out, "Installed"));  // no advice for a theme not written
  // The same command as the refused one with only -f added, so the existing theme was the sole
  // reason for the refusal.
  EXPECT_EQ(Xcurconv({"-f", "--theme", Source, "Again", "--install"}).ExitStatus, SuccessStatus);
}

struct NameCase {
  std::string Name;
  std::vector<std::string> Args;  // after "--theme SOURCE"
  std::string Message;
};
std::ostream& operator<<(std::ostream& Out, const NameCase& Case) { return Out << Case.Name; }

class InstallUsageTest : public InstallTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(InstallUsageTest, UsageErrorAndNothingWritten) {
  std::vector<std::string> args = {"--theme", Source};
  args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
  const TRun run = Xcurconv(args);
  EXPECT_EQ(run.ExitStatus, UsageStatus);
  EXPECT_TRUE(Contains(run.Err, GetParam().Message)) << run.Err;
  // The name shows escaped: one message line and the hint.
  EXPECT_EQ(run.Err.find_first_of("\x01\x7f"), std::string::npos) << run.Err;
  // Counts lines to catch a name printed raw: with "a\nb" an unescaped line feed would make three
  // line ends out of two.
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 2) << run.Err;
  EXPECT_TRUE(run.Out.empty());
  EXPECT_TRUE(Dir.List("data").empty());
  EXPECT_TRUE(Dir.List("home").empty());
  // The whole temporary folder is listed, so a leftover beside the three folders of SetUp fails
  // the test too.
  EXPECT_EQ(Dir.List(), (std::vector<std::string>{"data", "home", "windows"}));
}

// Some rows fix which check wins: ".." also starts with '.', yet must be reported for "..".
// "\xc2\x9b" is valid UTF-8 for a control character, while a lone "\xff" is not UTF-8 at all. The
// literal in Control is split because \x takes every hex digit that follows, so "\x01b" would be
// the single byte 0x1b. TooLong is one byte over the limit.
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

TEST_F(InstallTest, OnlyWindowsToXInstalls) {
  const std::string x = Dir.File("x");
  ASSERT_EQ(::mkdir(x.c_str(), 0777), 0);
  // An empty cursors folder is enough for x to count as an Xcursor theme. "Name" is a valid theme
  // name, so the error can only be about the kind of source.
  ASSERT_EQ(::mkdir((x + "/cursors").c_str(), 0777), 0);
  const TRun fromX = Xcurconv({"--theme", x, "Name", "--install"});
  EXPECT_EQ(fromX.ExitStatus, UsageStatus);
  EXPECT_TRUE(Contains(fromX.Err, "is already an Xcursor theme")) << fromX.Err;
  const TRun file = Xcurconv({"--install", Source + "/arrow.cur"});
  EXPECT_EQ(file.ExitStatus, UsageStatus);
  EXPECT_TRUE(Contains(file.Err, "--install goes with --theme")) << file.Err;
  EXPECT_TRUE(Dir.List("data").empty());
}

TEST(InstallAdvice, NamesAreQuotedForTheShell) {
  const std::string advice = SelectionAdvice("it's mine", "/data/icons");
  // A single quote cannot stand inside single quotes in the shell, so the quoting is closed, an
  // escaped quote added and the quoting opened again: it's becomes 'it'\''s'. The Xresources line
  // below is not read by a shell and keeps the name as it is.
  EXPECT_TRUE(Contains(advice, "export XCURSOR_THEME='it'\\''s mine'")) << advice;
  EXPECT_TRUE(Contains(advice, "cursor-theme 'it'\\''s mine'"));
  EXPECT_TRUE(Contains(advice, "\"Xcursor.theme: it's mine\" in ~/.Xresources"));
  EXPECT_TRUE(Contains(advice, "Inherits= only up to a space"));
}

TEST(InstallAdvice, HelpSaysWhereThemesGoAndWhenItIsAUsageError) {
  const std::string help = HelpText();
  EXPECT_TRUE(Contains(help, "--theme SOURCE NAME --install"));
  EXPECT_TRUE(Contains(help, "goes to ~/.icons/NAME, where every libXcursor looks"));
  EXPECT_TRUE(Contains(help, "$XDG_DATA_HOME/icons/NAME (~/.local/share/icons/NAME"));
  // The line break and the indentation are part of the match, so wrapping this passage of the help
  // differently means changing this string as well.
  EXPECT_TRUE(Contains(help, "(X to Windows) it is a usage\n                 error"));
  EXPECT_TRUE(Contains(help, "\"Title: ...\" and \"Artist: ...\""));
}

}  // namespace
}  // namespace tandor::xcur
