// A folder of Windows cursors as a theme (document/theme.h): which file
// plays which role, from its install.inf (install_inf.h) or else from the
// file names (FolderRoles, document/cursor_names.h); and a theme written as
// such a folder, .cur and .ani files named after the roles with an
// install.inf.
#pragma once

#include <string>

#include "document/theme.h"

namespace tandor {

// The theme of the folder Folder: a cursor for each role that a file
// plays, named by the role's X names, then one for each other .cur or
// .ani file, which plays none. The scheme's name and inherited themes come
// from its install.inf. An install.inf that cannot be read is refused in
// Report and the roles are taken from the file names; so are they when it
// gives no file of the folder a role. EInputRefused when Folder cannot be
// read as a folder.
TTheme ReadWindowsTheme(const std::string& Folder, IThemeReport& Report);

// Theme's cursors that play a role, converted one at a time to Windows
// files in Dest (Arrow.cur, Wait.ani, ...), the install.inf that
// registers them and the uninstall.inf that removes them. Inherits is --inherits ("" keeps the theme's). A role
// without a cursor is noted and left unset, never invented; so is a cursor
// that plays none. A cursor that does not convert is refused in Report.
// EInputRefused when none converts or Dest cannot be written.
void WriteWindowsTheme(const TTheme& Theme, const std::string& Dest, const std::string& Inherits, IThemeOutput& Output,
                       IThemeReport& Report);

}  // namespace tandor
