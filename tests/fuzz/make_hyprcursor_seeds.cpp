// Writes the seed corpus of the hyprcursor fuzzer: make_hyprcursor_seeds
// DIR. Shapes of PNG images (still, animated, TOML meta), one of SVG
// images, and metas and manifests in both syntaxes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/formats/hyprcursor_format.h"
#include "document/formats/png_codec.h"

using namespace tandor;

namespace {

// Builds small cursors in memory, turns them into shapes, metas and manifests with the format's
// own writers, and stores each result as one file. Shapes go out as the bytes WriteHyprShape
// returns, while metas and manifests are strings that pass through Text first. The target
// directory has to exist before the first seed is written, which main sees to.
void WriteSeed(const std::string& Folder, const std::string& Name, const std::vector<uint8_t>& Bytes) {
  std::ofstream out(Folder + "/" + Name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + Folder + "/" + Name);
}

// Copies the characters byte for byte with no terminator, so a text can go through the same writer
// as the binary shapes.
std::vector<uint8_t> Text(const std::string& Text) { return std::vector<uint8_t>(Text.begin(), Text.end()); }

// Gives every frame the same two sizes, 4 and 6, and one step per frame in order. Frames differ
// only by f added to the first channel, enough to make their pictures unequal.
TCursor SmallCursor(size_t Frames) {
  TCursor cursor;
  for (size_t f = 0; f < Frames; ++f) {
    TCursorFrame frame;
    for (const int32_t side : {4, 6}) {
      // Every third pixel has zero alpha yet keeps its colour values. The first channel wraps at
      // 256: pixel 35 of side 6 in frame 1 gives 35 * 9 + 1 = 316, stored as 60.
      TPicture picture(side, side);
      for (size_t i = 0; i < picture.Pixels.size(); ++i)
        picture.Pixels[i] = TRgba{static_cast<uint8_t>(i * 9 + f), 40, 200, static_cast<uint8_t>(i % 3 ? 255 : 0)};
      // Integer division keeps the last two values inside the picture: 1 and 2 for side 4, 2 and 3
      // for side 6.
      frame.Images.push_back(TSizedImage{side, picture, side / 3, side / 2});
    }
    cursor.Frames.push_back(frame);
    // A single frame has nothing to advance to, so its delay is 0; with more frames each step gets
    // 50.
    cursor.Steps.push_back(TCursorStep{f, Frames > 1 ? 50u : 0u});
  }
  return cursor;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_hyprcursor_seeds DIR\n");
    return 2;
  }
  try {
    const std::string dir = argv[1];
    std::filesystem::create_directories(dir);
    TNotes notes;
    WriteSeed(dir, "still.hlc", WriteHyprShape(HyprShapeOfCursor(SmallCursor(1), "left_ptr", {"default"}, notes)));
    WriteSeed(dir, "animated.hlc", WriteHyprShape(HyprShapeOfCursor(SmallCursor(2), "wait", {"watch"}, notes)));
    THyprShape toml = HyprShapeOfCursor(SmallCursor(1), "hand", {"pointer", "hand2"}, notes);
    // Set before WriteHyprShape runs, since the syntax is read from the shape being written.
    toml.MetaSyntax = THyprSyntax::Toml;
    WriteSeed(dir, "toml.hlc", WriteHyprShape(toml));
    const std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='4' height='4' fill='#0f0'/></svg>";
    WriteSeed(dir, "svg.hlc", WriteHyprShape(HyprShapeOfSvgFrames({svg, svg}, 1, 1, 8, 40, "spin", {})));
    // One meta feeds both files below, so they carry the same content in two syntaxes, apart from
    // the comment line added to the first.
    const THyprMeta meta = HyprShapeOfCursor(SmallCursor(2), "wait", {"watch"}, notes).Meta;
    WriteSeed(dir, "meta.hl", Text(WriteHyprMeta(meta, THyprSyntax::Hyprlang) + "# comment ## kept\n"));
    WriteSeed(dir, "meta.toml", Text(WriteHyprMeta(meta, THyprSyntax::Toml)));
    const THyprManifest manifest{"Blue", "Blue cursors", "1", "Me", "hyprcursors"};
    WriteSeed(dir, "manifest.hl", Text(WriteHyprManifest(manifest, THyprSyntax::Hyprlang)));
    WriteSeed(dir, "manifest.toml", Text(WriteHyprManifest(manifest, THyprSyntax::Toml)));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_hyprcursor_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
