/*
 * Holds the one table that ties a cursor role's Windows names to its X names, and two searches
 * that turn an outside name into a position in it. Both searches walk the table from the start and
 * return the first match, so a role is identified to callers by its position alone. The registry
 * search folds the case of both sides; the file search folds only the incoming name and relies on
 * the stems being stored in lower case. The table is built once and then only read.
 */
#include "xcursor/roles.h"

#include <algorithm>

#include "xcursor/text.h"

namespace tandor::xcur {

// The table is a function-local static: built on the first call, thread-safely, and not changed
// afterwards, so a reference to it or to an element stays good until static objects are destroyed
// at exit. An entry's place is the index both searches return, so a role inserted in the middle
// would shift those after it: Hand is 14 now.
const std::vector<TRole>& Roles() {
  // X names: the freedesktop (CSS) name, the legacy cursor-font names and
  // the hashes of the legacy bitmaps that toolkits ask for (the usual alias
  // lists of cursor themes). This one list is both the look-up order of X
  // to Windows (the first that a theme holds is taken) and the names
  // Windows to X writes. Names that real themes draw as another shape come
  // last: `move` is a hand or an arrow with a box in Breeze, Oxygen, DMZ,
  // Crystal and Chameleon, `hand1` and `hand` an open hand in several.
  static const std::vector<TRole> roles = {
      {"Arrow",
       "Normal Select",
       "pointer",
       {"default", "left_ptr", "arrow", "top_left_arrow"},
       {"arrow", "normal", "pointer", "aero_arrow", "default", "left_ptr"}},
      {"Help",
       "Help Select",
       "help",
       {"help", "question_arrow", "left_ptr_help", "whats_this", "5c6cd98b3f3ebcb1f9c7f1c204630408",
        "d9ce0ab605698f320427677b458ad60b"},
       {"help", "helpsel", "aero_helpsel", "question_arrow"}},
      {"AppStarting",
       "Working in Background",
       "work",
       {"progress", "left_ptr_watch", "half-busy", "00000000000000020006000e7e9ffc3f",
        "08e8e1c95fe2fc01f976f1e063a24ccd", "3ecb610c1bf2410f44200f48c40d3599", "9116a3ea924ed2162ecab71ba103b17f"},
       {"appstarting", "working", "work", "aero_working", "progress", "left_ptr_watch"}},
      {"Wait",
       "Busy",
       "busy",
       {"wait", "watch", "0426c94ea35c87780ff01dc239897213"},
       {"wait", "busy", "aero_busy", "watch"}},
      {"Crosshair",
       "Precision Select",
       "cross",
       {"crosshair", "cross", "tcross", "cross_reverse", "diamond_cross"},
       {"crosshair", "cross", "precision", "cross_r", "aero_cross"}},
      {"IBeam", "Text Select", "text", {"text", "xterm", "ibeam"}, {"ibeam", "text", "beam", "beam_r", "xterm"}},
      {"NWPen", "Handwriting", "hand", {"pencil", "draft"}, {"nwpen", "pen", "handwriting", "aero_pen", "pencil"}},
      {"No",
       "Unavailable",
       "unavailable",
       {"not-allowed", "crossed_circle", "circle", "forbidden", "no-drop", "dnd-no-drop",
        "03b6e0fcb3499374a867c041f52298f0"},
       {"no", "unavailable", "unavailiable", "aero_unavail", "not-allowed", "forbidden"}},
      {"SizeNS",
       "Vertical Resize",
       "vert",
       {"ns-resize", "size_ver", "size-ver", "v_double_arrow", "sb_v_double_arrow", "n-resize", "s-resize", "top_side",
        "bottom_side", "row-resize", "split_v", "double_arrow", "00008160000006810000408080010102",
        "2870a09082c103050810ffdffffe0204"},
       {"sizens", "ns", "vert", "vertical", "aero_ns", "ns-resize", "size_ver"}},
      {"SizeWE",
       "Horizontal Resize",
       "horz",
       {"ew-resize", "size_hor", "size-hor", "h_double_arrow", "sb_h_double_arrow", "e-resize", "w-resize", "left_side",
        "right_side", "col-resize", "split_h", "028006030e0e7ebffc7f7070c0600140", "14fef782d02440884392942c11205230"},
       {"sizewe", "ew", "horz", "horizontal", "aero_ew", "ew-resize", "size_hor"}},
      {"SizeNWSE",
       "Diagonal Resize 1",
       "dgn1",
       {"nwse-resize", "size_fdiag", "size-fdiag", "bd_double_arrow", "nw-resize", "se-resize", "top_left_corner",
        "bottom_right_corner", "c7088f0f3e6c8088236ef8e1e3e70000"},
       {"sizenwse", "nwse", "dgn1", "diagonal1", "aero_nwse", "nwse-resize", "size_fdiag"}},
      {"SizeNESW",
       "Diagonal Resize 2",
       "dgn2",
       {"nesw-resize", "size_bdiag", "size-bdiag", "fd_double_arrow", "ne-resize", "sw-resize", "top_right_corner",
        "bottom_left_corner", "fcf1c3c7cd4491d801f1e1c78f100000"},
       {"sizenesw", "nesw", "dgn2", "diagonal2", "aero_nesw", "nesw-resize", "size_bdiag"}},
      {"SizeAll",
       "Move",
       "move",
       {"fleur", "size_all", "all-scroll", "4498f0e0c1937ffe01fd06f973665830", "9081237383d90e509aa00f00170e968f",
        "dnd-move", "move"},
       {"sizeall", "move", "aero_move", "fleur", "size_all"}},
      {"UpArrow",
       "Alternate Select",
       "alternate",
       {"up-arrow", "sb_up_arrow", "up_arrow"},
       {"uparrow", "up", "alternate", "aero_up", "up-arrow"}},
      {"Hand",
       "Link Select",
       "link",
       {"pointer", "hand2", "pointing_hand", "e29285e634086352946a0e7090d73106", "9d800788f1b08800ae810202380a0822",
        "hand1", "hand"},
       {"hand", "link", "aero_link", "hand2", "pointing_hand"}},
      {"Pin", "Location Select", "pin", {"pin"}, {"pin", "aero_pin"}},
      {"Person", "Person Select", "person", {"person"}, {"person", "aero_person"}},
  };
  return roles;
}

// Compares whole names, so "sizens" gives 8 while "SizeNS.cur" gives -1. Check for -1 before
// indexing Roles(): converted to size_t it becomes a huge subscript.
int RoleByRegistryName(const std::string& Name) {
  const std::vector<TRole>& roles = Roles();
  for (size_t i = 0; i < roles.size(); ++i)
    if (EqualsIgnoringCase(roles[i].RegistryName, Name)) return static_cast<int>(i);
  return -1;
}

// Folder, case and last extension are taken off before the exact search in FileStems:
// "Cursors\Aero_Link.CUR" becomes "aero_link" and gives 14. The X names are not searched, and the
// two lists can disagree: "pointer.cur" is Arrow, 0, although "pointer" is an X name of Hand.
int RoleByFileName(const std::string& FileName) {
  std::string stem = LowerCase(BaseName(FileName));
  const size_t dot = stem.rfind('.');
  // Only the last dot counts, so "arrow.v2.cur" leaves "arrow.v2", which matches nothing. With its
  // only dot at 0 the name is kept whole, so ".cur" does not shrink to an empty stem.
  if (dot != std::string::npos && dot > 0) stem.erase(dot);
  const std::vector<TRole>& roles = Roles();
  for (size_t i = 0; i < roles.size(); ++i)
    if (std::find(roles[i].FileStems.begin(), roles[i].FileStems.end(), stem) != roles[i].FileStems.end())
      return static_cast<int>(i);
  return -1;
}

}  // namespace tandor::xcur
