/*
 * Supplies the default size sets and extends size lists by display scales. Both list functions
 * copy their input, append every product from ScaledSize, then sort and drop repeats, so the
 * unscaled sizes stay in the result even when no scale is given.
 */
#include "document/cursor_sizes.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace tandor {

const std::vector<int32_t>& DefaultXSizes() {
  static const std::vector<int32_t> sizes = {16, 20, 22, 24, 28, 32, 40, 48, 56, 64, 72, 80, 88, 96};
  return sizes;
}

const std::vector<TWindowsSize>& DefaultWindowsSizes() {
  static const std::vector<TWindowsSize> sizes = {{32, 32}, {48, 48}, {64, 64}, {96, 96}, {128, 128}};
  return sizes;
}

// Adding half a unit before the division rounds half up: 22 at 1250 is 27500, plus 500 is 28000,
// giving 28.
int32_t ScaledSize(int32_t Size, int32_t Scale) {
  // 64 bits: a size and a scale of 32 bits each cannot overflow the product.
  const int64_t scaled = (static_cast<int64_t>(Size) * Scale + ScaleUnit / 2) / ScaleUnit;
  // A tiny product can round to 0 (1 at 400 does), so it is raised to 1.
  return static_cast<int32_t>(std::clamp<int64_t>(scaled, 1, INT32_MAX));
}

std::vector<int32_t> ScaledSizes(const std::vector<int32_t>& Sizes, const std::vector<int32_t>& Scales) {
  std::vector<int32_t> sizes = Sizes;
  // Walks the parameter, not the growing copy, so products are never scaled again.
  for (const int32_t size : Sizes)
    for (const int32_t scale : Scales) sizes.push_back(ScaledSize(size, scale));
  std::sort(sizes.begin(), sizes.end());
  // unique drops only adjacent equals, hence the sort first.
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

std::vector<TWindowsSize> ScaledWindowsSizes(const std::vector<TWindowsSize>& Sizes,
                                             const std::vector<int32_t>& Scales) {
  std::vector<TWindowsSize> sizes = Sizes;
  for (const TWindowsSize& size : Sizes)
    for (const int32_t scale : Scales) sizes.push_back({ScaledSize(size.Art, scale), ScaledSize(size.Canvas, scale)});
  // Sizes with equal canvas but different art both stay, smallest art first, which is the one
  // RenderForWindows keeps.
  const auto key = [](const TWindowsSize& S) { return std::make_tuple(S.Canvas, S.Art); };
  std::sort(sizes.begin(), sizes.end(), [&](const TWindowsSize& A, const TWindowsSize& B) { return key(A) < key(B); });
  sizes.erase(std::unique(sizes.begin(), sizes.end(),
                          [&](const TWindowsSize& A, const TWindowsSize& B) { return key(A) == key(B); }),
              sizes.end());
  return sizes;
}

}  // namespace tandor
