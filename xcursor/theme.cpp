#include "xcursor/theme.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "base/ordered_work.h"
#include "document/formats/hypr_theme.h"
#include "document/formats/hyprcursor_format.h"
#include "document/formats/windows_theme.h"
#include "document/formats/x_theme.h"
#include "document/theme.h"
#include "xcursor/convert.h"
#include "xcursor/input.h"
#include "xcursor/output.h"
#include "xcursor/svg_input.h"
#include "xcursor/targets.h"

namespace tandor::xcur {

namespace {

// The kinds of theme folder, in the order they are told apart: an Xcursor
// theme has a cursors/ folder, a hyprcursor theme a manifest; any other
// folder is one of Windows cursors. The --to table (targets.h) writes each
// kind's themes.
struct TThemeSource {
  const char* Kind;
  bool (*Recognises)(const std::string& Folder);
  TThemeReader Read;
};

bool AnyFolder(const std::string&) { return true; }

const TThemeSource ThemeSources[] = {
    {"x", IsXThemeFolder, ReadXTheme},
    {"hyprcursor", IsHyprThemeFolder, ReadHyprTheme},
    {"windows", AnyFolder, ReadWindowsTheme},
};

// The first kind Folder is but one of Asked (the targets it is written
// as): a folder holding an X and a hyprcursor theme side by side is read as
// the one --to does not write. Any folder is one of Windows cursors: that
// kind only when no other is there.
const TThemeSource& SourceOf(const std::string& Folder, const std::vector<const TTarget*>& Asked = {}) {
  const TThemeSource* own = nullptr;
  for (const TThemeSource& source : ThemeSources) {
    if (!source.Recognises(Folder)) continue;
    const bool asked = std::any_of(Asked.begin(), Asked.end(),
                                   [&](const TTarget* Target) { return std::string(Target->Name) == source.Kind; });
    if (!asked && (source.Recognises != AnyFolder || own == nullptr)) return source;
    if (own == nullptr) own = &source;
  }
  return own != nullptr ? *own : ThemeSources[std::size(ThemeSources) - 1];
}

// A cursor of the theme converted ahead by a worker: its conversion, or
// the refusal of its reading; the notes, printed when the writer asks for it.
struct TConvertedCursor {
  std::string Source;
  TNotes Notes;
  std::optional<std::string> Refusal;
  TConversion Conversion;
};

// A writer's outputs: each cursor converted by ConvertFile to the target of
// its family, refused unless of the family the theme comes from, or drawn
// from its recipe for that family (ConvertRecipe); the files
// into the batch. The cursors are converted ahead on worker threads
// (base/ordered_work.h) in the order of the theme, which is the order the
// writers ask for them in; the notes come out when the writer asks.
class TThemeOutput : public IThemeOutput {
public:
  // SourceKind: the kind of folder the theme was read from ("" for none),
  // whose files the cursors are.
  TThemeOutput(TOutputBatch& Outputs, const TThemeOptions& Options, TReport& Report, const TTheme& Theme,
               TCursorFamily Family, const std::string& SourceKind)
      : FOutputs(Outputs), FSizes(Options.Sizes), FThreads(Options.Threads), FReport(Report), FFamily(Family),
        FSourceKind(SourceKind) {
    // Cursors that are not written (no role, and no X name for X) would be
    // lost work converted ahead (the writer asking for one is served anyway).
    // A hyprcursor shape is converted with the names the writer gives it
    // (CompleteThemeNames), which its overrides list.
    if (Family == TCursorFamily::Hyprcursor) {
      const std::vector<std::vector<std::string>> names = CompleteThemeNames(Theme, nullptr);
      for (size_t i = 0; i < Theme.Cursors.size(); ++i) {
        FNamed.push_back(Theme.Cursors[i]);
        FNamed.back().Names = names[i];
      }
    }
    const std::vector<TThemeCursor>& cursors = FNamed.empty() ? Theme.Cursors : FNamed;
    for (const TThemeCursor& cursor : cursors)
      if (cursor.Role >= 0 || (Family != TCursorFamily::Windows && !cursor.Names.empty()))
        FAhead.push_back(&cursor);
  }

