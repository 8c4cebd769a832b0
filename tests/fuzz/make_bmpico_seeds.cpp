// Writes the seed corpus of the bmpico fuzzer: bitmaps and icons made by
// the converter tests' fixtures, accepted and refused.
// make_bmpico_seeds DIR
#include "image_fixtures.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Builds the whole seed list in memory, then writes each entry to the directory under its own
// name, so an exception while building leaves no partial set. Icons come from ExpectedIconOf
// applied to bitmaps already painted, which ties each .ico to the .bmp of the same name. Exit
// codes are 2 for wrong usage and 1 for an exception.
int main(int argc, char** argv) {
  using namespace bmpico;
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_bmpico_seeds DIR\n");
    return 2;
  }
  try {
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    std::vector<std::pair<std::string, TBytes>> seeds;
    TBitmapFile blank;
    seeds.emplace_back("blank.bmp", blank.Bytes);
    TBitmapFile stripes;
    stripes.Paint([](int X, int Y) { return (X + 3 * Y) % 16; });
    seeds.emplace_back("stripes.bmp", stripes.Bytes);
    TBitmapFile reference;  // the bottom row begins 2, 5: index 5 is transparent
    reference.Paint([](int X, int Y) { return (X * Y) % 7; });
    // These overrides must follow Paint and precede the copies taken below: the formula alone
    // gives 0 and 31 % 7 = 3 here.
    reference.SetPixel(0, 31, 2);
    reference.SetPixel(1, 31, 5);
    seeds.emplace_back("reference.bmp", reference.Bytes);
    TBitmapFile topDown = stripes;  // refused: height -32
    PutU32(topDown.Bytes, TBitmapFile::InfoAt + 8, static_cast<std::uint32_t>(-32));
    seeds.emplace_back("top-down.bmp", topDown.Bytes);
    seeds.emplace_back("stripes.ico", ExpectedIconOf(stripes));
    seeds.emplace_back("reference.ico", ExpectedIconOf(reference));
    TIconFile xorPixels;
    // Both diagonals are masked, but only the main one gets colour 7. They never meet, as i = 31 -
    // i has no whole solution, so 64 pixels are masked and 32 of them coloured.
    for (int i = 0; i < 32; ++i) {
      xorPixels.SetPixel(i, i, 7);
      xorPixels.SetMasked(i, i, true);
      xorPixels.SetMasked(31 - i, i, true);
    }
    seeds.emplace_back("xor.ico", xorPixels.Bytes);
    for (const auto& [name, bytes] : seeds) WriteBytes(dir / name, bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_bmpico_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
