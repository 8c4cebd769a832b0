// One file converted in memory, the direction chosen by its content, and
// the name rule for outputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "xcursor/cursor_set.h"
#include "xcursor/errors.h"

namespace tandor::xcur {

struct TConversion {
  TFileKind From = TFileKind::Unknown;
  bool Animated = false;
  size_t Sizes = 0;   // nominal sizes written
  size_t Frames = 0;  // distinct frames written
  std::vector<uint8_t> Bytes;
};

// Windows kinds become an Xcursor file, an Xcursor file a .cur or .ani.
// Sizes are the nominal sizes to produce besides those the file has.
// Without Sizes no image is made up. Input is released once read.
TConversion ConvertBytes(std::vector<uint8_t> Input, const std::vector<int32_t>& Sizes, TNotes& Notes);
// The same for the file Path (opened as the document opens files: locked,
// regular files only), reading only what the kind's tables name: memory
// follows the images, not the file's size. EInputRefused also when it
// cannot be read.
TConversion ConvertFile(const std::string& Path, const std::vector<int32_t>& Sizes, TNotes& Notes);

// The name rule, on the input's name without its folder: Windows to X drops
// a .cur, .ani or .ico extension (any case): "arrow.cur" gives "arrow".
// X to Windows adds ".cur", or ".ani" when animated: "left_ptr" gives
// "left_ptr.cur". An input without one of those extensions would give its
// own name back; that refuses with EInputRefused (name the output with -o).
std::string DefaultOutputName(const std::string& InputName, const TConversion& Conversion);

// File name extensions of the Windows kinds.
const char* WindowsExtension(bool Animated);

}  // namespace tandor::xcur
