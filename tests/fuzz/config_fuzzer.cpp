// libFuzzer target for the xcursorgen configuration reader: the input is
// the configuration's text, then a NUL byte, then the bytes every line's
// PNG file holds. What is accepted has one image per line, each with its
// pixels and a hotspot libXcursor accepts, and is written as an Xcursor
// file and a Windows cursor.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "document/formats/config_format.h"
#include "xcursor/targets.h"

using namespace tandor;
using namespace tandor::xcur;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const uint8_t* split = std::find(Data, Data + Size, uint8_t{0});
  const std::vector<uint8_t> text(Data, split);
  const std::vector<uint8_t> png(split == Data + Size ? split : split + 1, Data + Size);
  try {
    const std::vector<TConfigLine> lines = ParseConfig(text);
    fuzz::Check(!lines.empty() && lines.size() <= MaxConfigImages,
                "an accepted configuration has no or too many lines");
    std::vector<TXcursorImage> images = LoadConfigImages(lines, [&](const std::string&) { return png; });
    fuzz::Check(images.size() == lines.size(), "an image is missing");
    for (const TXcursorImage& image : images) {
      fuzz::Check(image.Width >= 1 && image.Height >= 1 && image.Width <= uint32_t{MaxConfigSide} &&
                      image.Height <= uint32_t{MaxConfigSide},
                  "an accepted frame has impossible dimensions");
      fuzz::Check(image.Pixels.size() == size_t{image.Width} * image.Height, "a frame's pixels are missing");
      fuzz::Check(image.HotX <= image.Width && image.HotY <= image.Height, "a hotspot lies outside its frame");
    }
    TNotes notes;
    const TTarget& windows = TargetNamed("windows");
    windows.Write(CursorFromXcursorImages(images, windows.Holds(), notes), notes);
    WriteXcursor(std::move(images));
  } catch (const EInputRefused&) {
  }
  return 0;
}
