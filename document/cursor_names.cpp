#include "document/cursor_names.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "base/path_names.h"
#include "base/text.h"

namespace tandor {

const std::vector<TRole>& Roles() {
  // X names: the freedesktop (CSS) name, the legacy cursor-font names and
  // the hashes of the legacy bitmaps that toolkits ask for (the usual alias
  // lists of cursor themes, every cursor-shape-v1 shape that has a role
  // among them). This one list is both the look-up order of X
  // to Windows (the first that a theme holds is taken) and the names
  // Windows to X writes. Names that real themes draw as another shape come
  // last: `move` is a hand or an arrow with a box in Breeze, Oxygen, DMZ,
  // Crystal and Chameleon, `hand1` and `hand` an open hand in several.
  static const std::vector<TRole> roles = {
      {"Arrow",
       "Normal Select",
       "pointer",
       {"default", "left_ptr", "arrow", "top_left_arrow"},
       {"arrow", "normal", "pointer", "aero_arrow"}},
      {"Help",
       "Help Select",
       "help",
       {"help", "question_arrow", "left_ptr_help", "whats_this", "5c6cd98b3f3ebcb1f9c7f1c204630408",
        "d9ce0ab605698f320427677b458ad60b"},
       {"help", "helpsel", "aero_helpsel"}},
      {"AppStarting",
       "Working in Background",
       "work",
       {"progress", "left_ptr_watch", "half-busy", "00000000000000020006000e7e9ffc3f",
        "08e8e1c95fe2fc01f976f1e063a24ccd", "3ecb610c1bf2410f44200f48c40d3599", "9116a3ea924ed2162ecab71ba103b17f"},
       {"appstarting", "working", "work", "aero_working"}},
      {"Wait", "Busy", "busy", {"wait", "watch", "0426c94ea35c87780ff01dc239897213"}, {"wait", "busy", "aero_busy"}},
      {"Crosshair",
       "Precision Select",
       "cross",
       {"crosshair", "cross", "tcross", "cross_reverse", "diamond_cross"},
       {"crosshair", "cross", "precision", "cross_r", "aero_cross"}},
      {"IBeam", "Text Select", "text", {"text", "xterm", "ibeam"}, {"ibeam", "text", "beam", "beam_r"}},
      {"NWPen", "Handwriting", "hand", {"pencil", "draft"}, {"nwpen", "pen", "handwriting", "aero_pen"}},
      {"No",
       "Unavailable",
       "unavailable",
       {"not-allowed", "crossed_circle", "circle", "forbidden", "no-drop", "dnd-no-drop",
        "03b6e0fcb3499374a867c041f52298f0"},
       {"no", "unavailable", "unavailiable", "unavaliable", "aero_unavail"}},
      {"SizeNS",
       "Vertical Resize",
       "vert",
       {"ns-resize", "size_ver", "size-ver", "v_double_arrow", "sb_v_double_arrow", "n-resize", "s-resize", "top_side",
        "bottom_side", "row-resize", "split_v", "double_arrow", "00008160000006810000408080010102",
        "2870a09082c103050810ffdffffe0204"},
       {"sizens", "ns", "vert", "vertical", "aero_ns"}},
      {"SizeWE",
       "Horizontal Resize",
       "horz",
       {"ew-resize", "size_hor", "size-hor", "h_double_arrow", "sb_h_double_arrow", "e-resize", "w-resize", "left_side",
        "right_side", "col-resize", "split_h", "028006030e0e7ebffc7f7070c0600140", "14fef782d02440884392942c11205230"},
       {"sizewe", "ew", "horz", "horizontal", "aero_ew"}},
      {"SizeNWSE",
       "Diagonal Resize 1",
       "dgn1",
       {"nwse-resize", "size_fdiag", "size-fdiag", "bd_double_arrow", "nw-resize", "se-resize", "top_left_corner",
        "bottom_right_corner", "c7088f0f3e6c8088236ef8e1e3e70000"},
       {"sizenwse", "nwse", "dgn1", "diagonal1", "aero_nwse"}},
      {"SizeNESW",
       "Diagonal Resize 2",
       "dgn2",
       {"nesw-resize", "size_bdiag", "size-bdiag", "fd_double_arrow", "ne-resize", "sw-resize", "top_right_corner",
        "bottom_left_corner", "fcf1c3c7cd4491d801f1e1c78f100000"},
       {"sizenesw", "nesw", "dgn2", "diagonal2", "aero_nesw"}},
      {"SizeAll",
       "Move",
       "move",
       {"fleur", "size_all", "all-scroll", "4498f0e0c1937ffe01fd06f973665830", "9081237383d90e509aa00f00170e968f",
        "dnd-move", "move"},
       {"sizeall", "move", "aero_move"}},
      {"UpArrow",
       "Alternate Select",
       "alternate",
       {"up-arrow", "sb_up_arrow", "up_arrow"},
       {"uparrow", "up", "alternate", "alt_select", "aero_up"}},
      {"Hand",
       "Link Select",
       "link",
       {"pointer", "hand2", "pointing_hand", "e29285e634086352946a0e7090d73106", "9d800788f1b08800ae810202380a0822",
        "hand1", "hand"},
       {"hand", "link", "aero_link"}},
      {"Pin", "Location Select", "pin", {"pin"}, {"pin", "location", "aero_pin"}},
      {"Person", "Person Select", "person", {"person"}, {"person", "aero_person"}},
  };
  return roles;
}

int RoleByRegistryName(const std::string& Name) {
  const std::vector<TRole>& roles = Roles();
  for (size_t i = 0; i < roles.size(); ++i)
    if (EqualsIgnoringCase(roles[i].RegistryName, Name)) return static_cast<int>(i);
  return -1;
}

namespace {

constexpr size_t NotFound = static_cast<size_t>(-1);

std::string Stem(const std::string& FileName) {
  std::string stem = LowerCase(BaseName(FileName));
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos && dot > 0) stem.erase(dot);
  return stem;
}

const std::vector<std::string>& NamesOf(const TRole& Role, TNaming Naming) {
  return Naming == TNaming::Windows ? Role.FileStems : Role.XNames;
}

TNaming Other(TNaming Naming) { return Naming == TNaming::Windows ? TNaming::X : TNaming::Windows; }

// The role whose names of Naming hold Stem, or -1; Rank is where in that list.
int RoleIn(const std::string& Stem, TNaming Naming, size_t& Rank) {
  const std::vector<TRole>& roles = Roles();
  for (size_t i = 0; i < roles.size(); ++i) {
    const std::vector<std::string>& names = NamesOf(roles[i], Naming);
    auto found = std::find(names.begin(), names.end(), Stem);
    if (found == names.end()) continue;
    Rank = static_cast<size_t>(found - names.begin());
    return static_cast<int>(i);
  }
  Rank = NotFound;
  return -1;
}

int RoleIn(const std::string& Stem, TNaming Naming) {
  size_t rank;
  return RoleIn(Stem, Naming, rank);
}

bool IsXName(const std::string& Stem) {
  const std::vector<std::string>& roleless = XNamesWithoutRole();
  return RoleIn(Stem, TNaming::X) >= 0 || std::find(roleless.begin(), roleless.end(), Stem) != roleless.end();
}

std::string NamingText(TNaming Naming) {
  return Naming == TNaming::Windows ? "Windows cursor names" : "X (CSS) cursor names";
}

// A few of Names, for a note.
std::string Examples(const std::vector<std::string>& Names) {
  constexpr size_t MaxExamples = 3;
  std::string text;
  for (size_t i = 0; i < Names.size() && i < MaxExamples; ++i) text += (i == 0 ? "" : ", ") + Names[i];
  if (Names.size() > MaxExamples) text += ", ...";
  return text;
}

}  // namespace