  TEncodedCursor Encode(const TThemeCursor& Cursor, TCursorFamily Family) override {
    const std::string& Source = Cursor.Source;
    const TTarget& target = TargetOf(Family);
    TConvertedCursor converted = Family == FFamily ? TakeAhead(Cursor) : Convert(Cursor, target);
    if (converted.Refusal) throw EInputRefused(*converted.Refusal);
    FReport.Notes(Source, converted.Notes);
    // A cursor drawn from its sources is drawn for the family asked.
    if (!Cursor.Recipe && !target.Takes(converted.Conversion.From))
      throw EInputRefused(FSourceKind.empty() ? std::string("is already ") + target.Phrase
                                              : std::string("is not ") + TargetNamed(FSourceKind).Phrase);
    return TEncodedCursor{std::move(converted.Conversion.Bytes),
                          Family == TCursorFamily::Windows ? WindowsExtension(converted.Conversion.Animated) : ""};
  }
  void CheckFolder(const std::string& Folder) override { CheckOutputLinks(Folder); }
  void MakeFolder(const std::string& Folder) override { MakeFolders(Folder); }
  void AddFile(const std::string& Path, const std::vector<uint8_t>& Bytes, const std::string& Input) override {
    FOutputs.AddFile(Path, Bytes, Input);
  }
  void AddLink(const std::string& Folder, const std::string& Name, const std::string& Target,
               const std::string& Source) override {
    FOutputs.AddLink(Folder, Name, Target, Source);
  }

private:
  static const TTarget& TargetOf(TCursorFamily Family) {
    switch (Family) {
      case TCursorFamily::X: return TargetNamed("x");
      case TCursorFamily::Windows: return TargetNamed("windows");
      case TCursorFamily::Hyprcursor: break;
    }
    return TargetNamed("hyprcursor");
  }

  // Runs on a worker: nothing but the cursor's file, or the files of its
  // recipe, and what it returns. A hyprcursor shape takes the cursor's
  // first name and its others as overrides.
  TConvertedCursor Convert(const TThemeCursor& Cursor, const TTarget& Target) const {
    TConvertedCursor converted;
    converted.Source = Cursor.Source;
    try {
      converted.Conversion = Refusing([&] {
        if (Target.StillKind != TFileKind::Hyprcursor || Cursor.Names.empty())
          return Cursor.Recipe ? ConvertRecipe(*Cursor.Recipe, Target, converted.Notes, FThreads)
                               : ConvertFile(Cursor.Source, FSizes, converted.Notes, &Target);
        const std::vector<std::string> overrides(Cursor.Names.begin() + 1, Cursor.Names.end());
        if (Cursor.Recipe) return ShapeOfRecipe(Cursor, overrides, Target, converted.Notes);
        return ConvertFileWith(Cursor.Source, FSizes, converted.Notes, Target, [&](TCursor Read, TNotes& Notes) {
          return WriteHyprShape(HyprShapeOfCursor(std::move(Read), Cursor.Names.front(), overrides, Notes));
        });
      });
    } catch (const EInputRefused& e) {
      converted.Notes.clear();  // a refused reading shows no notes
      converted.Refusal = e.what();
    }
    return converted;
  }

  // A recipe's hyprcursor shape (HyprShapeOfRecipe: its SVGs themselves).
  static TConversion ShapeOfRecipe(const TThemeCursor& Cursor, const std::vector<std::string>& Overrides,
                                   const TTarget& Target, TNotes& Notes) {
    const THyprShape shape = HyprShapeOfRecipe(*Cursor.Recipe, Cursor.Names.front(), Overrides, Notes);
    TConversion conversion;
    conversion.From = TFileKind::Svg;
    conversion.To = &Target;
    conversion.Animated = shape.Files.size() > 1 && shape.Meta.Sizes.front().DelayMs != 0;
    conversion.Bytes = WriteHyprShape(shape);
    return conversion;
  }

  // The conversion of Source from the workers, started at the first call
  // (after the writer's checks of its folder); those the writer skipped
  // are dropped on the way. Source converted here when not ahead.
  TConvertedCursor TakeAhead(const TThemeCursor& Cursor) {
    if (!FWork && !FAhead.empty()) {
      const size_t threads = std::min(FThreads, FAhead.size());
      const TTarget* target = &TargetOf(FFamily);
      FWork = std::make_unique<TOrderedWork<TConvertedCursor>>(
          FAhead.size(), [this, target](size_t Index) { return Convert(*FAhead[Index], *target); }, threads);
    }
    while (FTaken < FAhead.size()) {
      TConvertedCursor converted = FWork->Next();
      ++FTaken;
      if (converted.Source == Cursor.Source) return converted;
    }
    return Convert(Cursor, TargetOf(FFamily));
  }

