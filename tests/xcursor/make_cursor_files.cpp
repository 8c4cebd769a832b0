// Writes generated cursors for the tests run from scripts:
//   make_cursor_files cursor OUT SEED SIDE...      a 32-bit multi-size .cur
//   make_cursor_files animated OUT FRAMES SIDE...  an .ani, frame f shown f+1 jiffies, then frame 0 again
//   make_cursor_files xor OUT                      a 4-bit 32 x 32 .cur with XOR and transparent pixels
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/xcursor/xcursor_fixtures.h"

int main(int argc, char** argv) {
  using namespace tandor::xcur;
  using tandor::TAniStep;
  const std::string kind = argc > 2 ? argv[1] : "";
  try {
    std::vector<int32_t> sides;
    for (int i = 4; i < argc; ++i) sides.push_back(std::atoi(argv[i]));
    std::vector<uint8_t> bytes;
    if (kind == "cursor" && argc > 4) {
      bytes = fixtures::MultiSizeCursor(sides, std::atoi(argv[3]));
    } else if (kind == "animated" && argc > 4) {
      const int frames = std::atoi(argv[3]);
      std::vector<TAniStep> steps;
      for (int f = 0; f < frames; ++f)
        steps.push_back(TAniStep{static_cast<uint32_t>(f), static_cast<uint32_t>(f + 1)});
      steps.push_back(TAniStep{0, 6});
      bytes = fixtures::AnimatedCursor(frames, steps, sides);
    } else if (kind == "xor" && argc == 3) {
      tandor::fixtures::EntrySpec spec;
      spec.HotSpotX = 7;
      spec.HotSpotY = 21;
      spec.Masked = [](int X, int Y) { return (X + Y) % 3 == 0; };
      bytes = tandor::fixtures::BuildCursorFile({spec});
    } else {
      std::fprintf(stderr, "usage: make_cursor_files cursor|animated OUT N SIDE... | xor OUT\n");
      return 2;
    }
    tandor::fixtures::WriteFileBytes(argv[2], bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_cursor_files: %s\n", e.what());
    return 1;
  }
  return 0;
}
