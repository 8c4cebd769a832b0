/*
 * Copies each image libXcursor loads into vectors the caller owns, so the library's images are
 * freed before returning.
 */
#include "tests/xcursor/x_images.h"

#include <X11/Xcursor/Xcursor.h>

namespace tandor::xcur::testing {

std::vector<TXImage> LoadXImages(const std::string& Path) {
  std::vector<TXImage> loaded;
  XcursorImages* images = XcursorFilenameLoadAllImages(Path.c_str());
  if (images == nullptr) return loaded;
  for (int i = 0; i < images->nimage; ++i) {
    const XcursorImage& image = *images->images[i];
    TXImage copy{image.size, image.width, image.height, image.xhot, image.yhot, image.delay, {}};
    // Widening one factor first keeps the pixel count from being computed in 32 bits.
    copy.Pixels.assign(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height);
    loaded.push_back(std::move(copy));
  }
  XcursorImagesDestroy(images);
  return loaded;
}

}  // namespace tandor::xcur::testing
