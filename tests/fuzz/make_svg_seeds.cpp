// Writes the seed corpus of the SVG fuzzer into a directory:
// make_svg_seeds DIR. Each seed is a side byte and an SVG: the fixtures'
// cursors, and documents with gradients, filters, references, text,
// nested viewports and units.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/svg_fixtures.h"

using namespace tandor::fixtures;

namespace {

// Pairs a short name with an SVG text, puts a changing byte in front of the text, and writes both
// as one .seed file. All texts exist before the first write, and the byte is carried from one seed
// to the next, so it depends on a seed's place in the list. This shared opening stops inside the
// svg tag, after a space: each document that uses it must add its own attributes and the closing
// bracket.
const char* const Head = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" ";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_svg_seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    std::filesystem::create_directories(dir);
    // Add new seeds at the end: one inserted earlier shifts the leading byte of every seed after
    // it. The nested document puts its XML declaration before Head because nothing may precede a
    // declaration, and its image names a file that is not written here. The broken one closes svg
    // while g and rect are still open.
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"arrow", ArrowSvg()},
        {"shape0", ShapeSvg(0)},
        {"shape1", ShapeSvg(1, 32)},
        {"spinner", SpinnerSvg(2, 8)},
        {"gradient", std::string(Head) + "viewBox=\"0 0 24 24\"><defs><linearGradient id=\"g\"><stop offset=\"0\" "
                                         "stop-color=\"#00ff00\"/><stop offset=\"1\" stop-color=\"#0000ff\" "
                                         "stop-opacity=\"0.5\"/></linearGradient></defs><circle cx=\"12\" cy=\"12\" "
                                         "r=\"10\" fill=\"url(#g)\"/></svg>"},
        {"filter", std::string(Head) + "width=\"32\" height=\"32\"><filter id=\"f\"><feGaussianBlur "
                                       "stdDeviation=\"2\"/><feOffset dx=\"1\" dy=\"1\"/></filter><rect x=\"4\" "
                                       "y=\"4\" width=\"20\" height=\"20\" fill=\"#ff0000\" filter=\"url(#f)\"/></svg>"},
        {"use", std::string(Head) + "width=\"2in\" height=\"2in\" viewBox=\"0 0 10 10\"><g id=\"a\"><rect "
                                    "width=\"2\" height=\"2\"/></g><use xlink:href=\"#a\" x=\"3\"/><use "
                                    "xlink:href=\"#a\" transform=\"rotate(45 5 5)\"/></svg>"},
        {"text", std::string(Head) + "width=\"48\" height=\"48\"><text x=\"2\" y=\"30\" font-size=\"20\" "
                                     "style=\"fill:#00FF00;stroke:#0000FF\">Ag</text></svg>"},
        {"nested", "<?xml version=\"1.0\"?>\n" + std::string(Head) +
                       "width=\"100%\" height=\"100%\" viewBox=\"0 0 64 32\"><svg x=\"8\" width=\"16\" "
                       "viewBox=\"0 0 1 1\" preserveAspectRatio=\"none\"><rect width=\"1\" height=\"1\" "
                       "fill=\"#00ff00\"/></svg><clipPath id=\"c\"><circle cx=\"40\" cy=\"16\" r=\"8\"/></clipPath>"
                       "<rect x=\"30\" width=\"20\" height=\"32\" clip-path=\"url(#c)\" fill=\"#FF0000\"/>"
                       "<image width=\"4\" height=\"4\" xlink:href=\"other.png\"/></svg>"},
        {"broken", std::string(Head) + "width=\"8\" height=\"8\"><g><rect width=\"4\"></svg>"},
    };
    uint8_t sideByte = 15;
    for (const auto& [name, text] : seeds) {
      // The byte stands alone in front, with no separator or terminator around the text, so the
      // SVG begins at offset 1.
      std::vector<uint8_t> bytes = {sideByte};
      bytes.insert(bytes.end(), text.begin(), text.end());
      WriteFileBytes(dir + "/" + name + ".seed", bytes);
      // Spreads the leading byte over small and large values: 15, then (15 + 37) ^ 0x80 = 180,
      // then 89, 254, 163. The sum is an int and may pass 255, as in 254 + 37 = 291; the cast
      // keeps the low eight bits. The ten seeds here all get different values.
      sideByte = static_cast<uint8_t>((sideByte + 37) ^ 0x80);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_svg_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
