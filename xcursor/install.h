// Installing a converted theme for the user (--install): the theme's name,
// the folders themes go to and how to select one; the names a theme may
// inherit from (--inherits, Inherits=). Nothing here changes a setting; the
// advice says what to change.
#pragma once

#include <string>
#include <vector>

#include "xcursor/report.h"

namespace tandor::xcur {

// Longest theme name: one file name (NAME_MAX).
constexpr size_t MaxThemeNameBytes = 255;

// The theme a new theme inherits from when nothing says otherwise: Adwaita
// is on every GNOME desktop and most others, and holds cursors (hicolor,
// the icon themes' fallback, holds none).
constexpr const char* DefaultInheritedTheme = "Adwaita";

// Why Name cannot be a theme folder's name under an icons folder, or ""
// when it can: empty, starting with '.', holding '/', "..", a control
// character (C0, DEL or C1) or bytes that are not UTF-8, or longer than
// MaxThemeNameBytes. A theme name is a name, never a path.
std::string ThemeNameProblem(const std::string& Name);

// EUsageError naming what ThemeNameProblem finds in the --install NAME.
void CheckThemeName(const std::string& Name);

// Why Name cannot stand in an Inherits= list, or "" when it can: a
// ThemeNameProblem, or a blank, ',' or ';' (libXcursor ends a name there),
// '\' (an escape in a desktop entry file), '"' or '%' (which an
// install.inf string cannot hold).
std::string InheritedNameProblem(const std::string& Name);

// EUsageError naming what InheritedNameProblem finds in --inherits NAME.
void CheckInheritedName(const std::string& Name);

// The names of an Inherits= list (separated by ',' or ';', blanks around
// them dropped) that may stand there, joined by ','; "" when none. Each
// other name goes into Dropped when given.
std::string InheritedThemes(const std::string& List, std::vector<std::string>* Dropped = nullptr);

// ~/.icons: every libXcursor release searches it (1.2.1, Debian 12's,
// searches ~/.icons:/usr/share/icons:/usr/share/pixmaps and not the XDG
// data folder). EUsageError when there is no home folder.
std::string UserIconsFolder();

// $XDG_DATA_HOME/icons, or ~/.local/share/icons when XDG_DATA_HOME is
// unset, empty or not absolute; "" when there is no home folder either.
std::string DataIconsFolder();

// After the theme Name went into IconsFolder: DataFolder/Name becomes a
// symbolic link to it (an absolute path), for the programs that search
// $XDG_DATA_HOME/icons before ~/.icons. Nothing is done when it already
// leads there. An existing folder or file is never touched, and another
// link is replaced only with Replace; either way a note says why the link
// is not made, as does a failure (e.g. a link of another user in a sticky
// folder, refused as for any output). True when the link leads to the theme.
bool LinkIntoDataFolder(const std::string& Name, const std::string& IconsFolder, const std::string& DataFolder,
                        bool Replace, TReport& Report);

// What to run or write to select the theme Name installed in IconsFolder:
// for X programs (XCURSOR_THEME, and the Xcursor.theme resource, which
// xterm and other programs started without the variable read), GNOME and
// the X default theme. Values are quoted for the shell where they need it.
std::string SelectionAdvice(const std::string& Name, const std::string& IconsFolder);

}  // namespace tandor::xcur