int RoleByFileName(const std::string& FileName, TNaming Naming) {
  const std::string stem = Stem(FileName);
  const int role = RoleIn(stem, Naming);
  return role >= 0 ? role : RoleIn(stem, Other(Naming));
}

int RoleByXName(const std::string& Name) {
  const int role = RoleIn(Name, TNaming::X);
  if (role >= 0) return role;
  for (const TCursorShape& shape : CursorShapes()) {
    if (shape.Role.empty()) continue;
    if (shape.Name == Name || std::find(shape.LegacyNames.begin(), shape.LegacyNames.end(), Name) !=
                                  shape.LegacyNames.end())
      return RoleByRegistryName(shape.Role);
  }
  return -1;
}

const std::vector<TCursorShape>& CursorShapes() {
  // wayland-protocols cursor-shape-v1 (34 shapes in version 1, dnd-ask and
  // all-resize in version 2), the legacy names GTK's gdkcursor-x11, Qt's
  // qxcbcursor.cpp and Chromium ask for, and the role Windows gives the
  // shape. A role writes the names of its own list (Roles()), which the
  // names here may pass: `left_arrow`, `dnd-none` and some hashes are not
  // written, so that a theme holds the names it always held.
  static const std::vector<TCursorShape> shapes = {
      {"default", 1, {"left_ptr", "arrow", "top_left_arrow", "left_arrow"}, "Arrow"},
      {"context-menu", 1, {}, ""},
      {"help",
       1,
       {"question_arrow", "whats_this", "left_ptr_help", "5c6cd98b3f3ebcb1f9c7f1c204630408",
        "d9ce0ab605698f320427677b458ad60b"},
       "Help"},
      {"pointer",
       1,
       {"hand2", "hand", "pointing_hand", "e29285e634086352946a0e7090d73106", "9d800788f1b08800ae810202380a0822"},
       "Hand"},
      {"progress",
       1,
       {"left_ptr_watch", "half-busy", "00000000000000020006000e7e9ffc3f", "08e8e1c95fe2fc01f976f1e063a24ccd",
        "3ecb610c1bf2410f44200f48c40d3599"},
       "AppStarting"},
      {"wait", 1, {"watch", "0426c94ea35c87780ff01dc239897213"}, "Wait"},
      {"cell", 1, {"plus"}, ""},
      {"crosshair", 1, {"cross", "tcross", "cross_reverse", "diamond_cross"}, "Crosshair"},
      {"text", 1, {"xterm", "ibeam"}, "IBeam"},
      {"vertical-text", 1, {}, ""},
      {"alias",
       1,
       {"dnd-link", "link", "3085a0e285430894940527032f8b26df", "640fb0e74195791501fd1ed57b41487f",
        "a2a266d0498c3104214a47bd64ab0fc8"},
       ""},
      {"copy",
       1,
       {"dnd-copy", "1081e37283d90000800003c07f3ef6bf", "6407b0e94181790501fd1e167b474872",
        "b66166c04f8c3109214a4fbd64a50fc8"},
       ""},
      {"move",
       1,
       {"dnd-move", "fleur", "size_all", "4498f0e0c1937ffe01fd06f973665830", "9081237383d90e509aa00f00170e968f"},
       "SizeAll"},
      {"no-drop", 1, {"dnd-none", "dnd-no-drop", "dnd_no_drop"}, "No"},
      {"not-allowed", 1, {"crossed_circle", "forbidden", "circle", "03b6e0fcb3499374a867c041f52298f0"}, "No"},
      {"grab", 1, {"openhand", "5aca4d189052212118709018842178c0", "9141b49c8149039304290b508d208c40"}, ""},
      {"grabbing",
       1,
       {"closedhand", "208530c400c041818281048008011002", "05e88622050804100c20044008402080",
        "fcf21c00b30f7e3f83fe0dfd12e71cff"},
       ""},
      {"e-resize", 1, {"right_side"}, "SizeWE"},
      {"n-resize", 1, {"top_side"}, "SizeNS"},
      {"ne-resize", 1, {"top_right_corner"}, "SizeNESW"},
      {"nw-resize", 1, {"top_left_corner"}, "SizeNWSE"},
      {"s-resize", 1, {"bottom_side"}, "SizeNS"},
      {"se-resize", 1, {"bottom_right_corner"}, "SizeNWSE"},
      {"sw-resize", 1, {"bottom_left_corner"}, "SizeNESW"},
      {"w-resize", 1, {"left_side"}, "SizeWE"},
      {"ew-resize",
       1,
       {"sb_h_double_arrow", "h_double_arrow", "size_hor", "size-hor", "028006030e0e7ebffc7f7070c0600140"},
       "SizeWE"},
      {"ns-resize",
       1,
       {"sb_v_double_arrow", "v_double_arrow", "size_ver", "size-ver", "double_arrow",
        "00008160000006810000408080010102"},
       "SizeNS"},
      {"nesw-resize",
       1,
       {"fd_double_arrow", "size_bdiag", "size-bdiag", "fcf1c3c7cd4491d801f1e1c78f100000",
        "50585d75b494802d0151028115016902"},
       "SizeNESW"},
      {"nwse-resize",
       1,
       {"bd_double_arrow", "size_fdiag", "size-fdiag", "c7088f0f3e6c8088236ef8e1e3e70000",
        "38c5dff7c7b8962045400281044508d2"},
       "SizeNWSE"},
      // Themes draw the column and row resizers as the resize arrows, and
      // Windows packs give them those roles.
      {"col-resize", 1, {"split_h", "14fef782d02440884392942c11205230", "043a9f68147c53184671403ffa811cc5"}, "SizeWE"},
      {"row-resize", 1, {"split_v", "2870a09082c103050810ffdffffe0204", "c07385c7190e701020ff7ffffd08103c"}, "SizeNS"},
      {"all-scroll", 1, {"fleur", "size_all"}, "SizeAll"},
      {"zoom-in", 1, {}, ""},
      {"zoom-out", 1, {}, ""},
      {"dnd-ask", 2, {}, ""},
      {"all-resize", 2, {}, ""},
  };
  return shapes;
}

