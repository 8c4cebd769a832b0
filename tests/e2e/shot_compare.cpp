// Compares a screenshot with the headless rendering of the client area:
//   shot_compare SCREEN.ppm CLIENT.ppm WIDGETS.rects LEFT TOP
// The client area lies at (LEFT, TOP) on the screen. Rectangles listed in
// WIDGETS.rects ("left top right bottom" a line, client coordinates,
// right and bottom exclusive) are drawn by the window system's widgets and
// are skipped; every other pixel must be equal. Exit status 0 when equal, 1
// with a report on stderr otherwise, 2 on bad use.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/ppm_image.h"

namespace {

struct TArea {
  int Left, Top, Right, Bottom;
  bool Contains(int X, int Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
};

std::vector<TArea> ReadAreas(const std::string& Path) {
  std::ifstream in(Path);
  if (!in) throw std::runtime_error("cannot read " + Path);
  std::vector<TArea> areas;
  TArea a{};
  while (in >> a.Left >> a.Top >> a.Right >> a.Bottom) areas.push_back(a);
  return areas;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: shot_compare SCREEN.ppm CLIENT.ppm WIDGETS.rects LEFT TOP\n");
    return 2;
  }
  try {
    using tandor::e2e::ReadPpm;
    const auto screen = ReadPpm(argv[1]);
    const auto client = ReadPpm(argv[2]);
    const auto widgets = ReadAreas(argv[3]);
    const int left = std::atoi(argv[4]);
    const int top = std::atoi(argv[5]);
    if (left < 0 || top < 0 || left + client.Width > screen.Width || top + client.Height > screen.Height) {
      std::fprintf(stderr, "shot_compare: the client area does not lie on the screen\n");
      return 1;
    }
    long mismatches = 0;
    for (int y = 0; y < client.Height; ++y) {
      for (int x = 0; x < client.Width; ++x) {
        bool skipped = false;
        for (const TArea& a : widgets) skipped = skipped || a.Contains(x, y);
        if (skipped) continue;
        const uint32_t want = client.Pixel(x, y);
        const uint32_t seen = screen.Pixel(left + x, top + y);
        if (want == seen) continue;
        if (++mismatches <= 10)
          std::fprintf(stderr, "shot_compare: client %d,%d is %06x on the screen, %06x headless\n", x, y, seen, want);
      }
    }
    if (mismatches == 0) return 0;
    std::fprintf(stderr, "shot_compare: %ld pixels differ\n", mismatches);
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shot_compare: %s\n", e.what());
    return 2;
  }
}
