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
    EntrySpec tiny;
    tiny.Width = 1;
    tiny.Height = 1;
    tiny.BitCount = 1;
    seeds.emplace_back("odd-sizes", BuildCursorFile({odd, tiny}, 1));

    // Two records naming one image, images out of order with stray bytes.
    const std::vector<uint8_t> image = BuildImage(odd);
    ByteBuilder shared;
    shared.FileHeader(3)
        .DirEntry(5, 3, 1, 1, static_cast<uint32_t>(image.size()), 60)
        .DirEntry(5, 3, 2, 2, static_cast<uint32_t>(image.size()), 60)
        .DirEntry(5, 3, 3, 3, 7, 54)
        .Fill(6, 0xEE)
        .Bytes(image);
    seeds.emplace_back("shared", shared.Get());

    // Every other entry kind, small enough for the fuzzer's input limit:
    // direct colour at 16 (5-5-5 and bit fields), 24 and 32 bits, with and
    // without alpha, PNG streams, and several sizes in one file.
    const auto direct = [](uint8_t Side, uint16_t Bits) {
      EntrySpec s;
      s.Width = s.Height = Side;
      s.BitCount = Bits;
      s.Masked = [](int X, int Y) { return (X + Y) % 5 == 0; };
      return s;
    };
    EntrySpec fields = direct(8, 16);
    fields.Compression = 3;
    fields.BitFields = {0xF800, 0x07E0, 0x001F};
    EntrySpec zeroAlpha = direct(8, 32);
    zeroAlpha.Value = [](int X, int Y) { return DirectPattern(X, Y, 32, true); };
    EntrySpec png;
    png.Width = png.Height = 12;
    png.Png = BuildPng(
        12, 12, [](int X, int Y) { return static_cast<uint32_t>(X * 20) | static_cast<uint32_t>(Y * 20) << 24; });
    seeds.emplace_back("direct", BuildCursorFile({direct(8, 16), fields, direct(7, 24), direct(8, 32), zeroAlpha}));
    seeds.emplace_back("png", BuildCursorFile({png}));
    seeds.emplace_back("multi-size",
                       BuildCursorFile({direct(8, 32), direct(16, 32), direct(24, 32), png, direct(16, 4)}));

    // Bytes past an image that its record's BytesInRes covers (kept), a
    // BytesInRes running past the end of the file or into the next image
    // (a wrong hint), and record sides that disagree with the image.
    EntrySpec trailing32 = direct(8, 32);
    trailing32.Trailing = std::vector<uint8_t>(32, 0xA5);
    EntrySpec trailing4 = direct(8, 4);
    trailing4.Trailing = {1, 2, 3};
    EntrySpec trailingPng = png;
    trailingPng.Trailing = std::vector<uint8_t>(12, 0x5A);
    seeds.emplace_back("trailing", BuildCursorFile({trailing32, trailing4, trailingPng}));
    EntrySpec pastTheEnd = direct(8, 8);
    pastTheEnd.BytesInRes = static_cast<uint32_t>(BuildImage(pastTheEnd).size() + 100);
    seeds.emplace_back("past-the-end", BuildCursorFile({direct(8, 32), pastTheEnd}));
    EntrySpec intoNext = direct(8, 32);
    intoNext.BytesInRes = static_cast<uint32_t>(BuildImage(intoNext).size() + 40);
    EntrySpec pngIntoNext = png;
    pngIntoNext.BytesInRes = static_cast<uint32_t>(png.Png.size() + 40);
    seeds.emplace_back("into-next", BuildCursorFile({intoNext, pngIntoNext, direct(8, 1)}));
    std::vector<uint8_t> sides = BuildCursorFile({direct(8, 32), direct(8, 4), png});
    for (size_t record = 0; record < 3; ++record) {
      sides[6 + 16 * record] = record == 0 ? 0 : record == 1 ? 16 : 255;
      sides[6 + 16 * record + 1] = record == 0 ? 255 : record == 1 ? 0 : 16;
    }
    seeds.emplace_back("record-sides", sides);

    for (const auto& [name, bytes] : seeds) WriteFileBytes(dir + "/" + name + ".cur", bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_document_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
