/*
 * Turns a build file into themes on disk, one write for X and hyprcursor and another for Windows.
 * RunBuild reads the file into a theme, has SizeRecipe settle the sizes of each cursor that
 * carries a recipe, and asks PlatformTargets for targets only when the run names none. The sizes
 * are settled in the shared theme first, so both platform copies made from it carry the same ones.
 * A refusal while reading the build file or its colours ends the run before anything is written.
 */
#include "xcursor/build.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

#include "document/cursor_sizes.h"
#include "document/formats/records.h"
#include "document/reading.h"
#include "xcursor/targets.h"

namespace tandor::xcur {

namespace {

// clickgen's names of the platforms in [config] platforms, and the target
// of each.
struct TPlatform {
  const char* Name;
  const char* Target;
};
const TPlatform Platforms[] = {{"x11", "x"}, {"windows", "windows"}};

}  // namespace

std::vector<const TTarget*> PlatformTargets(const std::vector<std::string>& Names, const std::string& File,
                                            IThemeReport& Report) {
  std::vector<const TTarget*> targets;
  for (const std::string& name : Names) {
    const auto platform =
        std::find_if(std::begin(Platforms), std::end(Platforms), [&](const TPlatform& P) { return name == P.Name; });
    if (platform == std::end(Platforms)) {
      Report.Note(File, "[config] platforms names \"" + name + "\", which is neither x11 nor windows; skipped");
      continue;
    }
    const TTarget* target = &TargetNamed(platform->Target);
    // Compares addresses, so a platform listed twice adds its target once as long as TargetNamed
    // gives the same object for the same name.
    if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
  }
  if (targets.empty()) targets.push_back(&TargetNamed("x"));
  return targets;
}

std::vector<TWindowsSize> SizeRecipe(TCursorRecipe& Recipe, const TBuildRun& Run) {
  if (!Run.Sizes.empty()) Recipe.XSizes = Run.Sizes;
  if (Recipe.XSizes.empty()) Recipe.XSizes = DefaultXSizes();
  // Scaling comes after the defaults are filled in, so the run's scales apply to them too.
  Recipe.XSizes = ScaledSizes(Recipe.XSizes, Run.Scales);
  if (Recipe.WindowsSizes.empty()) Recipe.WindowsSizes = DefaultWindowsSizes();
  std::vector<TWindowsSize> windows = ScaledWindowsSizes(Recipe.WindowsSizes, Run.Scales);
  std::vector<TWindowsSize> dropped;
  // Art equal to its canvas is kept; art 32 on canvas 24 is dropped.
  const auto tooLarge = [](const TWindowsSize& Size) { return Size.Canvas > MaxEntrySide || Size.Art > Size.Canvas; };
  // Copied out before remove_if, which leaves the tail it cuts off with unspecified values.
  std::copy_if(windows.begin(), windows.end(), std::back_inserter(dropped), tooLarge);
  windows.erase(std::remove_if(windows.begin(), windows.end(), tooLarge), windows.end());
  // May be left empty when every size was dropped; the defaults are not put back.
  Recipe.WindowsSizes = std::move(windows);
  return dropped;
}

bool RunBuild(const TBuildRun& Run, TReport& Report) {
  TBuildFile build;
  try {
    TBuildOptions read = Run.Read;
    if (!Run.ColorsFrom.empty()) {
      // FILE:KEY, the key after the last ':' (a path may hold one).
      const size_t colon = Run.ColorsFrom.rfind(':');
      // "a:b.json:key" splits into the path "a:b.json" and the key "key".
      const std::vector<TColorSwap> colors =
          ReadRenderJsonColors(Run.ColorsFrom.substr(0, colon), Run.ColorsFrom.substr(colon + 1));
      read.Colors.insert(read.Colors.end(), colors.begin(), colors.end());
    }
    build = ReadBuildFile(Run.BuildFile, read, Report);
    // The name becomes a folder under OutputFolder, so it is checked before any path is built from
    // it.
    const std::string problem = ThemeNameProblem(build.Theme.Name);
    if (!problem.empty())
      throw EInputRefused("gives the theme the name \"" + build.Theme.Name + "\", which " + problem +
                          " (name it with -n)");
  } catch (const EInputRefused& e) {
    Report.Refused(Run.BuildFile, e.what());
    return false;
  }
  TTheme& theme = build.Theme;
  if (theme.Folder.empty()) theme.Folder = Run.BuildFile;
  // A set, so a size that many cursors drop is noted once.
  std::set<std::pair<int32_t, int32_t>> dropped;
  for (TThemeCursor& cursor : theme.Cursors)
    if (cursor.Recipe)
      for (const TWindowsSize& size : SizeRecipe(*cursor.Recipe, Run)) dropped.insert({size.Art, size.Canvas});
  for (const auto& [art, canvas] : dropped)
    Report.Note(Run.BuildFile, "the Windows size " + std::to_string(art) + ":" + std::to_string(canvas) +
                                   " is left out: a Windows cursor holds images up to " + std::to_string(MaxEntrySide) +
                                   " pixels, art no larger than its canvas");
  const std::vector<const TTarget*> targets =
      Run.Targets.empty() ? PlatformTargets(build.Platforms, Run.BuildFile, Report) : Run.Targets;
  const std::string dest = Run.OutputFolder + "/" + theme.Name;
  // Each platform's targets write the cursors built for it: a cursor's own
  // `platforms` (clickgen's x11 for X and hyprcursor, windows for Windows).
  bool written = true;
  for (const char* platform : {"x11", "windows"}) {
    std::vector<const TTarget*> own;
    for (const TTarget* target : targets)
      if ((FamilyOf(*target) == TCursorFamily::Windows) == (std::string(platform) == "windows")) own.push_back(target);
    if (own.empty()) continue;
    TTheme built = theme;
    built.Cursors.clear();
    for (size_t i = 0; i < theme.Cursors.size(); ++i) {
      // CursorPlatforms runs parallel to theme.Cursors by index, so cursors are filtered into the
      // copy and never removed from theme itself. An empty list means every platform.
      const std::vector<std::string>& only = build.CursorPlatforms[i];
      if (only.empty() || std::find(only.begin(), only.end(), platform) != only.end())
        built.Cursors.push_back(theme.Cursors[i]);
    }
    // The call stands left of &&, so a failed X write does not keep the Windows theme from being
    // written.
    written = WriteThemeTo(built, "", ThemeDestinations(own, dest, dest + WindowsFolderSuffix), Run.Theme, Report) &&
              written;
  }
  return written;
}

}  // namespace tandor::xcur
