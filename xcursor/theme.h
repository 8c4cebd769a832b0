// Whole themes: a folder of Windows cursors (with or without install.inf)
// to an Xcursor theme folder (index.theme, cursors/NAME, aliases as
// relative links), and back. The theme is read into the document's theme
// model (document/theme.h) by the reader of the source's kind and written
// by the writer of the target's (document/formats/windows_theme.h,
// x_theme.h); xcurconv converts each cursor and puts the outputs in place.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xcursor/report.h"

namespace tandor::xcur {

struct TThemeOptions {
  bool Replace = false;
  std::vector<int32_t> Sizes;
  // The themes the written theme inherits from (--inherits); "" keeps the
  // source's (index.theme's Inherits=, install.inf's XCURSOR_INHERITS), or
  // for a Windows folder without one, DefaultInheritedTheme.
  std::string Inherits;
};

// An Xcursor theme folder: one with a cursors/ folder.
bool IsXcursorTheme(const std::string& Source);

// The theme of the folder Source, read by the reader of its kind (the
// kinds --theme tells apart). EInputRefused when Source is not a folder or
// cannot be read as one.
TTheme ReadTheme(const std::string& Source, IThemeReport& Report);

// Source has a cursors/ folder: an Xcursor theme, written to Dest as .cur
// and .ani files named after the roles (Arrow.cur, Wait.ani, ...) with an
// install.inf. Otherwise a Windows folder, written to Dest as an Xcursor
// theme. Dest is created when missing. Roles without a file are listed in
// Report, never invented; each refused file too. True when the theme was
// written: something converted and every output took its name.
bool ConvertTheme(const std::string& Source, const std::string& Dest, const TThemeOptions& Options, TReport& Report);

}  // namespace tandor::xcur
