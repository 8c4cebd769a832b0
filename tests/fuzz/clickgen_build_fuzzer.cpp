// libFuzzer target for clickgen's build files and the colour readers: the
// input is read as a build file (its frames looked up in a sources folder
// of the fixture theme, written once), as cbmp's render.json, and as a
// --colors list. Every cursor read has names that are single file names,
// frames inside the sources folder, and sizes, hotspot and delays in
// range; every colour is "#RRGGBB"; no message holds a control character.
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "document/cursor_names.h"
#include "document/formats/clickgen_build.h"
#include "document/reading.h"
#include "tests/fixtures/build_fixtures.h"

using namespace tandor;

namespace {

// Aborting makes libFuzzer stop and keep the input that broke the rule, so a failed check cannot
// be mistaken for a refused input, which is caught as EInputRefused.
void Check(bool Condition, const char* What) {
  if (Condition) return;
  std::fprintf(stderr, "clickgen build fuzzer: %s\n", What);
  std::abort();
}

// Line breaks and tabs count as control characters too. The cast matters where char is signed: the
// bytes of a UTF-8 letter, 0x80 and up, would otherwise be negative and fail the comparison with
// 0x20.
bool Printable(const std::string& Text) {
  for (const char c : Text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

// The fixture theme's folder, written at the first input and removed at
// exit; its name outlives every static object, which exit destroys first.
char ThemeFolderName[] = "/tmp/clickgen-fuzz-XXXXXX";

// The static's initializer runs once, so later inputs reuse the same theme. mkdtemp replaces the
// X's inside ThemeFolderName itself, and the clean-up and the returned string both rely on that
// changed array.
const std::string& ThemeFolder() {
  static const std::string folder = [] {
    Check(::mkdtemp(ThemeFolderName) != nullptr, "cannot make the sources folder");
    // atexit takes a plain function pointer, so the lambda captures nothing and reads the global
    // array. The error_code overload keeps a failed removal from throwing during exit.
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(ThemeFolderName, ignored);
    });
    fixtures::TSvgThemeSpec spec;
    spec.StillCursors = 16;
    fixtures::WriteSvgTheme(ThemeFolderName, spec);
    return std::string(ThemeFolderName);
  }();
  return folder;
}

// Covers the messages reported along the way; the text of a thrown refusal is checked where it is
// caught.
class TCheckedReport : public IThemeReport {
public:
  void Note(const std::string& File, const std::string& Text) override {
    Check(Printable(File + Text), "a note holds a control character");
  }
  void Refused(const std::string& File, const std::string& Reason) override {
    Check(Printable(File + Reason), "a refusal holds a control character");
  }
  void Progress(const std::string&) override {}
};

// Lower-case digits fail, so a reader has to return its colours in upper case: "#00FF00" passes,
// "#00ff00" does not. The length is tested first, which makes Text[0] valid.
bool IsColor(const std::string& Text) {
  return Text.size() == 7 && Text[0] == '#' && Text.find_first_not_of("0123456789ABCDEF", 1) == std::string::npos;
}

void CheckSwaps(const std::vector<TColorSwap>& Swaps) {
  for (const TColorSwap& swap : Swaps) Check(IsColor(swap.Match) && IsColor(swap.Replace), "a colour is not #RRGGBB");
}

void CheckBuild(const TBuildFile& Build, const std::string& Sources) {
  const std::vector<TThemeCursor>& cursors = Build.Theme.Cursors;
  // The two lists are parallel: the platforms at index i belong to cursor i.
  Check(Build.CursorPlatforms.size() == cursors.size(), "the platforms do not match the cursors");
  std::set<std::string> primaries;
  std::set<int> roles;
  for (const TThemeCursor& cursor : cursors) {
    // Role -1 stands for no role. Such a cursor needs a name of its own, while one with a role may
    // have an empty name list.
    Check(cursor.Role >= -1 && cursor.Role < static_cast<int>(Roles().size()), "a role out of range");
    Check(cursor.Role >= 0 || !cursor.Names.empty(), "a cursor of no role has no name");
    if (cursor.Role >= 0) Check(roles.insert(cursor.Role).second, "two cursors play one role");
    std::set<std::string> names;
    for (const std::string& name : cursor.Names) {
      Check(ThemeNameProblem(name).empty(), "a name is not one file name");
      Check(names.insert(name).second, "a cursor has a name twice");
    }
    // Only first names are compared between cursors; a later name that recurs in another cursor is
    // not noticed here.
    if (!cursor.Names.empty()) Check(primaries.insert(cursor.Names.front()).second, "two cursors share a name");
    Check(cursor.Recipe.has_value(), "a cursor has no recipe");
    const TCursorRecipe& recipe = *cursor.Recipe;
    Check(!recipe.Frames.empty() && recipe.Frames.size() <= MaxBuildFrames, "frames missing or too many");
    Check(cursor.Source == recipe.Frames.front(), "the source is not the first frame");
    for (const std::string& frame : recipe.Frames) {
      Check(frame.compare(0, Sources.size() + 1, Sources + "/") == 0, "a frame lies outside the sources");
      // With a slash at both ends, one search finds a bad component at the start, middle or end:
      // "../a.svg" becomes "/../a.svg/" and fails, while "..a.svg" becomes "/..a.svg/" and passes.
      // An empty rest becomes "//" and fails as well.
      const std::string inside = "/" + frame.substr(Sources.size() + 1) + "/";
      Check(inside.find("/../") == std::string::npos && inside.find("/./") == std::string::npos &&
                inside.find("//") == std::string::npos,
            "a frame's path leaves the sources");
    }
    Check(std::isfinite(recipe.HotX) && std::isfinite(recipe.HotY) && recipe.HotX >= 0 && recipe.HotY >= 0 &&
              recipe.HotX <= 0x7fff && recipe.HotY <= 0x7fff,
          "a hotspot out of range");
    Check(recipe.XSizes.size() <= MaxBuildSizes && recipe.WindowsSizes.size() <= MaxBuildSizes, "too many sizes");
    for (const int32_t size : recipe.XSizes) Check(size >= 1 && size <= MaxBuildXSize, "an X size out of range");
    for (const TWindowsSize& size : recipe.WindowsSizes)
      Check(size.Art >= 1 && size.Art <= size.Canvas && size.Canvas <= MaxBuildWindowsSize,
            "a Windows size out of range");
    Check(recipe.XDelayMs <= MaxBuildDelay && recipe.WindowsDelayJiffies <= MaxBuildDelay, "a delay out of range");
    // A still cursor may have zero delays. With two or more frames both units must be positive, so
    // 10 ms stored as 0 jiffies would fail.
    if (recipe.Frames.size() > 1) Check(recipe.XDelayMs > 0 && recipe.WindowsDelayJiffies > 0, "a frame of no time");
    CheckSwaps(recipe.Colors);
  }
}

}  // namespace