namespace {

// XcursorImageHash gives 128 bits, printed as 32 lower-case hexadecimal digits.
constexpr size_t HashDigits = 32;
// A name of hexadecimal digits this close in length to a hash is taken for
// a damaged one: the legacy names that are hexadecimal words (none today)
// are far shorter.
constexpr size_t HashLikeSlack = 4;

// The names a client asks for, each once, in the order first given.
void AddOnce(std::vector<std::string>& Names, const std::vector<std::string>& More) {
  for (const std::string& name : More)
    if (std::find(Names.begin(), Names.end(), name) == Names.end()) Names.push_back(name);
}

const TCursorShape* ShapeNamed(const std::string& Name) {
  for (const TCursorShape& shape : CursorShapes())
    if (shape.Name == Name) return &shape;
  return nullptr;
}

// The names a client asks for Shape, by its own rule, and the look-up with
// the fall-back by the same rule.
using TAskedNames = std::vector<std::string> (*)(const TCursorShape& Shape);

TToolkitLookup LookupBy(const std::string& Toolkit, const std::string& Order, TAskedNames Asked,
                        bool (*Has)(const TCursorShape& Shape)) {
  TToolkitLookup lookup{Toolkit, Order, {}};
  for (const TCursorShape& shape : CursorShapes()) {
    if (!Has(shape)) continue;
    TShapeLookup one{shape.Name, Asked(shape), "", {}};
    const TCursorShape* fallBack = ShapeNamed(FallBackShape(shape.Name));
    if (fallBack != nullptr && Has(*fallBack)) {
      one.FallBack = fallBack->Name;
      AddOnce(one.FallBackNames, Asked(*fallBack));
    }
    lookup.Shapes.push_back(std::move(one));
  }
  return lookup;
}

std::vector<std::string> OwnNameThenLegacy(const TCursorShape& Shape) {
  std::vector<std::string> names{Shape.Name};
  AddOnce(names, Shape.LegacyNames);
  return names;
}

std::vector<std::string> CssNameThenOneLegacy(const TCursorShape& Shape) {
  std::vector<std::string> names{Shape.Name};
  if (!Shape.LegacyNames.empty()) names.push_back(Shape.LegacyNames.front());
  return names;
}

// Qt asks the legacy names, then the CSS name, and last the libXcursor
// hashes of the legacy bitmaps.
std::vector<std::string> QtNames(const TCursorShape& Shape) {
  std::vector<std::string> names;
  for (const std::string& name : Shape.LegacyNames)
    if (!IsBitmapHash(name)) names.push_back(name);
  AddOnce(names, {Shape.Name});
  AddOnce(names, Shape.LegacyNames);
  return names;
}

// Chromium asks the CSS name and one legacy name, the legacy one first
// for the shapes older Breeze lacked the CSS names of, only `left_ptr` for
// the arrow, and for move what it asks for all-scroll (Blink makes no
// difference between the two).
std::vector<std::string> ChromiumNames(const TCursorShape& Shape) {
  static const char* const legacyFirst[] = {"ns-resize", "ew-resize", "nesw-resize", "nwse-resize", "grab", "grabbing"};
  if (Shape.Name == "move") return CssNameThenOneLegacy(*ShapeNamed("all-scroll"));
  std::vector<std::string> names = CssNameThenOneLegacy(Shape);
  if (Shape.Name == "default") return {names.back()};
  if (std::find(std::begin(legacyFirst), std::end(legacyFirst), Shape.Name) != std::end(legacyFirst))
    std::reverse(names.begin(), names.end());
  return names;
}

bool EveryShape(const TCursorShape&) { return true; }
// all-resize is cursor-shape-v1's own (version 2); dnd-ask is GTK's too.
bool CssShape(const TCursorShape& Shape) { return Shape.Version == 1; }
bool GtkShape(const TCursorShape& Shape) { return Shape.Version == 1 || Shape.Name == "dnd-ask"; }
bool QtShape(const TCursorShape& Shape) { return !Shape.LegacyNames.empty(); }

bool IsHexDigits(const std::string& Name, const char* Digits) {
  return !Name.empty() && Name.find_first_not_of(Digits) == std::string::npos;
}

}  // namespace

