// The sizes a theme built from its sources (document/cursor_recipe.h) is
// rendered at: the default sets, and the extra sizes of display scales
// (--scales 1,1.25,1.5,2: 24 at 1.5 gives 36), so that a desktop scaled by a
// fraction finds a cursor drawn at its size instead of a scaled bitmap.
#pragma once

#include <cstdint>
#include <vector>

#include "document/cursor_recipe.h"

namespace tandor {

// A display scale in thousandths (1.25 is 1250): exact, so that a size
// times a scale rounds the same on every machine.
constexpr int32_t ScaleUnit = 1000;
// The largest scale taken (8x): far above any display's, and a 96-pixel
// cursor stays within the sizes an Xcursor file holds.
constexpr int32_t MaxScale = 8 * ScaleUnit;

// The X (and hyprcursor) sizes of a cursor whose build file gives none:
// clickgen's set, 16 to 96, which covers GNOME's 24, 32, 48, 64, 96 and
// KDE's 24 to 72 (KDE offers only the sizes `left_ptr` has).
const std::vector<int32_t>& DefaultXSizes();

// The Windows sizes of a cursor whose build file gives no win_sizes: 32
// to 128, art filling the canvas.
const std::vector<TWindowsSize>& DefaultWindowsSizes();

// Size times Scale (thousandths), rounded half up: floor(Size * Scale /
// ScaleUnit + 1/2), at least 1.
int32_t ScaledSize(int32_t Size, int32_t Scale);

// Each size, and each size times each scale (Scales in thousandths, each
// from 1 to MaxScale), ascending, each once.
std::vector<int32_t> ScaledSizes(const std::vector<int32_t>& Sizes, const std::vector<int32_t>& Scales);

// The same for Windows sizes, art and canvas each scaled; ascending by
// canvas, then art.
std::vector<TWindowsSize> ScaledWindowsSizes(const std::vector<TWindowsSize>& Sizes,
                                             const std::vector<int32_t>& Scales);

}  // namespace tandor
