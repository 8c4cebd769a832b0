// libFuzzer target for the SVG renderer: the first byte picks the side
// rendered at (1 to 64) and, by its high bit, whether the placeholder
// colours are swapped; the rest is the SVG's text. Whatever librsvg reads
// renders at exactly the side asked, and every failure is a refusal.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "document/formats/svg_format.h"
#include "document/reading.h"

using namespace tandor;

namespace {

// Small sides keep each run short; the size check is the same at any side.
constexpr int32_t LargestFuzzedSide = 64;
constexpr uint8_t SwapBit = 0x80;

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "svg fuzzer: %s\n", What);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const int32_t side = 1 + (Data[0] & ~SwapBit) % LargestFuzzedSide;
  std::vector<TColorSwap> colors;
  if ((Data[0] & SwapBit) != 0) colors = {{"#00FF00", "#FFFFFF"}, {"0000ff", "#000000"}, {"#FF0000", "FF8800"}};
  try {
    const TSvgImage image(std::vector<uint8_t>(Data + 1, Data + Size), colors);
    const double width = image.NaturalWidth();
    Check(std::isfinite(width) && width >= 0, "the natural width is no size");
    const TPicture picture = image.Render(side);
    Check(picture.Width == side && picture.Height == side, "the picture is not of the size asked");
    Check(picture.Pixels.size() == static_cast<size_t>(side) * static_cast<size_t>(side), "pixels are missing");
  } catch (const EInputRefused&) {
  }
  return 0;
}
