// Which role a Windows cursor file's name gives it, alone and among the
// other names of its folder.
#include "document/cursor_names.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tandor {
namespace {

std::string RoleName(int Role) { return Role < 0 ? "" : Roles()[static_cast<size_t>(Role)].RegistryName; }

bool IsRoleless(const std::string& Name) {
  const std::vector<std::string>& names = XNamesWithoutRole();
  return std::find(names.begin(), names.end(), Name) != names.end();
}

// wayland-protocols cursor-shape-v1's 34 shapes (with hyphens, as
// compositors look them up), and the Windows role each stands for.
TEST(RoleNames, EveryCursorShapeIsKnown) {
  const std::pair<const char*, const char*> shapes[] = {
      {"default", "Arrow"},
      {"context-menu", ""},
      {"help", "Help"},
      {"pointer", "Hand"},
      {"progress", "AppStarting"},
      {"wait", "Wait"},
      {"cell", ""},
      {"crosshair", "Crosshair"},
      {"text", "IBeam"},
      {"vertical-text", ""},
      {"alias", ""},
      {"copy", ""},
      {"move", "SizeAll"},
      {"no-drop", "No"},
      {"not-allowed", "No"},
      {"grab", ""},
      {"grabbing", ""},
      {"e-resize", "SizeWE"},
      {"n-resize", "SizeNS"},
      {"ne-resize", "SizeNESW"},
      {"nw-resize", "SizeNWSE"},
      {"s-resize", "SizeNS"},
      {"se-resize", "SizeNWSE"},
      {"sw-resize", "SizeNESW"},
      {"w-resize", "SizeWE"},
      {"ew-resize", "SizeWE"},
      {"ns-resize", "SizeNS"},
      {"nesw-resize", "SizeNESW"},
      {"nwse-resize", "SizeNWSE"},
      {"col-resize", "SizeWE"},
      {"row-resize", "SizeNS"},
      {"all-scroll", "SizeAll"},
      {"zoom-in", ""},
      {"zoom-out", ""},
  };
  for (const auto& [shape, role] : shapes) {
    EXPECT_EQ(RoleName(RoleByFileName(std::string(shape) + ".cur", TNaming::X)), role) << shape;
    EXPECT_EQ(IsRoleless(shape), *role == '\0') << shape;
  }
}

TEST(RoleNames, SpellingsOfWindowsPacks) {
  const std::pair<const char*, const char*> names[] = {
      {"Unavaliable.cur", "No"},  // Bibata's spelling
      {"Unavailable.cur", "No"},    {"alt_select.cur", "UpArrow"}, {"Location.cur", "Pin"},
      {"dnd-move.cur", "SizeAll"},  {"Pointer.cur", "Arrow"},      {"Link.cur", "Hand"},
      {"Handwriting.cur", "NWPen"}, {"sparkle.cur", ""},
  };
  for (const auto& [name, role] : names) EXPECT_EQ(RoleName(RoleByFileName(name)), role) << name;
}

// `pointer` is the arrow in Windows names and the link hand in X names: the
// rest of the folder decides, and one note says how.
TEST(RoleNames, FolderDecidesWhatPointerIs) {
  struct Case {
    std::vector<std::string> Files;
    std::string Pointer;  // the role pointer.cur takes
    std::string Reason;   // in the note
  };
  const Case cases[] = {
      {{"default.cur", "pointer.cur"}, "Hand", "default.cur already names Arrow (Normal Select)"},
      {{"link.cur", "pointer.cur"}, "Arrow", "link.cur already names Hand (Link Select)"},
      {{"ns-resize.cur", "pointer.cur", "progress.ani"}, "Hand", "like ns-resize.cur, progress.ani"},
      {{"busy.ani", "pointer.cur", "vert.cur"}, "Arrow", "like busy.ani, vert.cur"},
      {{"grab.cur", "pointer.cur"}, "Hand", "like grab.cur"},
      {{"default.cur", "link.cur", "pointer.cur"}, "Hand", "the folder holds default.cur"},
      {{"pointer.cur"}, "Arrow", "nothing else in the folder tells"},
      {{"help.cur", "pointer.cur", "wait.ani"}, "Arrow", "nothing else in the folder tells"},
  };
  for (const Case& c : cases) {
    const TFolderRoles roles = FolderRoles(c.Files);
    const size_t pointer =
        static_cast<size_t>(std::find(c.Files.begin(), c.Files.end(), "pointer.cur") - c.Files.begin());
    EXPECT_EQ(RoleName(roles.RoleOf[pointer]), c.Pointer) << c.Reason;
    EXPECT_EQ(roles.RoleFiles[static_cast<size_t>(roles.RoleOf[pointer])], "pointer.cur") << c.Reason;
    EXPECT_NE(roles.NamingNote.find("(" + c.Reason + "): pointer.cur is "), std::string::npos) << roles.NamingNote;
  }
  EXPECT_EQ(FolderRoles({"arrow.cur", "link.cur"}).NamingNote, "");
}

// Of several names for one role, the role's list decides, not the order of
// the names: the double arrow before a single side.
TEST(RoleNames, ARoleTakesTheNameEarliestInItsList) {
  const TFolderRoles roles = FolderRoles({"e-resize.cur", "ew-resize.cur", "horz.cur"});
  EXPECT_EQ(roles.RoleFiles[9], "horz.cur");  // a Windows name first: nothing tells the folder is in X names
  const TFolderRoles x = FolderRoles({"default.cur", "e-resize.cur", "ew-resize.cur", "pointer.cur"});
  EXPECT_EQ(x.RoleFiles[9], "ew-resize.cur");
  EXPECT_EQ(RoleName(x.RoleOf[1]), "SizeWE");
}

}  // namespace
}  // namespace tandor
