// A pointer image as the window system takes it: plain pixels, no file
// format. The editor makes it from the document; the platform layer shows it.
#pragma once

#include <cstdint>
#include <vector>

namespace tandor {

// A pointer image: 8-bit premultiplied RGBA, rows top first, as X pointers
// hold it.
struct TCursorImage {
  int Width = 0;
  int Height = 0;
  int HotX = 0;  // clamped into the image
  int HotY = 0;
  std::vector<uint8_t> Rgba;
};

}  // namespace tandor