std::string FallBackShape(const std::string& Shape) {
  static const std::pair<const char*, const char*> fallBacks[] = {
      {"context-menu", "default"}, {"vertical-text", "text"}, {"zoom-in", "default"},
      {"zoom-out", "default"},     {"dnd-ask", "copy"},
  };
  for (const auto& [shape, fallBack] : fallBacks)
    if (Shape == shape) return fallBack;
  return "";
}

const std::vector<TToolkitLookup>& ToolkitLookups() {
  static const std::vector<TToolkitLookup> lookups = {
      LookupBy("cursor-shape-v1", "the shape's name, then its legacy names", OwnNameThenLegacy, EveryShape),
      LookupBy("GTK", "the CSS name, then one legacy name", CssNameThenOneLegacy, GtkShape),
      LookupBy("Qt", "legacy names, the CSS name, then libXcursor hashes", QtNames, QtShape),
      LookupBy("Chromium", "the CSS name and one legacy name, some legacy ones first", ChromiumNames, CssShape),
  };
  return lookups;
}

bool IsBitmapHash(const std::string& Name) {
  return Name.size() == HashDigits && IsHexDigits(Name, "0123456789abcdef");
}

bool LooksLikeBitmapHash(const std::string& Name) {
  return Name.size() + HashLikeSlack >= HashDigits && Name.size() <= HashDigits + HashLikeSlack &&
         IsHexDigits(Name, "0123456789abcdefABCDEF");
}

