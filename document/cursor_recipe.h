// A cursor as its author draws it: one picture per frame on a square
// canvas (an SVG, or a PNG), a hotspot on that canvas, and the sizes and
// delays each family is built at. A clickgen build file or the command line
// fills it; every size is rendered from the source itself (an SVG through
// formats/svg_format.h), never shrunk from another size's bitmap.
#pragma once

#include <cstddef>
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

// Largest number of bytes of pixels a recipe's cursor may take, all frames
// and sizes together (4 bytes a pixel): as a configuration's frames
// (MaxConfigPixelBytes).
constexpr uint64_t MaxRecipePixelBytes = uint64_t{256} << 20;

// The hotspot Hot, given on a Canvas-pixel canvas, on the picture of Size
// pixels: floor(Hot x Size / Canvas + 0.5), rounded half up, so that a
// hotspot on a pixel's middle of the canvas lands on the pixel covering it;
// then moved inside 0 .. Size - 1.
int32_t ScaledHotspot(double Hot, double Canvas, int32_t Size);
// On a Windows size: scaled to the art, then moved by the art's offset on
// its canvas, (Canvas - Art) / 2 (integer division), where the art is placed.
int32_t ScaledHotspot(double Hot, double Canvas, TWindowsSize Size);
// Where the art of Size is placed on its canvas, on each axis.
int32_t ArtOffset(TWindowsSize Size);

// The cursor Recipe draws for X: each frame file read once (an SVG parsed
// once and rendered at every size, with Colors swapped; a square PNG decoded
// and scaled), one image per XSizes size (ascending, each once) whose
// nominal size is its pixel size, the frames in order, each shown XDelayMs.
// EInputRefused naming the frame when one cannot be read or rendered, and
// for no sizes, sizes outside 1 .. MaxSvgSide, a canvas that is not
// positive, or more than MaxRecipePixelBytes of pixels. The frames are
// drawn on up to Threads threads; the result is the same for any number.
TCursor RenderForX(const TCursorRecipe& Recipe, size_t Threads = 1);
// The same for Windows: at each WindowsSizes size (by canvas ascending, the
// first of equal canvases), the art
// rendered at Art pixels and centred on a transparent Canvas x Canvas
// image (a Windows cursor's image, nominal size Canvas); each frame shown
// WindowsDelayJiffies, the steps' times in ms spread as StepsInMs spreads
// them. EInputRefused also for an art larger than its canvas, or a canvas
// above MaxEntrySide.
TCursor RenderForWindows(const TCursorRecipe& Recipe, size_t Threads = 1);

}  // namespace tandor
