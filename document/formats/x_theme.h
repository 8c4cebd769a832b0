// An Xcursor theme folder as a theme (document/theme.h): index.theme
// (index_theme.h) and cursors/NAME, the aliases of a cursor links to its
// file (Xcursor(3) THEMES); read, and written from a theme.
#pragma once

#include <string>

#include "document/theme.h"

namespace tandor {

// The folder of an Xcursor theme's cursor files.
constexpr const char* XCursorsFolder = "cursors";

// Folder is an Xcursor theme: it has a cursors/ folder.
bool IsXThemeFolder(const std::string& Folder);

// The theme of the Xcursor theme folder Folder. A role takes the file of
// the first name of its list (Roles()) that cursors/ holds, and the cursor
// answers to every name of that file; each file that no role takes is a
// cursor that plays none, under all its names. Name, comment and inherited
// themes come from index.theme (the folder's name when it has no Name=
// or cannot be read). EInputRefused when cursors/ cannot be read.
TTheme ReadXTheme(const std::string& Folder, IThemeReport& Report);

// Theme's cursors that play a role or have X names, converted one at a
// time to Xcursor files in Dest/cursors under their first name, every
// other name of CompleteXNames (document/cursor_names.h) a link to it, and
// Dest/index.theme. The name is the theme's, else Dest's; the inherited
// themes Inherits (--inherits), else the theme's, else
// DefaultInheritedTheme. A role without a cursor is noted, never invented;
// so is a cursor that plays none and has no name, and a name that cannot
// name a file (ThemeNameProblem). A cursor that does not convert is
// refused in Report. EInputRefused when none converts or Dest cannot be
// written.
void WriteXTheme(const TTheme& Theme, const std::string& Dest, const std::string& Inherits, IThemeOutput& Output,
                 IThemeReport& Report);

}  // namespace tandor