// The three readers get the same bytes independently, and a refusal by one does not keep the next
// from running. An exception of another type is not caught and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  const std::string sources = ThemeFolder() + "/" + fixtures::SvgSourcesFolder;
  TCheckedReport report;
  TBuildOptions options;
  options.SourcesFolder = sources;
  options.Colors = {{"#00FF00", "#FFFFFF"}};
  try {
    CheckBuild(ParseBuildFile(text, ThemeFolder() + "/" + fixtures::XBuildFileName, options, report), sources);
  } catch (const EInputRefused& e) {
    Check(Printable(e.what()), "a refusal of the file holds a control character");
  }
  for (const char* key : {"Sample-Light", "V"}) {
    try {
      CheckSwaps(RenderJsonColors(text, key));
    } catch (const EInputRefused& e) {
      Check(Printable(e.what()), "a refusal of render.json holds a control character");
    }
  }
  try {
    const std::vector<TColorSwap> swaps = ParseColorSwaps(text);
    // An empty list has to be refused, not returned; the render.json colours above are not held to
    // this.
    Check(!swaps.empty(), "a colour list of no pair");
    CheckSwaps(swaps);
  } catch (const EInputRefused& e) {
    Check(Printable(e.what()), "a refusal of a colour list holds a control character");
  }
  return 0;
}
