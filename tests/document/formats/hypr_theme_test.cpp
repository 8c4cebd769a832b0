// A hyprcursor theme folder read into the theme model, and a theme written
// as one.
#include "document/formats/hypr_theme.h"

#include <gtest/gtest.h>

#include "document/formats/hyprcursor_format.h"
#include "document/formats/png_codec.h"
#include "tests/document/formats/theme_recorder.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor::testing {
namespace {

// A one-image shape answering to Overrides besides its file's name.
std::vector<uint8_t> ShapeBytes(const std::vector<std::string>& Overrides) {
  // The name in Sizes has to match an entry of Files: a define_size whose file the shape lacks is
  // refused on reading. The picture is 1 x 1 because the declared size is 1, and a PNG of other
  // sides than its define_size is refused as well.
  THyprShape shape;
  shape.Meta.Overrides = Overrides;
  shape.Meta.Sizes = {{1, "a.png", 0}};
  shape.Files = {{"a.png", EncodePng(TPicture(1, 1))}};
  return WriteHyprShape(shape);
}

std::string ReadText(const std::string& Path) {
  const std::vector<uint8_t> bytes = fixtures::ReadFileBytes(Path);
  return std::string(bytes.begin(), bytes.end());
}

// A theme of three shapes in "shapes/", a file that is no shape and one
// that does not read.
void MakeTheme(const TTempDir& Dir) {
  // The text from '#' on is dropped on reading, so the description comes back as "Blue cursors"
  // alone.
  WriteText(Dir.File("manifest.hl"),
            "name = Blue\ndescription = Blue cursors # a comment\ncursors_directory = shapes\n");
  MakeDirectories(Dir.File("shapes"), 0755);
  fixtures::WriteFileBytes(Dir.File("shapes/watch.hlc"), ShapeBytes({}));
  // The shape overrides its own file name too; the reader has to list left_ptr once, not twice.
  fixtures::WriteFileBytes(Dir.File("shapes/left_ptr.hlc"), ShapeBytes({"default", "arrow", "left_ptr"}));
  fixtures::WriteFileBytes(Dir.File("shapes/grab.hlc"), ShapeBytes({"openhand"}));
  WriteText(Dir.File("shapes/readme.txt"), "hello");
  // The bytes open with a zip's signature and the name ends in .hlc, so this file is taken for a
  // shape and refused, whereas readme.txt is passed over with a note.
  WriteText(Dir.File("shapes/broken.hlc"), "PK\3\4 broken");
}

// A role takes the shape holding the first name of its list; the others
// follow in the order of their names, each under its name and overrides.
TEST(HyprTheme, ReadsEachShapeUnderItsNames) {
  TTempDir dir;
  MakeTheme(dir);
  EXPECT_TRUE(IsHyprThemeFolder(dir.Path()));
  TThemeRecorder recorder;
  const TTheme theme = ReadHyprTheme(dir.Path(), recorder);
  EXPECT_EQ(theme.Name, "Blue");
  EXPECT_EQ(theme.Comment, "Blue cursors");
  ASSERT_EQ(theme.Cursors.size(), 3u);
  EXPECT_EQ(theme.Cursors[0].Role, ArrowRole);
  // The file's own name leads, then the overrides in their written order without the repeated
  // left_ptr.
  EXPECT_EQ(theme.Cursors[0].Names, (std::vector<std::string>{"left_ptr", "default", "arrow"}));
  EXPECT_EQ(theme.Cursors[0].Source, dir.File("shapes/left_ptr.hlc"));
  EXPECT_EQ(theme.Cursors[1].Role, WaitRole);
  EXPECT_EQ(theme.Cursors[1].Names, std::vector<std::string>{"watch"});
  // Neither grab nor openhand gives this shape a role, so it has -1 and stands behind the two that
  // have one.
  EXPECT_EQ(theme.Cursors[2].Role, -1);
  EXPECT_EQ(theme.Cursors[2].Names, (std::vector<std::string>{"grab", "openhand"}));
  // A file that fails costs one line and not the theme: the three good shapes are still there. The
  // first check compares a prefix, leaving open what follows "is not a zip"; the second compares
  // the whole line.
  ASSERT_EQ(recorder.Lines.size(), 2u);
  EXPECT_EQ(recorder.Lines[0].rfind("refused " + dir.File("shapes/broken.hlc") + ": is not a zip", 0), 0u)
      << recorder.Lines[0];
  EXPECT_EQ(recorder.Lines[1], "note " + dir.File("shapes/readme.txt") + ": is not a hyprcursor shape (.hlc); skipped");
}

// A name is one cursor's: its own shape's, else the first that overrides it.
TEST(HyprTheme, ANameAnswersForOneCursor) {
  TTempDir dir;
  WriteText(dir.File("manifest.hl"), "cursors_directory = c\n");
  MakeDirectories(dir.File("c"), 0755);
  // Shape a claims default, b and x. The first two are file names of other shapes, so a keeps just
  // x; b then finds x taken and keeps y.
  fixtures::WriteFileBytes(dir.File("c/a.hlc"), ShapeBytes({"default", "b", "x"}));
  fixtures::WriteFileBytes(dir.File("c/b.hlc"), ShapeBytes({"x", "y"}));
  fixtures::WriteFileBytes(dir.File("c/default.hlc"), ShapeBytes({}));
  TThemeRecorder recorder;
  const TTheme theme = ReadHyprTheme(dir.Path(), recorder);
  ASSERT_EQ(theme.Cursors.size(), 3u);
  // default has a role and so precedes a and b, though its name sorts after theirs.
  EXPECT_EQ(theme.Cursors[0].Names, std::vector<std::string>{"default"});
  EXPECT_EQ(theme.Cursors[1].Names, (std::vector<std::string>{"a", "x"}));
  EXPECT_EQ(theme.Cursors[2].Names, (std::vector<std::string>{"b", "y"}));
  // One line for each claim that lost: default and b asked for by a, x asked for by b.
  EXPECT_EQ(recorder.Lines.size(), 3u);
}

TEST(HyprTheme, ReadsATomlManifest) {
  TTempDir dir;
  // With no manifest.hl in the folder, the TOML one is what makes it a theme; its keys sit under
  // [General] and its strings are quoted.
  WriteText(dir.File("manifest.toml"), "[General]\nname = \"Green\"\ncursors_directory = \"c\"\n");
  MakeDirectories(dir.File("c"), 0755);
  fixtures::WriteFileBytes(dir.File("c/left_ptr.hlc"), ShapeBytes({}));
  EXPECT_TRUE(IsHyprThemeFolder(dir.Path()));
  TThemeRecorder recorder;
  const TTheme theme = ReadHyprTheme(dir.Path(), recorder);
  EXPECT_EQ(theme.Name, "Green");
  ASSERT_EQ(theme.Cursors.size(), 1u);
  // The role comes from the file name here, as the shape has no overrides.
  EXPECT_EQ(theme.Cursors[0].Role, ArrowRole);
}

// The cursors directory is a plain name inside the theme.
TEST(HyprTheme, RefusesACursorsDirectoryOutsideTheTheme) {
  struct TCase {
    const char* Manifest;
    const char* Refusal;
  };
  // The refusals come from different stages: a line that does not parse, a key that is absent, a
  // name with '/' in it, ".." which has no '/' but is still no plain name, and last a well-formed
  // name whose folder does not exist.
  const TCase cases[] = {
      {"name = x\n", "manifest.hl names no cursors_directory"},
      {"cursors_directory = ../other\n", "manifest.hl: cursors_directory holds '/'"},
      {"cursors_directory = /usr/share/icons\n", "holds '/'"},
      {"cursors_directory = ..\n", "is not a file name"},
      {"cursors_directory = missing\n", "cannot be read as a folder"},
      {"cursors_directory\n", "manifest.hl line 1: no '='"},
  };
  for (const TCase& c : cases) {
    TTempDir dir;
    WriteText(dir.File("manifest.hl"), c.Manifest);
    TThemeRecorder recorder;
    // Stays empty when nothing is thrown, and then the search below finds no fragment and the case
    // fails. Other exception types are not caught.
    std::string refusal;
    try {
      ReadHyprTheme(dir.Path(), recorder);
    } catch (const EInputRefused& e) {
      refusal = e.what();
    }
    EXPECT_NE(refusal.find(c.Refusal), std::string::npos) << c.Manifest << " -> " << refusal;
  }
}

// Every named cursor becomes NAME.hlc beside whatever the folder holds (an
// X theme), with a manifest; a name taken twice is refused.
TEST(HyprTheme, WritesShapesAndManifestBesideAnXTheme) {
  TTempDir source;
  MakeTheme(source);
  TThemeRecorder reader;
  TTheme theme = ReadHyprTheme(source.Path(), reader);
  // Two cursors that must yield no file: one whose name the third cursor already holds, and one
  // without a name to call its file by.
  theme.Cursors.push_back(TThemeCursor{-1, {"grab"}, source.File("shapes/watch.hlc")});
  theme.Cursors.push_back(TThemeCursor{-1, {}, source.File("shapes/watch.hlc")});
  TTempDir dest;
  MakeDirectories(dest.File("cursors"), 0755);
  WriteText(dest.File("index.theme"), "[Icon Theme]\nName=Blue\n");
  TThemeRecorder recorder;
  WriteHyprTheme(theme, dest.Path(), "Adwaita", recorder, recorder);
  // Shapes are written in the order of the cursors, each called by its first name, and the
  // manifest comes after them.
  EXPECT_EQ(recorder.Written,
            (std::vector<std::string>{dest.File("hyprcursors/left_ptr.hlc"), dest.File("hyprcursors/watch.hlc"),
                                      dest.File("hyprcursors/grab.hlc"), dest.File("manifest.hl")}));
  // The description is the theme's Comment, and a version is written although the source manifest
  // gave none.
  EXPECT_EQ(ReadText(dest.File("manifest.hl")),
            "name = Blue\ndescription = Blue cursors\nversion = 1\ncursors_directory = hyprcursors\n");
  EXPECT_EQ(ReadText(dest.File("index.theme")), "[Icon Theme]\nName=Blue\n");
  // The refusal names the source of the later cursor, watch.hlc; the earlier holder of grab keeps
  // it. The line is searched for, so its place among the others does not matter.
  EXPECT_NE(std::find(recorder.Lines.begin(), recorder.Lines.end(),
                      "refused " + source.File("shapes/watch.hlc") + ": its name grab is another cursor's"),
            recorder.Lines.end());
  // Read back: the same cursors under the same names.
  TThemeRecorder again;
  // The two cursors added above sit at indexes 3 and 4 of the theme, so the loop compares the
  // three that were written. Roles are not in the manifest text; they return because the names do.
  const TTheme back = ReadHyprTheme(dest.Path(), again);
  ASSERT_EQ(back.Cursors.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.Cursors[i].Names, theme.Cursors[i].Names);
    EXPECT_EQ(back.Cursors[i].Role, theme.Cursors[i].Role);
  }
}

TEST(HyprTheme, RefusesAThemeOfWhichNothingConverts) {
  TTheme theme;
  theme.Cursors.push_back(TThemeCursor{ArrowRole, {"left_ptr"}, "/nowhere"});
  TTempDir dest;
  WriteText(dest.File("refuse"), "refuse");
  // Now the source is a file that exists, so the refusal does not hang on a path that cannot be
  // opened.
  theme.Cursors[0].Source = dest.File("refuse");
  TThemeRecorder recorder;
  // A single failing cursor is skipped as long as others convert; when none does, the whole write
  // is refused, and no file, not even a manifest, is reported as written.
  EXPECT_THROW(WriteHyprTheme(theme, dest.Path(), "", recorder, recorder), EInputRefused);
  EXPECT_TRUE(recorder.Written.empty());
}

}  // namespace
}  // namespace tandor::testing
