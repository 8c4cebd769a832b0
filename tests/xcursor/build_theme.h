// A small theme in its sources for the --build tests: SVG cursors drawn by
// tests/fixtures/svg_fixtures.h and a build file in clickgen's form naming
// them, in a temporary folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/rsvg_reference.h"
#include "tests/fixtures/svg_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcurconv_run.h"

namespace tandor::xcur::testing {

inline void WriteText(const std::string& Path, const std::string& Text) {
  tandor::fixtures::WriteFileBytes(Path, std::vector<uint8_t>(Text.begin(), Text.end()));
}

// The build file: an arrow, a three-frame spinner found in SOURCES/wait/,
// a grab hand that plays no Windows role; X sizes 24 and 32, Windows 22 on
// 32 and 48 on 48.
const char* const BuildFile = R"([theme]
name = "Fixture"
comment = "Cursors drawn for the tests"

[config]
platforms = ["x11", "windows"]

[cursors.fallback_settings]
x11_sizes = [24, 32]
win_sizes = ["22:32", "48:48"]
x_hotspot = 55
y_hotspot = 17
x11_delay = 100
win_delay = 6

[cursors.left_ptr]
png = "left_ptr.png"
x11_name = "left_ptr"
x11_symlinks = ["default", "arrow", "top_left_arrow"]
win_name = "Pointer"

[cursors.wait]
png = "wait-*.png"
x11_name = "wait"
x11_symlinks = ["watch"]
win_name = "Busy"
x_hotspot = 128
y_hotspot = 128

[cursors.grab]
png = "grab.png"
x11_name = "grab"
x11_symlinks = ["openhand"]
x_hotspot = 100
y_hotspot = 90
)";

constexpr int SpinnerFrames = 3;

class BuildTest : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-build"};
  std::string Sources = Dir.File("src");
  std::string Toml = Dir.File("x.build.toml");
  std::string Out = Dir.File("out");

  void SetUp() override {
    ASSERT_EQ(::mkdir(Sources.c_str(), 0777), 0);
    ASSERT_EQ(::mkdir((Sources + "/wait").c_str(), 0777), 0);
    WriteText(Sources + "/left_ptr.svg", tandor::fixtures::ArrowSvg());
    for (int frame = 0; frame < SpinnerFrames; ++frame)
      WriteText(Sources + "/wait/wait-0" + std::to_string(frame + 1) + ".svg",
                tandor::fixtures::SpinnerSvg(frame, SpinnerFrames));
    WriteText(Sources + "/grab.svg", tandor::fixtures::ShapeSvg(2));
    WriteText(Toml, BuildFile);
  }

  // The SVG as rsvg-convert is given it: the placeholders swapped by the
  // test's own replacement.
  std::string Reference(const std::string& Svg) const {
    const std::vector<uint8_t> bytes = tandor::fixtures::ReadFileBytes(Svg);
    std::string text(bytes.begin(), bytes.end());
    text = tandor::fixtures::ReplacedText(text, tandor::fixtures::FillPlaceholder, "#FFFFFF");
    text = tandor::fixtures::ReplacedText(text, tandor::fixtures::OutlinePlaceholder, "#000000");
    const std::string path = Dir.File("reference-" + std::to_string(++FReferences) + ".svg");
    WriteText(path, text);
    return path;
  }

  TRun Build(std::vector<std::string> More = {}) const {
    std::vector<std::string> args = {"--build", Toml, "-d", Sources, "--colors", "00FF00=FFFFFF,#0000ff=#000000"};
    args.insert(args.end(), More.begin(), More.end());
    args.insert(args.end(), {"-o", Out});
    return Xcurconv(args);
  }

private:
  mutable int FReferences = 0;
};

}  // namespace tandor::xcur::testing
