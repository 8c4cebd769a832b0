// xcurconv --build: a theme built from its sources (a clickgen build file,
// document/formats/clickgen_build.h, and the SVG or PNG pictures it names)
// and written in one pass for every desktop the targets list: OUTDIR/NAME
// for X and hyprcursor (side by side, as they are installed in one icons
// folder), OUTDIR/NAME-Windows for Windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/formats/clickgen_build.h"
#include "xcursor/report.h"
#include "xcursor/theme.h"

namespace tandor::xcur {

struct TBuildRun {
  std::string BuildFile;
  TBuildOptions Read;  // -d ("": the reader's default), -n, -c, --colors
  // --colors-from FILE:KEY, read after the file's own colours; "" for none.
  std::string ColorsFrom;
  // --to's targets; empty: those of the file's [config] platforms, else x.
  std::vector<const TTarget*> Targets;
  // -s: each cursor's X sizes instead of the file's (or DefaultXSizes).
  std::vector<int32_t> Sizes;
  std::vector<int32_t> Scales;  // --scales, thousandths (document/cursor_sizes.h)
  std::string OutputFolder;     // -o
  TThemeOptions Theme;          // -f, --inherits, -j
};

// The targets of a build file's [config] platforms ("x11", "windows");
// one it does not know is noted under File and skipped. x when none is left.
std::vector<const TTarget*> PlatformTargets(const std::vector<std::string>& Platforms, const std::string& File,
                                            IThemeReport& Report);

// The sizes of Recipe as the run asks: X sizes -s, else the file's, else
// DefaultXSizes; Windows sizes the file's, else DefaultWindowsSizes; each
// with its scaled sizes. Windows sizes above MaxEntrySide (Windows files
// hold no larger image) or with art larger than the canvas are left out
// and returned.
std::vector<TWindowsSize> SizeRecipe(TCursorRecipe& Recipe, const TBuildRun& Run);

// Reads the build file and writes its theme; refusals and notes in Report.
// True when every target wrote the theme whole.
bool RunBuild(const TBuildRun& Run, TReport& Report);

}  // namespace tandor::xcur
