// What the editor's pictures must show, computed pixel by pixel from the
// drawing rules, independently of how the editor draws them.
#pragma once

#include <string>

#include "platform/graphics.h"

namespace tandor::testing {

// The magnified view of Image (32 x 32) at Zoom: cells of Zoom x Zoom
// pixels; with the grid, black lines on every multiple of Zoom and the
// hotspot cell framed in white (no frame when it lies outside the image).
TBitmap ExpectedMagnified(const TBitmap& Image, int Zoom, bool Grid, int HotX, int HotY);

// Empty when equal, else where and how the first pixels differ.
std::string CompareBitmaps(const TBitmap& Actual, const TBitmap& Expected);

std::string Describe(TColor Color);

}  // namespace tandor::testing
