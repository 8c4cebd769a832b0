// Generates the benchmark's input: a folder of 30 multi-size 32-bit cursors
// (11 sizes, 24 to 96) and 2 animated ones, and, for the two-program way, a
// folder holding the same cursors as .cur files (each animation frame as a
// .cur of its own, since ImageMagick cannot read .ani) with the xcursorgen
// configuration a person would write for each:
//   make_theme WINDOWS_DIR PEER_DIR
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/animation.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/xcursor/xcursor_fixtures.h"

namespace {

using namespace tandor::xcur;
using tandor::JiffiesToMs;
using tandor::TAniStep;

const std::vector<int32_t> Sides = {24, 28, 32, 36, 40, 48, 56, 64, 72, 80, 96};
constexpr int StillCursors = 30;
constexpr int AnimatedCursors = 2;
constexpr int FramesPerAnimation = 8;
constexpr uint32_t JiffiesPerStep = 3;

// One xcursorgen line: "nominal xhot yhot file.png [delay]"; the PNG files
// are the entries ImageMagick writes as NAME-INDEX.png.
void ConfigLine(std::ofstream& Config, size_t SideIndex, const std::string& Name, const std::string& Delay) {
  const int32_t side = Sides[SideIndex];
  Config << side << ' ' << fixtures::TestHotX(side) << ' ' << fixtures::TestHotY(side) << ' ' << Name << '-'
         << SideIndex << ".png" << Delay << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_theme WINDOWS_DIR PEER_DIR\n");
    return 2;
  }
  try {
    const std::string windows = argv[1];
    const std::string peer = argv[2];
    std::filesystem::create_directories(windows);
    std::filesystem::create_directories(peer);
    for (int c = 0; c < StillCursors; ++c) {
      const std::string name = "cursor" + std::to_string(c);
      const std::vector<uint8_t> bytes = fixtures::MultiSizeCursor(Sides, c);
      tandor::fixtures::WriteFileBytes(windows + "/" + name + ".cur", bytes);
      tandor::fixtures::WriteFileBytes(peer + "/" + name + ".cur", bytes);
      std::ofstream config(peer + "/" + name + ".cfg");
      for (size_t i = 0; i < Sides.size(); ++i) ConfigLine(config, i, name, "");
    }
    for (int a = 0; a < AnimatedCursors; ++a) {
      const std::string name = "busy" + std::to_string(a);
      std::vector<TAniStep> steps;
      for (int f = 0; f < FramesPerAnimation; ++f) steps.push_back(TAniStep{static_cast<uint32_t>(f), JiffiesPerStep});
      tandor::fixtures::WriteFileBytes(windows + "/" + name + ".ani",
                                       fixtures::AnimatedCursor(FramesPerAnimation, steps, Sides));
      // xcursorgen plays the lines of one size in file order: all frames of
      // 24 first, then of 28, and so on.
      std::ofstream config(peer + "/" + name + ".cfg");
      for (size_t i = 0; i < Sides.size(); ++i)
        for (int f = 0; f < FramesPerAnimation; ++f)
          ConfigLine(config, i, name + "f" + std::to_string(f), " " + std::to_string(JiffiesToMs(JiffiesPerStep)));
      for (int f = 0; f < FramesPerAnimation; ++f)
        tandor::fixtures::WriteFileBytes(peer + "/" + name + "f" + std::to_string(f) + ".cur",
                                         fixtures::MultiSizeCursor(Sides, f));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_theme: %s\n", e.what());
    return 1;
  }
  return 0;
}
