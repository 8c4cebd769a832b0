// An Xcursor theme folder read into the theme model, and a theme written
// as one.
#include "document/formats/x_theme.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "document/cursor_names.h"
#include "document/formats/windows_theme.h"
#include "tests/document/formats/theme_recorder.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor::testing {
namespace {

// A role takes the first name of its list that cursors/ holds, and answers
// to every name of that file; files no role takes play none, under all
// their names.
TEST(XTheme, ReadsTheNamesOfOneFileTogether) {
  TTempDir dir;
  const std::string cursors = dir.File("cursors");
  MakeDirectories(cursors, 0755);
  WriteText(cursors + "/left_ptr", "arrow");
  ASSERT_EQ(::symlink("left_ptr", (cursors + "/default").c_str()), 0);
  ASSERT_EQ(::symlink("left_ptr", (cursors + "/arrow").c_str()), 0);
  WriteText(cursors + "/watch", "wait");
  WriteText(cursors + "/grab", "grab");
  ASSERT_EQ(::symlink("grab", (cursors + "/openhand").c_str()), 0);
  WriteText(dir.File("index.theme"), "[Icon Theme]\nName=Blue\nComment=Blue cursors\nInherits=Adwaita\n");
  EXPECT_TRUE(IsXThemeFolder(dir.Path()));
  TThemeRecorder recorder;
  const TTheme theme = ReadXTheme(dir.Path(), recorder);
  EXPECT_EQ(theme.Name, "Blue");
  EXPECT_EQ(theme.Comment, "Blue cursors");
  EXPECT_EQ(theme.Inherits, "Adwaita");
  ASSERT_EQ(theme.Cursors.size(), 3u);
  EXPECT_EQ(theme.Cursors[0].Role, ArrowRole);
  EXPECT_EQ(theme.Cursors[0].Source, cursors + "/default");
  EXPECT_EQ(theme.Cursors[0].Names, (std::vector<std::string>{"default", "arrow", "left_ptr"}));
  EXPECT_EQ(theme.Cursors[1].Role, WaitRole);
  EXPECT_EQ(theme.Cursors[1].Names, std::vector<std::string>{"watch"});
  EXPECT_EQ(theme.Cursors[2].Role, -1);
  EXPECT_EQ(theme.Cursors[2].Source, cursors + "/grab");
  EXPECT_EQ(theme.Cursors[2].Names, (std::vector<std::string>{"grab", "openhand"}));
}

// Without index.theme the folder's name is the theme's.
TEST(XTheme, FolderNameWithoutIndexTheme) {
  TTempDir dir;
  MakeDirectories(dir.File("Blue/cursors"), 0755);
  WriteText(dir.File("Blue/cursors/wait"), "wait");
  TThemeRecorder recorder;
  EXPECT_EQ(ReadXTheme(dir.File("Blue"), recorder).Name, "Blue");
  EXPECT_FALSE(IsXThemeFolder(dir.File("Blue/cursors")));
}

// A Windows folder written as an X theme and read back: the same roles
// from the files of the same sources, every name of a role's list and of
// the cursor-shape-v1 shapes it serves linked to its first, and
// index.theme with the scheme's name.
TEST(XTheme, WindowsFolderWrittenAndReadBack) {
  TTempDir dir;
  const std::string windows = dir.File("win");
  MakeDirectories(windows, 0755);
  WriteText(windows + "/arrow.cur", "arrow");
  WriteText(windows + "/busy.ani", "wait");
  WriteText(windows + "/sparkle.cur", "x");
  TThemeRecorder recorder;
  const TTheme read = ReadWindowsTheme(windows, recorder);
  const std::string dest = dir.File("x");
  WriteXTheme(read, dest, "", recorder, recorder);
  EXPECT_EQ(recorder.Lines.back(), "note " + windows + "/sparkle.cur: plays no role; not converted");
  const TTheme back = ReadXTheme(dest, recorder);
  EXPECT_EQ(back.Name, "x");
  EXPECT_EQ(back.Comment, "Windows cursor scheme x, converted by xcurconv");
  EXPECT_EQ(back.Inherits, DefaultInheritedTheme);
  ASSERT_EQ(back.Cursors.size(), 2u);
  for (size_t i = 0; i < back.Cursors.size(); ++i) {
    const std::vector<std::string>& names = Roles()[static_cast<size_t>(read.Cursors[i].Role)].XNames;
    EXPECT_EQ(back.Cursors[i].Role, read.Cursors[i].Role);
    EXPECT_EQ(back.Cursors[i].Source, dest + "/cursors/" + names.front());
    std::vector<std::string> sorted = back.Cursors[i].Names;
    std::vector<std::string> expected = names;
    // The default shape's legacy name that the arrow's list lacks; the
    // wait shape's names are all in the list.
    if (read.Cursors[i].Role == ArrowRole) expected.push_back("left_arrow");
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
  }
}

// An X theme written as a Windows folder and read back: the same roles,
// the name and inherited themes carried by the install.inf.
TEST(XTheme, ReadAndWrittenAsWindowsFolder) {
  TTempDir dir;
  MakeDirectories(dir.File("x/cursors"), 0755);
  WriteText(dir.File("x/cursors/watch"), "wait");
  WriteText(dir.File("x/cursors/left_ptr"), "arrow");
  WriteText(dir.File("x/index.theme"), "[Icon Theme]\nName=Blue\nInherits=Other\n");
  TThemeRecorder recorder;
  const TTheme read = ReadXTheme(dir.File("x"), recorder);
  WriteWindowsTheme(read, dir.File("win"), "", recorder, recorder);
  const TTheme back = ReadWindowsTheme(dir.File("win"), recorder);
  EXPECT_EQ(back.Name, "Blue");
  EXPECT_EQ(back.Inherits, "Other");
  ASSERT_EQ(back.Cursors.size(), 2u);
  EXPECT_EQ(back.Cursors[0].Source, dir.File("win/Arrow.cur"));
  EXPECT_EQ(back.Cursors[1].Source, dir.File("win/Wait.cur"));
  EXPECT_EQ(back.Cursors[1].Role, WaitRole);
}

}  // namespace
}  // namespace tandor::testing
