// The one table of cursor names: the seventeen Windows cursor roles in the
// order of a scheme value (HKCU\Control Panel\Cursors\Schemes), with their
// install.inf [Strings] keys, the X cursor names a theme gives them, and the
// file names that identify them in a folder without install.inf; and the
// shapes of the Wayland cursor-shape-v1 protocol with their CSS name, the
// legacy X names toolkits ask for them by and the role each stands for.
#pragma once

#include <string>
#include <vector>

namespace tandor {

struct TRole {
  std::string RegistryName;  // value name under Control Panel\Cursors, e.g. "Arrow"
  std::string Label;         // the Control Panel's label, e.g. "Normal Select"
  std::string InfKey;        // conventional [Strings] key; "hand" is Handwriting, the link hand is "link"
  // X names: the primary file first, then the aliases made as links to it.
  // Pin and Person have no standard X name; their files keep the inf key.
  std::vector<std::string> XNames;
  // Lower-case file names without extension that Windows packs give this
  // role (registry names, install.inf keys, clickgen's and Bibata's
  // win_name), when no install.inf says otherwise. A folder may also name
  // its files by XNames.
  std::vector<std::string> FileStems;
};

// The two ways a folder of Windows cursors names its files. They collide on
// `pointer`: the normal arrow in Windows names, the link hand in X (CSS)
// names.
enum class TNaming { Windows, X };

// In scheme order: Arrow, Help, AppStarting, Wait, Crosshair, IBeam, NWPen,
// No, SizeNS, SizeWE, SizeNWSE, SizeNESW, SizeAll, UpArrow, Hand, Pin,
// Person.
const std::vector<TRole>& Roles();

// Index into Roles() of the role whose RegistryName (any case) is Name, or -1.
int RoleByRegistryName(const std::string& Name);
// Index of the role a file name (any case, with or without extension and
// folder) identifies, or -1: a name of Naming first, else one of the other.
int RoleByFileName(const std::string& FileName, TNaming Naming = TNaming::Windows);
// Index of the role the X cursor name Name (as themes spell it, no
// extension) plays, or -1: a name of a role's XNames, else a shape of
// CursorShapes() or one of its legacy names, when the shape has a role.
// Windows file names are not looked at: `link` is the alias arrow among X
// names, the link hand among Windows names.
int RoleByXName(const std::string& Name);

// One shape of wayland-protocols' cursor-shape-v1
// (staging/cursor-shape/cursor-shape-v1.xml); its name is the CSS UI 3
// cursor name, spelt with hyphens as compositors look it up.
struct TCursorShape {
  std::string Name;
  int Version;  // the protocol version that adds it: 1, or 2 (dnd-ask, all-resize)
  // The legacy X cursor-font names and the libXcursor hashes of legacy
  // bitmaps that toolkits (GTK, Qt, Chromium) ask for the shape by.
  std::vector<std::string> LegacyNames;
  // The RegistryName of the Windows role it stands for, "" for none. The
  // role's XNames hold Name.
  std::string Role;
};

// Every shape of versions 1 and 2, in the protocol's order.
const std::vector<TCursorShape>& CursorShapes();

// The shape whose cursor stands in for Shape where a theme has none of
// Shape's names ("default" for context-menu, zoom-in and zoom-out, "text"
// for vertical-text, "copy" for dnd-ask), or "" when none does. A client
// that shows it shows another cursor than the one meant: a fall-back, not
// the shape.
std::string FallBackShape(const std::string& Shape);

// How one client finds a shape's cursor in an X theme: it asks for Names in
// order, and the first the theme holds is the shape's cursor; when it holds
// none, FallBackNames (the names this client asks for FallBack, a shape)
// are asked next, and the first found stands in.
struct TShapeLookup {
  std::string Shape;  // a TCursorShape's Name
  std::vector<std::string> Names;
  std::string FallBack;  // FallBackShape(Shape); "" with no FallBackNames
  std::vector<std::string> FallBackNames;
};

// One client's look-ups: every shape it has a cursor for, in the order of
// CursorShapes().
struct TToolkitLookup {
  std::string Toolkit;  // "cursor-shape-v1", "GTK", "Qt", "Chromium"
  std::string Order;    // how it asks, in a few words
  std::vector<TShapeLookup> Shapes;
};

// The look-ups of the clients that read X cursor themes, made from
// CursorShapes(): compositors serving cursor-shape-v1 (the shape's own name,
// then its legacy names), GTK 3 and 4 (gdkcursor-x11, gdkcursor-wayland: the
// CSS name, then the first legacy name), Qt (qxcbcursor.cpp, for the shapes
// that have legacy names: those, the CSS name, then the libXcursor hashes)
// and Chromium (ui/base/cursor/cursor_factory.cc: the CSS name and the first
// legacy name, the legacy one first for the four double-arrow resizes, grab
// and grabbing; only `left_ptr` for the arrow; all-scroll's names for move).
const std::vector<TToolkitLookup>& ToolkitLookups();

// Name is a libXcursor hash of a legacy bitmap: 32 lower-case hexadecimal
// digits (XcursorImageHash).
bool IsBitmapHash(const std::string& Name);
// Name is hexadecimal digits only (any case) and about as long as a hash
// (HashLikeDigits), as a hash that lost or gained a digit is: a file
// toolkits never ask for, when it is not IsBitmapHash.
bool LooksLikeBitmapHash(const std::string& Name);
// The hashes CursorShapes() and Roles() know, sorted.
const std::vector<std::string>& KnownBitmapHashes();

// The shape names that no Windows role has (alias, copy, grab, zoom-in,
// ...) and the spelt legacy names of those shapes, from CursorShapes(): a
// file named so plays no role, but tells that the folder uses X names.
// Left out are the libXcursor hashes and the names Windows packs give
// their files too (`link`), which tell nothing of the naming.
const std::vector<std::string>& XNamesWithoutRole();

// The X names a written theme links to Role: its XNames but those that
// toolkits read as another shape. `hand1` is an open hand in Qt and several
// themes and the link hand in others, so it is looked up as the link hand
// (a theme that holds it and no better name) but never linked to it.
std::vector<std::string> WrittenXNames(const TRole& Role);

// A cursor of a theme as its names are concerned: the X names it is given
// (the one its file takes first, then its aliases, e.g. x11_symlinks) and
// the index into Roles() of the role it plays, or -1.
struct TNamedCursor {
  std::vector<std::string> Names;
  int Role = -1;
};

// Per cursor of Cursors, every X name it is written under, its file's first:
// its own names, then the name, legacy names and hashes of each
// cursor-shape-v1 shape it serves (the first cursor whose own names spell
// the shape's name serves it, else the first that has one of its legacy
// names, else the first of its role), then its role's WrittenXNames; each
// name once in the whole theme, never `hand1`. A name goes to the first
// cursor that gives it in that order of kinds (every file name, then own
// names, shape names, role names; then the order of Cursors), so that no
// cursor links a name another one has as its own file. A cursor that ends
// with no name is written under none.
std::vector<std::vector<std::string>> CompleteXNames(const std::vector<TNamedCursor>& Cursors);

// "Arrow (Normal Select)".
std::string RoleText(const TRole& Role);

// The roles of the cursor files of a folder without install.inf.
struct TFolderRoles {
  std::vector<int> RoleOf;             // per name given: its role, or -1
  std::vector<std::string> RoleFiles;  // per role: the name it takes, or ""
  // One note when a name means different roles in the two namings: which
  // naming the rest of the folder shows, and what those names are taken as.
  std::string NamingNote;
};
// Names (with extension) of the folder's cursor files, sorted. A name that
// means different roles in the two namings is read in the naming the rest
// of the folder shows: first the one in which it takes no role that another
// file already names (`default` beside `pointer` makes `pointer` the link
// hand), then the one more of the other names belong to only, then X names
// when the folder holds `default`, else Windows names. A role named by several files takes the one earliest in the
// role's list of names, of the naming chosen.
TFolderRoles FolderRoles(const std::vector<std::string>& FileNames);

}  // namespace tandor
