// Writes the seed corpus of the clickgen build file fuzzer:
// make_build_seeds DIR. The fixture theme's build files at two sizes, its
// render.json, colour lists, and snippets of the shapes the reader refuses.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/fixtures/build_fixtures.h"

using namespace tandor;

// Collects named texts in one list and writes each as a file of that name. Two theme specs, one
// left at its defaults and one enlarged, go through the same fixture functions, so the generated
// build files differ only by what the spec changes; the remaining seeds are mostly literals.
// Everything is built before the first file is opened.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_build_seeds DIR\n");
    return 2;
  }
  try {
    // Succeeds when the directory already exists, so a second run simply overwrites the files; a
    // real failure throws and ends in exit code 1.
    std::filesystem::create_directories(argv[1]);
    fixtures::TSvgThemeSpec small;
    fixtures::TSvgThemeSpec large;
    large.StillCursors = 20;
    large.SpinnerFrames = 12;
    large.FramesInSubfolder = true;
    // The first string becomes the file name unchanged: it must be unique, or the later seed
    // replaces the earlier one, and must name no subfolder, since only the top directory is
    // created.
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"x.build.toml", fixtures::XBuildToml(small)},
        {"win.build.toml", fixtures::WindowsBuildToml(small)},
        {"x-large.build.toml", fixtures::XBuildToml(large)},
        {"win-large.build.toml", fixtures::WindowsBuildToml(large)},
        {"render.json", fixtures::RenderJson()},
        {"colors", "00FF00=FFFFFF,#0000FF=#000000"},
        {"hostile.build.toml",
         "[cursors.a]\npng = \"../left_ptr.png\"\nx11_name = \"../a\"\nx11_symlinks = [\"/etc/passwd\", \"..\"]\n"
         "[cursors.b]\npng = \"wait-*.png\"\nx11_name = \"b\"\nx11_delay = 0\nwin_sizes = [\"48:32\", 300]\n"},
        {"mixed.build.toml",
         "[cursors.fallback_settings]\nx11_sizes = 24\nwin_sizes = \"22:32\"\nx_hotspot = 1.5\n"
         "[cursors.c]\npng = \"xterm.svg\"\nwin_name = \"Text\"\nplatforms = [\"windows\"]\n"
         "[cursors.d]\npng = \"sub/hand2.png\"\nx11_name = \"hand2\"\n"},
    };
    for (const auto& [name, text] : seeds) {
      const std::string path = std::string(argv[1]) + "/" + name;
      std::ofstream out(path, std::ios::binary);
      out << text;
      // The texts are short enough to sit in the stream's buffer, so the flush comes before the
      // test; a write error found only by the destructor would go unreported.
      if (!out.flush()) throw std::runtime_error("cannot write " + path);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_build_seeds: %s\n", e.what());
    return 1;
  }
  return 0;
}
