// libFuzzer target for the Xcursor reader (the checks before libXcursor,
// then libXcursor itself): what it accepts has pixels for every image and
// converts to a Windows cursor and back.
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "xcursor/xcursor_file.h"

using namespace tandor::xcur;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<uint8_t> bytes(Data, Data + Size);
  try {
    for (const TXcursorImage& image : ReadXcursor(bytes)) {
      fuzz::Check(
          image.Width >= 1 && image.Height >= 1 && image.Width <= XcursorMaxSide && image.Height <= XcursorMaxSide,
          "an accepted image has impossible dimensions");
      fuzz::Check(image.Pixels.size() == size_t{image.Width} * image.Height, "an image's pixels are missing");
    }
  } catch (const EInputRefused&) {
    return 0;
  }
  fuzz::ConvertTwice(bytes);
  return 0;
}
