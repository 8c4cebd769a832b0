// A hyprcursor theme folder as a theme (document/theme.h): manifest.hl
// (or manifest.toml) and its cursors directory of shapes, NAME.hlc each
// (hyprcursor_format.h); read, and written from a theme. A written
// hyprcursor theme lives beside an X theme in one folder, as installed
// themes do: its writer adds its files to Dest and needs no folder of its own.
#pragma once

#include <string>

#include "document/theme.h"

namespace tandor {

// Folder holds a manifest.hl or manifest.toml.
bool IsHyprThemeFolder(const std::string& Folder);

// The theme of the hyprcursor folder Folder: one cursor per NAME.hlc of its
// cursors directory, answering to NAME and each define_override of its
// meta that is no other shape's NAME nor an earlier shape's override (noted). A role takes the shape holding the first name of its list
// (Roles()) that the theme has, as an X theme's do; the shapes that no
// role takes follow, in the order of their names. A shape that does not
// read is refused in Report and left out; files other than .hlc are noted.
// EInputRefused when the manifest does not read, names no cursors
// directory, names one that is not a plain name inside Folder, or that
// directory cannot be read.
TTheme ReadHyprTheme(const std::string& Folder, IThemeReport& Report);

// Theme's cursors that have a name, converted one at a time to shapes in
// Dest/hyprcursors/NAME.hlc (NAME the first name, the others its
// overrides), and Dest/manifest.hl. Inherits is not used: hyprcursor
// themes inherit from none. A role without a cursor is noted; a cursor that
// does not convert, or whose name another took, is refused in Report.
// EInputRefused when none converts or Dest cannot be written.
void WriteHyprTheme(const TTheme& Theme, const std::string& Dest, const std::string& Inherits, IThemeOutput& Output,
                    IThemeReport& Report);

}  // namespace tandor
