// xcurconv --list: what a cursor file holds, one line per image, without
// converting it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "xcursor/errors.h"

namespace tandor::xcur {

struct TListedImage {
  uint32_t Nominal = 0;  // Xcursor: the chunk's; Windows: max(width, height)
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t HotX = 0;  // as the conversion reads it: 0,0 for icons
  uint32_t HotY = 0;
  uint32_t DelayMs = 0;  // 0 for a still cursor
  size_t Frame = 1;      // from 1: the .ani frame, or the image's place among those of its nominal size
  std::string Kind;      // "32-bit", "24-bit", ..., "1-bit", "PNG" for Windows entries; "Xcursor"
};

// The images of the .cur, .ico, .ani or Xcursor file Path in file order;
// an .ani lists the entries of each step's frame in step order, with the
// step's delay (jiffies in ms as the conversion counts them). Repairs of a
// damaged file go to Notes; EInputRefused when it cannot be read. Pixels are
// not decoded.
std::vector<TListedImage> ListImages(const std::string& Path, TNotes& Notes);

// "SIZE WIDTHxHEIGHT XHOT,YHOT DELAY FRAME KIND", one space between fields:
// "32 32x32 4,5 50 1 32-bit".
std::string ListingLine(const TListedImage& Image);

}  // namespace tandor::xcur
