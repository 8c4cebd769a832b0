// Writes the seed corpus of the thumbnail fuzzer: make_thumbnail_seeds DIR.
// Each seed is SIZE (two bytes, little-endian) then a cursor file: Windows
// cursors of several entries, wide and tall ones, animated cursors and
// Xcursor files, at sizes below, at and above their pictures.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/convert.h"

using namespace tandor;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_thumbnail_seeds DIR\n");
    return 2;
  }
  try {
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    const auto entry = [](uint8_t Width, uint8_t Height, uint16_t BitCount) {
      fixtures::EntrySpec spec;
      spec.Width = Width;
      spec.Height = Height;
      spec.BitCount = BitCount;
      return spec;
    };
    TNotes notes;
    const std::vector<std::pair<std::string, std::vector<uint8_t>>> files = {
        {"multi", fixtures::BuildCursorFile({entry(8, 8, 4), entry(16, 16, 32), entry(12, 12, 1)})},
        {"wide", fixtures::BuildCursorFile({entry(24, 5, 32)})},
        {"tall", fixtures::BuildCursorFile({entry(3, 20, 8)})},
        {"ani", xcur::fixtures::AnimatedCursor(3, {{2, 3}, {0, 6}}, {6, 10})},
        {"xcursor", xcur::ConvertBytes(xcur::fixtures::MultiSizeCursor({4, 9, 14}, 1), {}, notes).Bytes},
    };
    for (const auto& [name, bytes] : files)
      for (const int size : {1, 5, 10, 16, 300}) {
        std::vector<uint8_t> seed{static_cast<uint8_t>(size - 1), static_cast<uint8_t>((size - 1) >> 8)};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        fixtures::WriteFileBytes(dir + "/" + name + "-" + std::to_string(size), seed);
      }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_thumbnail_seeds: %s\n", e.what());
    return 1;
  }
}
