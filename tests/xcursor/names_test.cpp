// The names a written X theme gives its cursors: every name of a role, of
// the cursor-shape-v1 shapes each serves, and cursors with X names but no
// Windows role.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "document/cursor_names.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/folder_tree.h"
#include "tests/xcursor/xcurconv_run.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/targets.h"
#include "xcursor/theme.h"

namespace tandor::xcur {
namespace {

using testing::FolderTree;
using testing::TFolderTree;
using testing::Xcurconv;

// "file", "link TARGET", or "" for no entry of cursors/.
std::string Entry(const TFolderTree& Tree, const std::string& Name) {
  const auto found = Tree.find("/cursors/" + Name);
  if (found == Tree.end()) return "";
  return found->second.rfind("link ", 0) == 0 ? found->second : "file";
}

// A Windows pack's cursors linked under the names of every shape they
// serve, which their role's list lacks: the default shape's left_arrow,
// the no-drop shape's dnd-none, the col-resize hash; never hand1.
TEST(WrittenNames, WindowsPackLinksEveryShapeName) {
  tandor::testing::TTempDir dir{"xcurconv-names"};
  const std::string windows = dir.File("win");
  ASSERT_EQ(::mkdir(windows.c_str(), 0777), 0);
  int seed = 0;
  for (const char* name : {"arrow.cur", "unavailable.cur", "horz.cur", "link.cur", "vert.cur", "dgn1.cur"})
    tandor::fixtures::WriteFileBytes(windows + "/" + name, fixtures::MultiSizeCursor({32}, seed++));
  const testing::TRun run = Xcurconv({"--theme", windows, dir.File("x")});
  ASSERT_EQ(run.ExitStatus, 0) << run.Err;
  const TFolderTree tree = FolderTree(dir.File("x"));
  const struct {
    const char* Name;
    const char* Entry;
  } expected[] = {
      {"default", "file"},
      {"left_arrow", "link default"},
      {"not-allowed", "file"},
      {"dnd-none", "link not-allowed"},
      {"dnd_no_drop", "link not-allowed"},
      {"ew-resize", "file"},
      {"043a9f68147c53184671403ffa811cc5", "link ew-resize"},
      {"ns-resize", "file"},
      {"c07385c7190e701020ff7ffffd08103c", "link ns-resize"},
      {"nwse-resize", "file"},
      {"38c5dff7c7b8962045400281044508d2", "link nwse-resize"},
      {"pointer", "file"},
      {"hand2", "link pointer"},
      {"hand1", ""},
  };
  for (const auto& e : expected) EXPECT_EQ(Entry(tree, e.Name), e.Entry) << e.Name;
}

// A theme's cursors that play no Windows role but have X names (grab,
// copy, zoom-in, as a build file gives them) are written to X under their
// names and their shapes', not dropped; a cursor without name or role is
// still only noted.
TEST(WrittenNames, CursorsWithoutRoleAreWrittenUnderTheirNames) {
  tandor::testing::TTempDir dir{"xcurconv-names"};
  const auto cursor = [&](const std::string& Name, int Seed) {
    const std::string path = dir.File(Name + ".cur");
    tandor::fixtures::WriteFileBytes(path, fixtures::MultiSizeCursor({24, 32}, Seed));
    return path;
  };
  TTheme theme;
  theme.Folder = dir.File("src");
  theme.Name = "Built";
  theme.Cursors = {{RoleByRegistryName("Arrow"), {"left_ptr"}, cursor("arrow", 1)},
                   {-1, {"grab"}, cursor("grab", 2)},
                   {-1, {"copy", "dnd-copy"}, cursor("copy", 3)},
                   {-1, {"zoom-in"}, cursor("zoom", 4)},
                   {-1, {}, cursor("nameless", 5)}};
  std::ostringstream out;
  std::ostringstream err;
  TReport report(out, err, false);
  const std::string dest = dir.File("x");
  ASSERT_TRUE(WriteThemeTo(theme, "", ThemeDestinations({&TargetNamed("x")}, dest, dest), TThemeOptions{}, report))
      << err.str();
  const TFolderTree tree = FolderTree(dest);
  const struct {
    const char* Name;
    const char* Entry;
  } expected[] = {
      {"left_ptr", "file"},
      {"default", "link left_ptr"},
      {"grab", "file"},
      {"openhand", "link grab"},
      {"5aca4d189052212118709018842178c0", "link grab"},
      {"copy", "file"},
      {"dnd-copy", "link copy"},
      {"1081e37283d90000800003c07f3ef6bf", "link copy"},
      {"zoom-in", "file"},
  };
  for (const auto& e : expected) EXPECT_EQ(Entry(tree, e.Name), e.Entry) << e.Name;
  EXPECT_NE(err.str().find("nameless.cur: note: plays no role; not converted"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("grab.cur: note"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tandor::xcur
