// clickgen's build files (*.build.toml, read by its ctgen): a theme's name
// and comment, and per cursor the picture files, hotspot on the canvas,
// X name and links, Windows role file name, sizes and delays, with the
// [cursors.fallback_settings] table giving the defaults. Read with toml++
// into the theme model, each cursor with its recipe.
#pragma once

#include <string>
#include <vector>

#include "document/cursor_recipe.h"
#include "document/theme.h"

namespace tandor {

struct TBuildOptions {
  std::string SourcesFolder;       // -d: where each cursor's `png` is looked up
  std::string Name;                // -n: the theme's name instead of [theme] name; "" keeps it
  std::string Comment;             // -c: instead of [theme] comment; "" keeps it
  std::vector<TColorSwap> Colors;  // --colors / --colors-from, applied to every SVG frame
};

struct TBuildFile {
  // Cursors with their Recipe, Names the x11_name then x11_symlinks, Role
  // from win_name (clickgen's and Bibata's Windows names) or from the X name.
  TTheme Theme;
  // [config] platforms as the file lists them ("x11", "windows"); empty
  // when it names none.
  std::vector<std::string> Platforms;
};

// EInputRefused (document/reading.h) naming the line when the file cannot
// be read or is not a build file; each cursor that cannot be built goes
// to Report and is left out.
TBuildFile ReadBuildFile(const std::string& Path, const TBuildOptions& Options, IThemeReport& Report);

// --colors "MATCH=REPLACE,...": "00FF00=FFFFFF" or "#00FF00=#FFFFFF".
// EInputRefused when an item is not a pair of colours.
std::vector<TColorSwap> ParseColorSwaps(const std::string& List);

// The colors of the variant Key of cbmp's render.json Path
// ({KEY: {dir, out, colors: [{match, replace}]}}).
std::vector<TColorSwap> ReadRenderJsonColors(const std::string& Path, const std::string& Key);

}  // namespace tandor
