// xcurconv --list: what a cursor file holds, one line per image, without
// converting it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "document/cursor.h"
#include "xcursor/errors.h"

namespace tandor::xcur {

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