const std::vector<std::string>& KnownBitmapHashes() {
  static const std::vector<std::string> hashes = [] {
    std::vector<std::string> list;
    for (const TCursorShape& shape : CursorShapes())
      for (const std::string& name : shape.LegacyNames)
        if (IsBitmapHash(name)) list.push_back(name);
    for (const TRole& role : Roles())
      for (const std::string& name : role.XNames)
        if (IsBitmapHash(name)) list.push_back(name);
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    return list;
  }();
  return hashes;
}

namespace {

bool IsWindowsFileStem(const std::string& Name) { return RoleIn(Name, TNaming::Windows) >= 0; }

}  // namespace

const std::vector<std::string>& XNamesWithoutRole() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list;
    for (const TCursorShape& shape : CursorShapes()) {
      if (!shape.Role.empty()) continue;
      list.push_back(shape.Name);
      for (const std::string& name : shape.LegacyNames)
        if (!IsBitmapHash(name) && !IsWindowsFileStem(name)) list.push_back(name);
    }
    return list;
  }();
  return names;
}

std::vector<std::string> WrittenXNames(const TRole& Role) {
  static const std::vector<std::string> lookedUpOnly = {"hand1"};
  std::vector<std::string> names;
  for (const std::string& name : Role.XNames)
    if (std::find(lookedUpOnly.begin(), lookedUpOnly.end(), name) == lookedUpOnly.end()) names.push_back(name);
  return names;
}

