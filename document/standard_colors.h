// The 16 standard colours of the Windows 16-colour palette, in palette
// order; entries without a palette of their own paint in these.
#pragma once

#include "base/pixel_surface.h"

namespace tandor {

constexpr int StandardColorCount = 16;
constexpr TColor StandardColors[StandardColorCount] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// Standard colour Index; black outside them.
constexpr TColor StandardColor(int Index) {
  return Index < 0 || Index >= StandardColorCount ? TColor{0, 0, 0} : StandardColors[Index];
}

}  // namespace tandor
