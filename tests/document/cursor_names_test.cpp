// Which role a Windows cursor file's name gives it, alone and among the
// other names of its folder.
#include "document/cursor_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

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
  // The table of shapes holds them in the protocol's order, with their
  // roles, then the two shapes of version 2.
  const std::vector<TCursorShape>& table = CursorShapes();
  ASSERT_EQ(table.size(), std::size(shapes) + 2);
  for (size_t i = 0; i < std::size(shapes); ++i) {
    EXPECT_EQ(table[i].Name, shapes[i].first);
    EXPECT_EQ(table[i].Role, shapes[i].second) << shapes[i].first;
    EXPECT_EQ(table[i].Version, 1) << shapes[i].first;
  }
  EXPECT_EQ(table[std::size(shapes)].Name, "dnd-ask");
  EXPECT_EQ(table[std::size(shapes) + 1].Name, "all-resize");
  EXPECT_EQ(table.back().Version, 2);
}

// A role writes the names of its own list; of the legacy names toolkits
// ask a shape by, these few are not among them, so that a converted theme
// holds the links it always held.
TEST(CursorNames, LegacyNamesARoleDoesNotWrite) {
  std::vector<std::string> unwritten;
  for (const TCursorShape& shape : CursorShapes()) {
    if (shape.Role.empty()) continue;
    const int role = RoleByRegistryName(shape.Role);
    ASSERT_GE(role, 0) << shape.Name;
    const std::vector<std::string>& written = Roles()[static_cast<size_t>(role)].XNames;
    EXPECT_NE(std::find(written.begin(), written.end(), shape.Name), written.end()) << shape.Name;
    for (const std::string& name : shape.LegacyNames)
      if (std::find(written.begin(), written.end(), name) == written.end()) unwritten.push_back(name);
  }
  const std::vector<std::string> expected = {
      "left_arrow",
      "dnd-none",
      "dnd_no_drop",
      "50585d75b494802d0151028115016902",
      "38c5dff7c7b8962045400281044508d2",
      "043a9f68147c53184671403ffa811cc5",
      "c07385c7190e701020ff7ffffd08103c",
  };
  EXPECT_EQ(unwritten, expected);
}