namespace {

bool Holds(const std::vector<std::string>& Names, const std::string& Name) {
  return std::find(Names.begin(), Names.end(), Name) != Names.end();
}

// The cursor (index into Cursors) that serves Shape, or NotFound: the first
// whose own names hold the shape's name, else one of its legacy names, else
// the first of the shape's role.
size_t ServingCursor(const TCursorShape& Shape, const std::vector<TNamedCursor>& Cursors) {
  for (size_t i = 0; i < Cursors.size(); ++i)
    if (Holds(Cursors[i].Names, Shape.Name)) return i;
  for (size_t i = 0; i < Cursors.size(); ++i)
    for (const std::string& legacy : Shape.LegacyNames)
      if (Holds(Cursors[i].Names, legacy)) return i;
  const int role = Shape.Role.empty() ? -1 : RoleByRegistryName(Shape.Role);
  for (size_t i = 0; i < Cursors.size(); ++i)
    if (role >= 0 && Cursors[i].Role == role) return i;
  return NotFound;
}

}  // namespace

std::vector<std::vector<std::string>> CompleteXNames(const std::vector<TNamedCursor>& Cursors) {
  static const std::string neverWritten = "hand1";
  std::vector<std::vector<std::string>> written(Cursors.size());
  std::set<std::string> given;
  const auto give = [&](size_t Cursor, const std::string& Name) {
    if (Name.empty() || Name == neverWritten || !given.insert(Name).second) return;
    written[Cursor].push_back(Name);
  };
  // Each cursor's file name first, so that no alias of another takes it.
  for (size_t i = 0; i < Cursors.size(); ++i)
    if (!Cursors[i].Names.empty()) give(i, Cursors[i].Names.front());
  for (size_t i = 0; i < Cursors.size(); ++i)
    for (const std::string& name : Cursors[i].Names) give(i, name);
  // The shapes before the roles' lists: a shape's names belong to the
  // cursor drawn for it (a `move` beside the four-way arrow keeps dnd-move).
  for (const TCursorShape& shape : CursorShapes()) {
    const size_t cursor = ServingCursor(shape, Cursors);
    if (cursor == NotFound) continue;
    give(cursor, shape.Name);
    for (const std::string& name : shape.LegacyNames) give(cursor, name);
  }
  const std::vector<TRole>& roles = Roles();
  for (size_t i = 0; i < Cursors.size(); ++i) {
    const int role = Cursors[i].Role;
    if (role < 0 || static_cast<size_t>(role) >= roles.size()) continue;
    for (const std::string& name : WrittenXNames(roles[static_cast<size_t>(role)])) give(i, name);
  }
  return written;
}

std::string RoleText(const TRole& Role) { return Role.RegistryName + " (" + Role.Label + ")"; }

