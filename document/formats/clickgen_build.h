// clickgen's build files (*.build.toml, read by its ctgen): a theme's name
// and comment, and per cursor the picture files, hotspot on the canvas,
// X name and links, Windows role file name, sizes and delays, with the
// [cursors.fallback_settings] table giving the defaults. Read with toml++
// into the theme model, each cursor with its recipe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/cursor_recipe.h"
#include "document/formats/config_format.h"
#include "document/formats/records.h"
#include "document/theme.h"

namespace tandor {

// Real build files hold a few kilobytes (Bibata's largest about 10 KB).
constexpr int64_t MaxBuildFileBytes = 1 << 20;
// cbmp's render.json: a few variants of a few colours each.
constexpr int64_t MaxRenderJsonBytes = 1 << 20;
// Largest X size of x11_sizes: the largest frame side xcursorgen
// configurations are read at (X servers show a few hundred pixels at most).
constexpr int32_t MaxBuildXSize = MaxConfigSide;
// Largest side of a win_sizes art or canvas: a .cur entry's (256).
constexpr int32_t MaxBuildWindowsSize = MaxEntrySide;
// Most sizes one list may give; clickgen's default list has 14.
constexpr size_t MaxBuildSizes = 64;
// Most frames of one animation (real spinners have 12 to 60).
constexpr size_t MaxBuildFrames = 1024;
// Largest delay, in ms or jiffies: xcursorgen reads it as an int.
constexpr uint32_t MaxBuildDelay = MaxConfigDelayMs;
// The X delay of an animation whose build file gives none: xcursorgen's.
constexpr uint32_t DefaultBuildDelayMs = DefaultConfigDelayMs;

// The platforms of [config] platforms and of a cursor's platforms key.
constexpr const char* X11Platform = "x11";
constexpr const char* WindowsPlatform = "windows";

struct TBuildOptions {
  std::string SourcesFolder;       // -d: where each cursor's `png` is looked up
  std::string Name;                // -n: the theme's name instead of [theme] name; "" keeps it
  std::string Comment;             // -c: instead of [theme] comment; "" keeps it
  std::vector<TColorSwap> Colors;  // --colors / --colors-from, applied to every SVG frame
};

struct TBuildFile {
  // Cursors with their Recipe, Names the x11_name then x11_symlinks, Role
  // from win_name (clickgen's and Bibata's Windows names) or from the X name.
  // Folder is the folder the frames were looked up in.
  TTheme Theme;
  // [config] platforms as the file lists them ("x11", "windows"); empty
  // when it names none.
  std::vector<std::string> Platforms;
  // Per cursor of Theme.Cursors (same index): the platforms its own
  // `platforms` key (or the fallback table's) builds it for; empty when
  // neither says, for every platform.
  std::vector<std::vector<std::string>> CursorPlatforms;
  std::string Website;    // [theme] website, "" when none
  std::string OutFolder;  // [config] out_dir as written, "" when none
};

// The build file Path (at most MaxBuildFileBytes). Frames are looked up in
// Options.SourcesFolder, else in [config] bitmaps_dir taken from Path's
// folder, else in Path's folder. A `png = 'name.png'` is satisfied by
// name.svg or name.png there, the SVG preferred when both exist (it renders
// sharp at every size); `png = 'name-*.png'` by the frames name-NN.svg|png
// there, or else in the subfolder name/, in the numeric order of NN. A png
// may name a file in a subfolder but never leaves the folder (no leading
// '/', no ".." or "." component); links inside it are followed.
// Per-cursor keys replace those of [cursors.fallback_settings]. A cursor's
// hotspot is on its first frame's own pixels (Canvas 0); sizes absent from
// the file stay empty (the program's defaults); an animation without
// x11_delay gets DefaultBuildDelayMs, without win_delay that delay in
// jiffies (MsToJiffies).
// EInputRefused naming the line and column when the file cannot be read,
// is not TOML, has no [cursors] table, or when [theme], [config] or the
// fallback table holds a value of the wrong kind; each cursor that cannot
// be built (no png, frames missing, a name that is not one file name, a
// size or delay out of range, a value of the wrong kind) goes to Report
// with the reason and is left out.
TBuildFile ReadBuildFile(const std::string& Path, const TBuildOptions& Options, IThemeReport& Report);

// ReadBuildFile of the file's Text, Path naming it (and its folder).
TBuildFile ParseBuildFile(const std::string& Text, const std::string& Path, const TBuildOptions& Options,
                          IThemeReport& Report);

// --colors "MATCH=REPLACE,...": "00FF00=FFFFFF" or "#00FF00=#FFFFFF", any
// case, blanks around items allowed; each colour given as "#RRGGBB" in
// capitals. EInputRefused when an item is not a pair of such colours, or
// the list holds none.
std::vector<TColorSwap> ParseColorSwaps(const std::string& List);

// The colors of the variant Key of cbmp's render.json Path
// ({KEY: {dir, out, colors: [{match, replace}]}}), at most
// MaxRenderJsonBytes; each colour as ParseColorSwaps gives it. A variant
// without "colors" has none. EInputRefused naming the line and column when
// the file is not JSON, and saying what is missing otherwise.
std::vector<TColorSwap> ReadRenderJsonColors(const std::string& Path, const std::string& Key);

// ReadRenderJsonColors of the file's Text.
std::vector<TColorSwap> RenderJsonColors(const std::string& Text, const std::string& Key);

}  // namespace tandor