// The names that tell a folder is in X names without giving a role: the
// roleless shapes and their spelt legacy names, not their hashes nor
// `link`, which Windows packs name the link hand by.
TEST(CursorNames, NamesWithoutRole) {
  std::vector<std::string> names = XNamesWithoutRole();
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected = {
      "alias",    "all-resize", "cell",     "closedhand", "context-menu", "copy",          "dnd-ask", "dnd-copy",
      "dnd-link", "grab",       "grabbing", "openhand",   "plus",         "vertical-text", "zoom-in", "zoom-out"};
  EXPECT_EQ(names, expected);
  for (const std::string& name : names) EXPECT_LT(RoleByFileName(name, TNaming::X), 0) << name;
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

// An X name's role, by the role table and the shapes; never by a Windows
// file name (`link` is the alias arrow, `busy` no X name at all).
TEST(RoleNames, XNamesOnly) {
  const std::pair<const char*, const char*> names[] = {
      {"left_ptr", "Arrow"}, {"pointer", "Hand"},   {"right_side", "SizeWE"},
      {"dnd-none", "No"},    {"split_h", "SizeWE"}, {"00008160000006810000408080010102", "SizeNS"},
      {"link", ""},          {"busy", ""},          {"copy", ""},
      {"Left_ptr", ""},      {"left_ptr.cur", ""},
  };
  for (const auto& [name, role] : names) EXPECT_EQ(RoleName(RoleByXName(name)), role) << name;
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

const TToolkitLookup& LookupOf(const std::string& Toolkit) {
  for (const TToolkitLookup& lookup : ToolkitLookups())
    if (lookup.Toolkit == Toolkit) return lookup;
  throw std::out_of_range(Toolkit);
}

const TShapeLookup* ShapeIn(const TToolkitLookup& Toolkit, const std::string& Shape) {
  for (const TShapeLookup& lookup : Toolkit.Shapes)
    if (lookup.Shape == Shape) return &lookup;
  return nullptr;
}

using Names = std::vector<std::string>;

// The names each client asks for a shape, in its order, and the shape it
// falls back to: compositors the shape's name then the legacy ones, GTK the
// CSS name and one legacy name, Qt legacy names, the CSS name and hashes,
// Chromium the CSS name and one legacy name (the legacy one first for
// resizes and grabs), left_ptr alone for the arrow, all-scroll's for move.
TEST(ToolkitLookups, EachClientAsksInItsOrder) {
  struct Case {
    const char* Toolkit;
    const char* Shape;
    Names Asked;
    const char* FallBack;
    Names FallBackNames;
  };
  const Case cases[] = {
      {"cursor-shape-v1", "default", {"default", "left_ptr", "arrow", "top_left_arrow", "left_arrow"}, "", {}},
      {"cursor-shape-v1", "vertical-text", {"vertical-text"}, "text", {"text", "xterm", "ibeam"}},
      {"cursor-shape-v1", "all-resize", {"all-resize"}, "", {}},
      {"GTK", "default", {"default", "left_ptr"}, "", {}},
      {"GTK", "pointer", {"pointer", "hand2"}, "", {}},
      {"GTK", "context-menu", {"context-menu"}, "default", {"default", "left_ptr"}},
      {"GTK", "dnd-ask", {"dnd-ask"}, "copy", {"copy", "dnd-copy"}},
      {"GTK", "zoom-out", {"zoom-out"}, "default", {"default", "left_ptr"}},
      {"Qt", "default", {"left_ptr", "arrow", "top_left_arrow", "left_arrow", "default"}, "", {}},
      {"Qt", "wait", {"watch", "wait", "0426c94ea35c87780ff01dc239897213"}, "", {}},
      {"Qt",
       "grabbing",
       {"closedhand", "grabbing", "208530c400c041818281048008011002", "05e88622050804100c20044008402080",
        "fcf21c00b30f7e3f83fe0dfd12e71cff"},
       "",
       {}},
      {"Chromium", "default", {"left_ptr"}, "", {}},
      {"Chromium", "move", {"all-scroll", "fleur"}, "", {}},
      {"Chromium", "help", {"help", "question_arrow"}, "", {}},
      {"Chromium", "ns-resize", {"sb_v_double_arrow", "ns-resize"}, "", {}},
      {"Chromium", "grab", {"openhand", "grab"}, "", {}},
      {"Chromium", "zoom-in", {"zoom-in"}, "default", {"left_ptr"}},
  };
  for (const Case& c : cases) {
    const TShapeLookup* lookup = ShapeIn(LookupOf(c.Toolkit), c.Shape);
    ASSERT_NE(lookup, nullptr) << c.Toolkit << " " << c.Shape;
    EXPECT_EQ(lookup->Names, c.Asked) << c.Toolkit << " " << c.Shape;
    EXPECT_EQ(lookup->FallBack, c.FallBack) << c.Toolkit << " " << c.Shape;
    EXPECT_EQ(lookup->FallBackNames, c.FallBackNames) << c.Toolkit << " " << c.Shape;
  }
}

// Qt has no cursor for the shapes without legacy names; GTK adds dnd-ask
// to the CSS names; all-resize is cursor-shape-v1's alone.
TEST(ToolkitLookups, EachClientHasItsShapes) {
  EXPECT_EQ(LookupOf("cursor-shape-v1").Shapes.size(), 36u);
  EXPECT_EQ(LookupOf("GTK").Shapes.size(), 35u);
  EXPECT_EQ(LookupOf("Chromium").Shapes.size(), 34u);
  EXPECT_EQ(LookupOf("Qt").Shapes.size(), 30u);
  for (const char* shape : {"context-menu", "vertical-text", "zoom-in", "zoom-out", "dnd-ask", "all-resize"})
    EXPECT_EQ(ShapeIn(LookupOf("Qt"), shape), nullptr) << shape;
  EXPECT_EQ(ShapeIn(LookupOf("GTK"), "all-resize"), nullptr);
  EXPECT_EQ(ShapeIn(LookupOf("Chromium"), "dnd-ask"), nullptr);
  EXPECT_EQ(FallBackShape("help"), "");
}

TEST(BitmapHashes, HashesAndNamesThatLookLikeThem) {
  EXPECT_TRUE(IsBitmapHash("5c6cd98b3f3ebcb1f9c7f1c204630408"));
  EXPECT_FALSE(IsBitmapHash("5C6CD98B3F3EBCB1F9C7F1C204630408"));
  EXPECT_FALSE(IsBitmapHash("5c6cd98b3f3ebcb1f9c7f1c20463040"));
  for (const char* name : {"5c6cd98b3f3ebcb1f9c7f1c20463040", "5c6cd98b3f3ebcb1f9c7f1c2046304080",
                           "5C6CD98B3F3EBCB1F9C7F1C204630408", "5c6cd98b3f3ebcb1f9c7f1c204630408"})
    EXPECT_TRUE(LooksLikeBitmapHash(name)) << name;
  for (const char* name : {"face", "dnd-copy", "left_ptr", "5c6cd98b3f3ebcb1f9c7f1c2046304g8", ""})
    EXPECT_FALSE(LooksLikeBitmapHash(name)) << name;
  const std::vector<std::string>& known = KnownBitmapHashes();
  EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
  for (const char* hash : {"9116a3ea924ed2162ecab71ba103b17f", "50585d75b494802d0151028115016902"})
    EXPECT_TRUE(std::binary_search(known.begin(), known.end(), hash)) << hash;
}

}  // namespace
}  // namespace tandor

