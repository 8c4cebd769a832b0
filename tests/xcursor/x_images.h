// An Xcursor file as libXcursor (the reader desktops use) loads it, in
// plain structures: X11's headers stay in x_images.cpp, where their macros
// (Status, Bool, None) meet no other header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandor::xcur::testing {

struct TXImage {
  uint32_t Size = 0;  // nominal
  uint32_t Width = 0;
  uint32_t Height = 0;
  uint32_t HotX = 0;
  uint32_t HotY = 0;
  uint32_t DelayMs = 0;
  std::vector<uint32_t> Pixels;  // premultiplied ARGB, rows top first
};

// Every image of the file, in its order (XcursorFilenameLoadAllImages);
// empty when libXcursor cannot load it.
std::vector<TXImage> LoadXImages(const std::string& Path);

}  // namespace tandor::xcur::testing
