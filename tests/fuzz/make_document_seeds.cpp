// Writes the seed corpus of the document fuzzer into a directory:
// make_document_seeds DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/cursor_fixtures.h"

using namespace tandor::fixtures;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_document_seeds DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    std::filesystem::create_directories(dir);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    seeds.emplace_back("sample", SampleCursor());
    for (uint16_t bits : {1, 2, 4, 8}) seeds.emplace_back("one-" + std::to_string(bits), BuildCursorFile(1, {bits}));
    seeds.emplace_back("mixed", BuildCursorFile(3, {1, 2, 4}));
    seeds.emplace_back("empty", ByteBuilder().FileHeader(0).Get());

    EntrySpec odd;
    odd.Width = 5;
    odd.Height = 3;
    odd.BitCount = 2;
    EntrySpec zero;
    zero.Width = 0;
    zero.Height = 0;
    zero.BitCount = 1;
    seeds.emplace_back("odd-sizes", BuildCursorFile({odd, zero}, 1));

    // Two records naming one image, images out of order with stray bytes.
    const std::vector<uint8_t> image = BuildImage(odd);
    ByteBuilder shared;
    shared.FileHeader(3)
        .DirEntry(5, 3, 1, 1, 0, 60)
        .DirEntry(5, 3, 2, 2, 0, 60)
        .DirEntry(5, 3, 3, 3, 7, 54)
        .Fill(6, 0xEE)
        .Bytes(image);
    seeds.emplace_back("shared", shared.Get());

    for (const auto& [name, bytes] : seeds) WriteFileBytes(dir + "/" + name + ".cur", bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_document_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
