// libFuzzer target for the thumbnailer's choice of a picture and its
// scaling. The input is SIZE (two bytes, little-endian, taken modulo
// MaxSide and plus 1) followed by the cursor file. For a file the
// thumbnailer accepts, the thumbnail is never empty nor larger than SIZE on
// either side; a picture that fits is kept as it is, a larger one gets SIZE
// on its longer side and its aspect within the rounding of each side.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/errors.h"
#include "base/streams.h"
#include "thumbnailer/thumbnail.h"

using namespace tandor;

namespace {

// Sizes up to this keep each run short; larger ones scale the same way.
constexpr int32_t MaxSide = 512;
constexpr size_t SizeBytes = 2;

void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "thumbnail fuzzer: %s\n", What);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < SizeBytes) return 0;
  const int32_t side = (Data[0] | Data[1] << 8) % MaxSide + 1;
  TMemoryStream in(std::vector<uint8_t>(Data + SizeBytes, Data + Size));
  TPicture chosen;
  try {
    chosen = thumb::ChosenPicture(in, side);
  } catch (const Exception&) {
    return 0;  // refused, as the program refuses it
  }
  const int64_t w = chosen.Width, h = chosen.Height;
  Check(w >= 1 && h >= 1, "an accepted file gives an empty picture");
  const TPicture thumbnail = thumb::FitInto(chosen, side);
  const int64_t tw = thumbnail.Width, th = thumbnail.Height;
  Check(tw >= 1 && th >= 1, "the thumbnail is empty");
  Check(tw <= side && th <= side, "the thumbnail is larger than SIZE");
  Check(thumbnail.Pixels.size() == static_cast<size_t>(tw * th), "the thumbnail's pixels do not fill it");
  if (std::max(w, h) <= side) {
    Check(tw == w && th == h, "a picture that fits is scaled");
    return 0;
  }
  Check(std::max(tw, th) == side, "a larger picture does not fill SIZE");
  // tw = w * s + e1 and th = h * s + e2 with s = side / longer and each
  // rounding |e| at most 1/2 (at most 1 where a side is raised to 1 pixel):
  // tw * h - th * w = e1 * h - e2 * w.
  Check(std::llabs(tw * h - th * w) <= w + h, "the thumbnail's aspect differs");
  return 0;
}
