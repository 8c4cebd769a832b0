// Installing a converted theme for the user (--install): the theme's name,
// the folders themes go to and how to select one; --inherits checked. The
// rules of theme names are document/theme.h's. Nothing here changes a
// setting; the advice says what to change.
#pragma once

#include <string>
#include <vector>

#include "document/theme.h"
#include "xcursor/report.h"

namespace tandor::xcur {

// EUsageError naming what ThemeNameProblem (document/theme.h) finds in
// the --install NAME.
void CheckThemeName(const std::string& Name);

// EUsageError naming what InheritedNameProblem finds in --inherits NAME.
void CheckInheritedName(const std::string& Name);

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
