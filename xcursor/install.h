// Installing a converted theme for the user (--install): the theme's name,
// the folder themes go to and how to select one. Nothing here changes a
// setting; the advice says what to change.
#pragma once

#include <string>

namespace tandor::xcur {

// Longest theme name: one file name (NAME_MAX).
constexpr size_t MaxThemeNameBytes = 255;

// EUsageError naming what is wrong when Name cannot be a theme folder's name
// under the icons folder: empty, starting with '.', holding '/', "..", a
// control character (C0, DEL or C1) or bytes that are not UTF-8, or longer
// than MaxThemeNameBytes. A theme name is a name, never a path.
void CheckThemeName(const std::string& Name);

// $XDG_DATA_HOME/icons, or ~/.local/share/icons when XDG_DATA_HOME is unset,
// empty or not absolute. EUsageError when there is no home folder either.
std::string UserIconsFolder();

// What to run or write to select the theme Name installed in IconsFolder:
// for X programs, GNOME and the X default theme. Values are quoted for the
// shell where they need it.
std::string SelectionAdvice(const std::string& Name, const std::string& IconsFolder);

}  // namespace tandor::xcur
