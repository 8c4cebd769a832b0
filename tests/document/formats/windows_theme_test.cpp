// A folder of Windows cursors read into the theme model, and a theme
// written as such a folder.
#include "document/formats/windows_theme.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "document/cursor_names.h"
#include "document/formats/install_inf.h"
#include "tests/document/formats/theme_recorder.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor::testing {
namespace {

std::vector<uint8_t> FileBytes(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The install.inf decides the roles; its scheme name and inherited themes
// are the theme's; the other cursor files play none, in name order.
TEST(WindowsTheme, ReadsRolesFromInstallInf) {
  TTempDir dir;
  WriteText(dir.File("install.inf"),
            "[Scheme.Reg]\n"
            "HKCU,\"Control Panel\\Cursors\\Schemes\",\"Blue\",,\"%10%\\x\\one.cur,%10%\\x\\two.ani\"\n"
            "[Strings]\nXCURSOR_INHERITS = \"Adwaita\"\n");
  for (const char* name : {"one.cur", "two.ani", "zz.cur", "arrow.cur", "notes.txt"}) WriteText(dir.File(name), "x");
  TThemeRecorder recorder;
  const TTheme theme = ReadWindowsTheme(dir.Path(), recorder);
  EXPECT_EQ(theme.Folder, dir.Path());
  EXPECT_EQ(theme.Name, "Blue");
  EXPECT_EQ(theme.Inherits, "Adwaita");
  ASSERT_EQ(theme.Cursors.size(), 4u);
  EXPECT_EQ(theme.Cursors[0].Role, ArrowRole);
  EXPECT_EQ(theme.Cursors[0].Source, dir.File("one.cur"));
  EXPECT_EQ(theme.Cursors[0].Names, Roles()[ArrowRole].XNames);
  EXPECT_EQ(theme.Cursors[1].Role, HelpRole);
  EXPECT_EQ(theme.Cursors[1].Source, dir.File("two.ani"));
  EXPECT_EQ(theme.Cursors[2].Role, -1);
  EXPECT_EQ(theme.Cursors[2].Source, dir.File("arrow.cur"));
  EXPECT_EQ(theme.Cursors[3].Source, dir.File("zz.cur"));
  EXPECT_TRUE(recorder.Lines.empty()) << recorder.Lines.front();
}

// Without install.inf the file names give the roles.
TEST(WindowsTheme, ReadsRolesFromFileNames) {
  TTempDir dir;
  for (const char* name : {"Busy.ani", "Pointer.cur"}) WriteText(dir.File(name), "x");
  TThemeRecorder recorder;
  const TTheme theme = ReadWindowsTheme(dir.Path(), recorder);
  EXPECT_EQ(theme.Name, "");
  ASSERT_EQ(theme.Cursors.size(), 2u);
  EXPECT_EQ(theme.Cursors[0].Role, ArrowRole);
  EXPECT_EQ(theme.Cursors[1].Role, WaitRole);
  EXPECT_EQ(theme.Cursors[1].Source, dir.File("Busy.ani"));
}

TEST(WindowsTheme, RefusesWhatIsNoFolder) {
  TTempDir dir;
  TThemeRecorder recorder;
  EXPECT_THROW(ReadWindowsTheme(dir.File("missing"), recorder), EInputRefused);
}

// Each role's cursor under its registry name, the install.inf naming them
// and the uninstall.inf;
// a cursor that does not convert is refused alone, roles without one and
// cursors without a role are noted.
TEST(WindowsTheme, WritesRoleFilesAndInstallInf) {
  TTempDir dir;
  WriteText(dir.File("a"), "arrow");
  WriteText(dir.File("b"), "refuse");
  WriteText(dir.File("c"), "wait");
  TTheme theme;
  theme.Folder = "src";
  theme.Name = "Blue";
  theme.Cursors = {{ArrowRole, {"default"}, dir.File("a")},
                   {HelpRole, {"help"}, dir.File("b")},
                   {WaitRole, {"wait"}, dir.File("c")},
                   {-1, {"grab", "openhand"}, dir.File("d")}};
  const std::string dest = dir.File("out");
  TThemeRecorder recorder;
  WriteWindowsTheme(theme, dest, "", recorder, recorder);
  const std::vector<std::string> written = {dest + "/Arrow.cur", dest + "/Wait.cur", dest + "/install.inf",
                                            dest + "/uninstall.inf"};
  EXPECT_EQ(recorder.Written, written);
  EXPECT_EQ(FileBytes(dest + "/Wait.cur"), FileBytes(dir.File("c")));
  const TScheme scheme = ReadInstallInf(FileBytes(dest + "/install.inf"));
  EXPECT_EQ(scheme.Name, "Blue");
  EXPECT_EQ(scheme.Files[ArrowRole], "Arrow.cur");
  EXPECT_EQ(scheme.Files[HelpRole], "");
  EXPECT_EQ(scheme.Files[WaitRole], "Wait.cur");
  ASSERT_GE(recorder.Lines.size(), 3u);
  EXPECT_EQ(recorder.Lines.front(), "refused " + dir.File("b") + ": does not convert");
  EXPECT_EQ(recorder.Lines[1],
            "note src: no cursor for role AppStarting (Working in Background) (none of progress and its aliases); "
            "left unset");
  EXPECT_EQ(recorder.Lines.back(),
            "note " + dir.File("d") + ": fills no Windows role (also named openhand); not converted");
}

// A theme of which nothing converts writes nothing and says so once.
TEST(WindowsTheme, NothingConvertedIsRefused) {
  TTempDir dir;
  WriteText(dir.File("b"), "refuse");
  TTheme theme;
  theme.Cursors = {{HelpRole, {"help"}, dir.File("b")}};
  TThemeRecorder recorder;
  EXPECT_THROW(WriteWindowsTheme(theme, dir.File("out"), "", recorder, recorder), EInputRefused);
  EXPECT_TRUE(recorder.Written.empty());
  EXPECT_EQ(recorder.Lines.size(), 1u);
}

}  // namespace
}  // namespace tandor::testing
