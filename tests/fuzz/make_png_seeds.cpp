// Writes the seed corpus of the PNG fuzzers into a directory:
// make_png_seeds DIR. Every colour type and depth, interlaced or not, with
// ancillary chunks, and a stream claiming a chunk it lacks.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/png_fixtures.h"

using namespace tandor::fixtures;

// Walks a table of colour types and their depths, fills one spec per combination and interlace
// setting, and writes each stream as soon as it is built, so a failure midway leaves the earlier
// files in place. The 15 type and depth pairs, each with and without interlacing, give 30 files,
// and one more is written after the loops. Some combinations also carry transparency or ancillary
// chunks.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_png_seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    std::filesystem::create_directories(dir);
    // Lists just the depths that the PNG format allows for each colour type; palette images, for
    // example, stop at 8 bits.
    const struct {
      const char* Name;
      TPngColor Color;
      std::vector<int> Depths;
    } kinds[] = {
        {"gray", TPngColor::Gray, {1, 2, 4, 8, 16}},
        {"rgb", TPngColor::Rgb, {8, 16}},
        {"palette", TPngColor::Palette, {1, 2, 4, 8}},
        {"grayalpha", TPngColor::GrayAlpha, {8, 16}},
        {"rgba", TPngColor::Rgba, {8, 16}},
    };
    for (const auto& kind : kinds)
      for (int depth : kind.Depths)
        for (bool interlaced : {false, true}) {
          TPngSpec spec;
          // At 9 by 6 all seven interlace passes hold pixels, and rows at depths below 8 end in a
          // partly used byte: 9 samples of 1 bit take two bytes.
          spec.Width = 9;
          spec.Height = 6;
          spec.Color = kind.Color;
          spec.BitDepth = depth;
          spec.Interlaced = interlaced;
          // The remainder keeps samples below 2^depth: at depth 4, X = 1 with Y and C 0 gives 7919
          // % 16 = 15. For palette images this keeps each index inside the palette.
          spec.Sample = [depth](int X, int Y, int C) {
            return static_cast<uint32_t>(X * 7919 + Y * 104729 + C * 1299709) % (1u << depth);
          };
          if (kind.Color == TPngColor::Palette) {
            // Three bytes for each of the 2^depth entries: 6 at depth 1, 768 at depth 8.
            spec.Palette.assign(static_cast<size_t>(3 << depth), 0);
            for (size_t i = 0; i < spec.Palette.size(); ++i) spec.Palette[i] = static_cast<uint8_t>(i * 41);
            // One alpha byte per palette entry from the start: entry 0 is transparent, entry 1
            // about half, and entries past the list stay opaque.
            spec.Transparency = {0, 128};
          }
          // For gray the transparency is one two-byte sample value, high byte first, here 0x1234.
          if (kind.Color == TPngColor::Gray && depth == 16) spec.Transparency = {0x12, 0x34};
          if (kind.Color == TPngColor::Rgb && depth == 8) {
            // The value is 0x000186A0 = 100000, which is a gamma of 1.0 in the units of this
            // chunk.
            spec.BeforeImage.push_back(PngChunk("gAMA", {0x00, 0x01, 0x86, 0xA0}));
            spec.BeforeImage.push_back(PngChunk("tEXt", {'T', 'i', 't', 'l', 'e', 0, 'x'}));
          }
          const std::string name =
              std::string(kind.Name) + std::to_string(depth) + (interlaced ? "-interlaced" : "") + ".png";
          WriteFileBytes(dir + "/" + name, BuildPngOf(spec));
        }
    WriteFileBytes(dir + "/claims-text.png", PngClaimingMissingText(0x74000025, 144));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_png_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
