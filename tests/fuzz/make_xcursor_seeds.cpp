// Writes the seed corpora of the .ani, Xcursor and configuration fuzzers:
// make_xcursor_seeds ANI_DIR XCURSOR_DIR CONFIG_DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "document/formats/png_codec.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/convert.h"
#include "document/formats/xcursor_format.h"

using namespace tandor::xcur;
using tandor::TAniFile;
using tandor::TXcursorComment;
using tandor::TXcursorImage;
using tandor::WriteXcursor;
using tandor::XcursorCommentCopyright;
using tandor::XcursorCommentLicense;
using tandor::XcursorCommentOther;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_xcursor_seeds ANI_DIR XCURSOR_DIR CONFIG_DIR\n");
    return 2;
  }
  try {
    const std::string aniDir = argv[1];
    const std::string xDir = argv[2];
    std::filesystem::create_directories(aniDir);
    std::filesystem::create_directories(xDir);
    const std::string configDir = argv[3];
    std::filesystem::create_directories(configDir);
    // Small pictures keep the inputs short enough for the fuzzer's length limit.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> anis = {
        {"two-steps", fixtures::AnimatedCursor(2, {{0, 1}, {1, 2}}, {4})},
        {"sequence", fixtures::AnimatedCursor(3, {{2, 3}, {0, 6}, {2, 1}, {1, 10}}, {3, 5})},
        {"one-frame", fixtures::AnimatedCursor(1, {{0, 60}}, {8})},
    };
    TAniFile indexed;
    indexed.Frames = {tandor::fixtures::BuildCursorFile(1, {1}), tandor::fixtures::BuildCursorFile(1, {4})};
    indexed.Steps = {{0, 5}, {1, 5}};
    indexed.Title = "seed";
    indexed.Artist = "caf\xc3\xa9 \x01";
    anis.emplace_back("indexed", WriteAni(indexed));
    // Frames of different sizes: each size plays the frames that hold it.
    TAniFile mixed;
    mixed.Frames = {fixtures::MultiSizeCursor({4}, 0), fixtures::MultiSizeCursor({6}, 1),
                    fixtures::MultiSizeCursor({4, 6}, 2)};
    mixed.Steps = {{0, 1}, {1, 2}, {2, 3}};
    anis.emplace_back("mixed-sizes", WriteAni(mixed));
    // One size drawn a pixel smaller in one frame: still one nominal size.
    TAniFile near;
    near.Frames = {fixtures::MultiSizeCursor({4, 8}, 0), fixtures::MultiSizeCursor({4, 7}, 1)};
    near.Steps = {{0, 2}, {1, 2}};
    anis.emplace_back("near-sizes", WriteAni(near));
    for (const auto& [name, bytes] : anis) tandor::fixtures::WriteFileBytes(aniDir + "/" + name + ".ani", bytes);

    // The same cursors as Xcursor files, those within the fuzzers' length limit.
    constexpr size_t MaxSeedLength = 8192;
    for (const auto& [name, bytes] : anis) {
      TNotes notes;
      const std::vector<uint8_t> xcursor = ConvertBytes(bytes, {}, notes).Bytes;
      if (xcursor.size() <= MaxSeedLength) tandor::fixtures::WriteFileBytes(xDir + "/" + name, xcursor);
    }
    TNotes notes;
    tandor::fixtures::WriteFileBytes(xDir + "/still",
                                     ConvertBytes(fixtures::MultiSizeCursor({2, 6}, 1), {}, notes).Bytes);
    // Comments of every kind, then the same file with the first comment's
    // length field claiming far more than the file holds.
    TXcursorImage image;
    image.Nominal = image.Width = image.Height = 2;
    image.Pixels.assign(4, 0xff102030u);
    std::vector<uint8_t> commented = WriteXcursor({image}, {{XcursorCommentCopyright, "(c) seed"},
                                                            {XcursorCommentLicense, "free"},
                                                            {XcursorCommentOther, "Title: seed"},
                                                            {XcursorCommentOther, "Artist: seed"}});
    tandor::fixtures::WriteFileBytes(xDir + "/comments", commented);
    constexpr size_t HeaderSize = 16;
    constexpr size_t TocEntrySize = 12;
    constexpr size_t CommentLengthAt = 16;  // within the comment chunk
    const size_t entries = commented[12];   // fewer than 256 here
    const size_t lengthAt = HeaderSize + TocEntrySize * entries + CommentLengthAt;
    for (size_t i = 0; i < 4; ++i) commented[lengthAt + i] = 0xff;
    tandor::fixtures::WriteFileBytes(xDir + "/comment-too-long", commented);
    // Configurations: the text, a NUL, then the PNG every line names.
    const std::vector<uint8_t> png = tandor::EncodePng(fixtures::TestPicture(4, 1));
    const std::vector<std::pair<std::string, std::string>> configs = {
        {"still", "4 1 2 a.png\n"},
        {"animated", "# two sizes\n\n4 0 0 a.png 100\r\n8\t4\t4\tb.png\t50\n4 3 3 c.png 0\n"},
    };
    for (const auto& [name, text] : configs) {
      std::vector<uint8_t> seed(text.begin(), text.end());
      seed.push_back(0);
      seed.insert(seed.end(), png.begin(), png.end());
      tandor::fixtures::WriteFileBytes(configDir + "/" + name, seed);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_xcursor_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