namespace tandor {
namespace {

int Role(const char* RegistryName) { return RoleByRegistryName(RegistryName); }

bool HasName(const std::vector<std::string>& Names, const std::string& Name) {
  return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

// Every name a cursor is written under: its own first, then its role's,
// then those of the cursor-shape-v1 shapes it serves, each once.
TEST(CompleteNames, AddTheRoleAndEveryShapeItServes) {
  struct TCase {
    TNamedCursor Cursor;
    std::vector<std::string> Present;  // in the written list
    std::vector<std::string> Absent;
  };
  const TCase cases[] = {
      // The default shape's left_arrow, which the arrow's list lacks.
      {{{"default"}, Role("Arrow")}, {"default", "left_ptr", "top_left_arrow", "left_arrow"}, {"hand1"}},
      // Both shapes of the No role, with their hashes and legacy names.
      {{{"not-allowed"}, Role("No")},
       {"crossed_circle", "03b6e0fcb3499374a867c041f52298f0", "no-drop", "dnd-none", "dnd_no_drop"},
       {}},
      // The resize shapes the role's list lacks hashes of.
      {{{"ew-resize"}, Role("SizeWE")},
       {"e-resize", "w-resize", "col-resize", "split_h", "043a9f68147c53184671403ffa811cc5"},
       {"ns-resize"}},
      {{{"nwse-resize"}, Role("SizeNWSE")}, {"38c5dff7c7b8962045400281044508d2", "bd_double_arrow"}, {}},
      // A cursor without a role serves the shape its name spells.
      {{{"grab"}, -1}, {"openhand", "5aca4d189052212118709018842178c0", "9141b49c8149039304290b508d208c40"}, {}},
      {{{"alias", "dnd-link"}, -1}, {"link", "3085a0e285430894940527032f8b26df"}, {}},
      // ... or one of the shape's legacy names.
      {{{"closedhand"}, -1}, {"grabbing", "fcf21c00b30f7e3f83fe0dfd12e71cff"}, {}},
      // The link hand never takes hand1, even given it.
      {{{"pointer", "hand1"}, Role("Hand")}, {"pointer", "hand2", "hand", "9d800788f1b08800ae810202380a0822"},
       {"hand1"}},
      // A name of no shape and no role stays as it is.
      {{{"sparkle"}, -1}, {"sparkle"}, {}},
  };
  for (const TCase& c : cases) {
    const std::vector<std::vector<std::string>> written = CompleteXNames({c.Cursor});
    ASSERT_EQ(written.size(), 1u);
    const std::vector<std::string>& names = written.front();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), c.Cursor.Names.front());
    for (const std::string& name : c.Present) EXPECT_TRUE(HasName(names, name)) << c.Cursor.Names.front() << " " << name;
    for (const std::string& name : c.Absent) EXPECT_FALSE(HasName(names, name)) << c.Cursor.Names.front() << " " << name;
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << c.Cursor.Names.front();
  }
}

// Given names keep their order ahead of the added ones.
TEST(CompleteNames, OwnNamesComeFirstInTheirOrder) {
  const std::vector<std::vector<std::string>> written =
      CompleteXNames({{{"left_ptr", "my_arrow", "default"}, Role("Arrow")}});
  const std::vector<std::string> first(written[0].begin(), written[0].begin() + 3);
  EXPECT_EQ(first, (std::vector<std::string>{"left_ptr", "my_arrow", "default"}));
}

// A name another cursor of the theme has as its own file, or gives itself,
// is never linked to this one: the no-drop cursor keeps the no-drop shape,
// the move cursor drawn apart keeps `move`.
TEST(CompleteNames, NeverTakeAnotherCursorsName) {
  const std::vector<std::vector<std::string>> written = CompleteXNames({
      {{"not-allowed"}, Role("No")},
      {{"no-drop", "dnd-no-drop"}, -1},
      {{"fleur"}, Role("SizeAll")},
      {{"move"}, -1},
      {{"left_ptr"}, Role("Arrow")},
      {{"default"}, -1},
  });
  ASSERT_EQ(written.size(), 6u);
  EXPECT_FALSE(HasName(written[0], "no-drop"));
  EXPECT_FALSE(HasName(written[0], "dnd-no-drop"));
  EXPECT_FALSE(HasName(written[0], "dnd_no_drop"));  // the no-drop shape is the other cursor's
  EXPECT_TRUE(HasName(written[1], "dnd_no_drop"));
  EXPECT_TRUE(HasName(written[0], "forbidden"));
  EXPECT_FALSE(HasName(written[2], "move"));
  EXPECT_TRUE(HasName(written[2], "all-scroll"));
  EXPECT_TRUE(HasName(written[3], "dnd-move"));  // the move shape, served by the cursor named so
  EXPECT_FALSE(HasName(written[4], "default"));
  EXPECT_EQ(written[5].front(), "default");
  std::vector<std::string> all;
  for (const std::vector<std::string>& names : written) all.insert(all.end(), names.begin(), names.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
}

}  // namespace
}  // namespace tandor