TFolderRoles FolderRoles(const std::vector<std::string>& FileNames) {
  const std::vector<TRole>& roles = Roles();
  std::vector<std::string> stems;
  for (const std::string& name : FileNames) stems.push_back(Stem(name));
  const auto meansTwoRoles = [](const std::string& Stem) {
    const int windows = RoleIn(Stem, TNaming::Windows);
    const int x = RoleIn(Stem, TNaming::X);
    return windows >= 0 && x >= 0 && windows != x;
  };
  // Who holds each role among the names that mean one role only, and which
  // names only one naming has.
  std::vector<std::string> holder(roles.size());
  std::vector<std::string> onlyWindows;
  std::vector<std::string> onlyX;
  std::vector<size_t> twoRoles;
  for (size_t i = 0; i < stems.size(); ++i) {
    if (meansTwoRoles(stems[i])) {
      twoRoles.push_back(i);
      continue;
    }
    const int role = RoleByFileName(stems[i]);
    if (role >= 0 && holder[static_cast<size_t>(role)].empty()) holder[static_cast<size_t>(role)] = FileNames[i];
    const bool windows = RoleIn(stems[i], TNaming::Windows) >= 0;
    const bool x = IsXName(stems[i]);
    if (windows && !x) onlyWindows.push_back(FileNames[i]);
    if (x && !windows) onlyX.push_back(FileNames[i]);
  }
  // The first name that would take, in Naming, a role another file holds.
  const auto clash = [&](TNaming Naming) -> const std::string* {
    for (const size_t i : twoRoles) {
      const std::string& other = holder[static_cast<size_t>(RoleIn(stems[i], Naming))];
      if (!other.empty()) return &other;
    }
    return nullptr;
  };
  const auto arrowByXName = std::find(stems.begin(), stems.end(), roles.front().XNames.front());
  TNaming naming = TNaming::Windows;
  std::string reason;
  if (!twoRoles.empty()) {
    const std::string* windowsClash = clash(TNaming::Windows);
    const std::string* xClash = clash(TNaming::X);
    if ((windowsClash == nullptr) != (xClash == nullptr)) {
      naming = windowsClash != nullptr ? TNaming::X : TNaming::Windows;
      const std::string& other = windowsClash != nullptr ? *windowsClash : *xClash;
      reason = other + " already names " + RoleText(roles[static_cast<size_t>(RoleByFileName(other))]);
    } else if (onlyWindows.size() != onlyX.size()) {
      naming = onlyX.size() > onlyWindows.size() ? TNaming::X : TNaming::Windows;
      reason = "like " + Examples(naming == TNaming::X ? onlyX : onlyWindows);
    } else if (arrowByXName != stems.end()) {
      // Windows names never call the arrow `default`: the folder is in X
      // names even where its other names leave it open.
      naming = TNaming::X;
      reason = "the folder holds " + FileNames[static_cast<size_t>(arrowByXName - stems.begin())];
    } else {
      reason = "nothing else in the folder tells";
    }
  }
  TFolderRoles result;
  result.RoleOf.assign(FileNames.size(), -1);
  result.RoleFiles.resize(roles.size());
  // Per role, the rank of the name taken: names of the naming chosen first,
  // each list in its order.
  std::vector<std::pair<int, size_t>> taken(roles.size(), {2, 0});
  for (size_t i = 0; i < stems.size(); ++i) {
    size_t rank;
    int role = RoleIn(stems[i], naming, rank);
    int list = 0;
    if (role < 0) {
      role = RoleIn(stems[i], Other(naming), rank);
      list = 1;
    }
    result.RoleOf[i] = role;
    if (role < 0) continue;
    const std::pair<int, size_t> order{list, rank};
    if (order < taken[static_cast<size_t>(role)]) {
      taken[static_cast<size_t>(role)] = order;
      result.RoleFiles[static_cast<size_t>(role)] = FileNames[i];
    }
  }
  if (twoRoles.empty()) return result;
  std::string read;
  for (const size_t i : twoRoles) {
    const TRole& role = roles[static_cast<size_t>(RoleIn(stems[i], naming))];
    const TRole& otherRole = roles[static_cast<size_t>(RoleIn(stems[i], Other(naming)))];
    read += (read.empty() ? "" : "; ") + FileNames[i] + " is " + RoleText(role) + ", not " + RoleText(otherRole);
  }
  result.NamingNote = "file names read as " + NamingText(naming) + " (" + reason + "): " + read;
  return result;
}

}  // namespace tandor
