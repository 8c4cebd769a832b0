// xcurconv --check THEME: a theme linter. It tells, per client that reads X
// cursor themes (cursor-shape-v1 compositors, GTK, Qt, Chromium: their
// look-ups are document/cursor_names.h's ToolkitLookups), which shapes the
// theme resolves, which fall back to another shape's cursor and which
// fail, and what is wrong with its files: names that look like libXcursor
// hashes but are not, links that lead nowhere, files that do not read,
// animations with frames of 0 ms, images whose nominal size is not their
// pixel size, sizes other cursors have and left_ptr lacks, an index.theme
// that inherits from nothing. A hyprcursor theme is checked as the
// compositor reads it (cursor-shape-v1's look-up alone); a folder of
// Windows cursors by its roles instead, as the X theme made from it would
// serve them.
#pragma once

#include <ostream>
#include <string>

#include "xcursor/report.h"

namespace tandor::xcur {

// Checks the theme folder Theme and prints one line per finding to Out:
// "LEVEL: SUBJECT: TEXT", LEVEL ok, note, warning or fault, SUBJECT a
// client, a file relative to Theme or a role, in a fixed order: for each
// kind of theme the folder holds, a line "theme: THEME: KIND", then the
// theme's index, the clients (or the roles), its files by name, its sizes;
// last a line "summary: N faults, M warnings". A Theme that is no folder is
// refused in Report. RefusedStatus when a fault was found or Theme
// refused, else SuccessStatus (warnings included).
int CheckTheme(const std::string& Theme, std::ostream& Out, TReport& Report);

}  // namespace tandor::xcur
