// A cursor as its author draws it: one picture per frame on a square
// canvas (an SVG, or a PNG), a hotspot on that canvas, and the sizes and
// delays each family is built at. A clickgen build file or the command line
// fills it; every size is rendered from the source itself (an SVG through
// formats/svg_format.h), never shrunk from another size's bitmap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/cursor.h"

namespace tandor {

// A colour of an SVG's text replaced before rendering: theme authors draw
// with placeholder colours (Bibata: #00FF00, #0000FF, #FF0000) that each
// variant replaces (cbmp's render.json "colors": [{match, replace}]).
struct TColorSwap {
  std::string Match;    // "#00FF00"
  std::string Replace;  // "#FFFFFF"
};

// A Windows size as clickgen's win_sizes gives it, "22:32": the picture
// rendered at Art pixels, centred on a Canvas-pixel image.
struct TWindowsSize {
  int32_t Art = 0;
  int32_t Canvas = 0;
};

struct TCursorRecipe {
  std::vector<std::string> Frames;  // image files (.svg or .png), in play order; one for a still cursor
  double HotX = 0;                  // on the canvas, in its pixels
  double HotY = 0;
  int32_t Canvas = 0;  // the side the hotspot is given on; 0: the first frame's own width
  std::vector<int32_t> XSizes;              // X (and hyprcursor): nominal size = image size
  std::vector<TWindowsSize> WindowsSizes;   // Windows
  uint32_t XDelayMs = 0;                    // each frame's, X
  uint32_t WindowsDelayJiffies = 0;         // each frame's, Windows (1/60 s)
  std::vector<TColorSwap> Colors;           // replaced in each SVG frame's text
};

}  // namespace tandor
