// Cursors drawn from their sources (document/cursor_recipe.h) as files of
// a target: an SVG given directly (`xcurconv left_ptr.svg --hotspot 55,17
// --canvas 256 -s 24,32,48`), and the recipe cursors of a theme built from
// its sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/cursor_recipe.h"
#include "xcursor/convert.h"
#include "xcursor/targets.h"

namespace tandor::xcur {

// Largest --canvas: the largest coordinate an Xcursor hotspot takes.
constexpr int32_t MaxCanvasSide = 32767;

// --hotspot and --canvas, for the SVG inputs.
struct TSvgOptions {
  bool HasHotspot = false;
  double HotX = 0;  // on the canvas
  double HotY = 0;
  int32_t Canvas = 0;  // 0: the SVG's own width
};

// "X,Y": two numbers of 0 or more (decimals allowed); EUsageError otherwise.
void ParseHotspot(const std::string& Text, TSvgOptions& Options);
// "N": 1 to MaxCanvasSide; EUsageError otherwise.
void ParseCanvas(const std::string& Text, TSvgOptions& Options);

// True when Path is a file whose content is an SVG image; false also when
// it cannot be read (its conversion then says why).
bool IsSvgInput(const std::string& Path);

// The cursor Recipe draws, rendered for Target's family (RenderForX for an
// Xcursor file, RenderForWindows for a .cur or .ani) and written by Target's
// row. EInputRefused when a target of another family is asked, or when
// the recipe cannot be drawn. Its frames are drawn on up to Threads threads.
TConversion ConvertRecipe(const TCursorRecipe& Recipe, const TTarget& Target, TNotes& Notes, size_t Threads = 1);

// The SVG file Path as a still cursor of Asked (null: as a configuration is
// built, DefaultConfigTarget), its hotspot from Options, at Sizes (for
// Windows each filling its canvas); EInputRefused without a hotspot.
// Sizes empty: the default sets (DefaultXSizes, DefaultWindowsSizes).
TConversion ConvertSvgFile(const std::string& Path, const TSvgOptions& Options, const std::vector<int32_t>& Sizes,
                           const TTarget* Asked, TNotes& Notes);

// The output's name for the SVG input named Name (without its folder): X
// drops its .svg extension (any case), refusing a name without one; Windows
// puts .cur or .ani in its place.
std::string SvgOutputName(const std::string& Name, const TConversion& Conversion);

}  // namespace tandor::xcur