  TOutputBatch& FOutputs;
  const std::vector<int32_t>& FSizes;
  const size_t FThreads;
  TReport& FReport;
  const TCursorFamily FFamily;  // the writer's
  const std::string FSourceKind;
  std::vector<TThemeCursor> FNamed;  // a hyprcursor writer's cursors, under their written names
  std::vector<const TThemeCursor*> FAhead;  // the cursors converted ahead, in order (the theme's)
  size_t FTaken = 0;
  std::unique_ptr<TOrderedWork<TConvertedCursor>> FWork;
};


}  // namespace

TCursorFamily FamilyOf(const TTarget& Target) {
  const std::string name = Target.Name;
  if (name == "x") return TCursorFamily::X;
  if (name == "windows") return TCursorFamily::Windows;
  return TCursorFamily::Hyprcursor;
}

bool IsXcursorTheme(const std::string& Source) { return IsXThemeFolder(Source); }

TTheme ReadTheme(const std::string& Source, IThemeReport& Report) {
  if (!IsFolder(Source)) throw EInputRefused("is not a folder");
  return SourceOf(Source).Read(Source, Report);
}

std::string ThemeKindOf(const std::string& Folder, const std::vector<const TTarget*>& Targets) {
  return SourceOf(Folder, Targets).Kind;
}

std::vector<TThemeDestination> ThemeDestinations(const std::vector<const TTarget*>& Targets, const std::string& Dest,
                                                 const std::string& WindowsDest) {
  std::vector<TThemeDestination> destinations;
  for (const TTarget* target : Targets)
    destinations.push_back({target, FamilyOf(*target) == TCursorFamily::Windows ? WindowsDest : Dest});
  return destinations;
}

bool WriteThemeTo(const TTheme& Theme, const std::string& SourceKind, const std::vector<TThemeDestination>& Destinations,
                  const TThemeOptions& Options, TReport& Report) {
  const int refusedBefore = Report.RefusedCount();
  bool written = true;
  std::vector<bool> done(Destinations.size());
  // One batch per folder, the folders in the order first given, so that
  // targets sharing a folder (x and hyprcursor) put it in place together.
  for (size_t first = 0; first < Destinations.size(); ++first) {
    if (done[first]) continue;
    const std::string& folder = Destinations[first].Folder;
    TOutputBatch outputs(Options.Replace);
    outputs.WriteAsOneFolder(folder);
    for (size_t i = first; i < Destinations.size(); ++i) {
      if (done[i] || Destinations[i].Folder != folder) continue;
      done[i] = true;
      const TTarget& target = *Destinations[i].Target;
      try {
        TThemeOutput output(outputs, Options, Report, Theme, FamilyOf(target), SourceKind);
        target.WriteTheme(Theme, folder, Options.Inherits, output, Report);
      } catch (const EInputRefused& e) {
        Report.Refused(Theme.Folder, e.what());
        written = false;
      }
    }
    outputs.Commit(Report);
  }
  return written && Report.RefusedCount() == refusedBefore;
}

bool ConvertTheme(const std::string& Source, const std::string& Dest, const TThemeOptions& Options, TReport& Report) {
  std::vector<const TTarget*> targets = Options.Targets;
  std::string kind;
  TTheme theme;
  try {
    if (!IsFolder(Source)) throw EInputRefused("is not a folder");
    const TThemeSource& source = SourceOf(Source, targets);
    kind = source.Kind;
    if (targets.empty()) {
      const TTarget* target = DefaultThemeTarget(source.Kind);
      if (target == nullptr) throw EInputRefused(std::string("is a theme of a kind no target writes: ") + source.Kind);
      targets.push_back(target);
    }
    for (const TTarget* target : targets)
      if (kind == target->Name) throw EInputRefused(std::string("is already a theme of --to ") + target->Name);
    theme = source.Read(Source, Report);
  } catch (const EInputRefused& e) {
    Report.Refused(Source, e.what());
    return false;
  }
  const std::string windowsDest = targets.size() > 1 ? Dest + WindowsFolderSuffix : Dest;
  return WriteThemeTo(theme, kind, ThemeDestinations(targets, Dest, windowsDest), Options, Report);
}

}  // namespace tandor::xcur
