#include "xcursor/theme.h"

#include <iterator>
#include <utility>

#include "document/formats/windows_theme.h"
#include "document/formats/x_theme.h"
#include "document/theme.h"
#include "xcursor/convert.h"
#include "xcursor/output.h"
#include "xcursor/targets.h"

namespace tandor::xcur {

namespace {

// The kinds of theme folder, in the order they are told apart: an Xcursor
// theme has a cursors/ folder; any other folder is one of Windows cursors.
// The --to table (targets.h) writes each kind's themes.
struct TThemeSource {
  const char* Kind;
  bool (*Recognises)(const std::string& Folder);
  TThemeReader Read;
};

bool AnyFolder(const std::string&) { return true; }

const TThemeSource ThemeSources[] = {
    {"x", IsXThemeFolder, ReadXTheme},
    {"windows", AnyFolder, ReadWindowsTheme},
};

const TThemeSource& SourceOf(const std::string& Folder) {
  for (const TThemeSource& source : ThemeSources)
    if (source.Recognises(Folder)) return source;
  return ThemeSources[std::size(ThemeSources) - 1];
}

// A writer's outputs: each cursor converted by ConvertFile to the target of
// its family, refused unless of the family the theme comes from; the files
// into the batch.
class TThemeOutput : public IThemeOutput {
public:
  TThemeOutput(TOutputBatch& Outputs, const std::vector<int32_t>& Sizes, TReport& Report)
      : FOutputs(Outputs), FSizes(Sizes), FReport(Report) {}

  TEncodedCursor Encode(const std::string& Source, TCursorFamily Family) override {
    const TTarget& target = TargetNamed(Family == TCursorFamily::X ? "x" : "windows");
    TNotes notes;
    TConversion conversion = ConvertFile(Source, FSizes, notes, &target);
    FReport.Notes(Source, notes);
    if (!target.Takes(conversion.From))
      throw EInputRefused(std::string("is not ") + TargetNamed(target.ThemeFrom).Phrase);
    return TEncodedCursor{std::move(conversion.Bytes),
                          Family == TCursorFamily::Windows ? WindowsExtension(conversion.Animated) : ""};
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
  TOutputBatch& FOutputs;
  const std::vector<int32_t>& FSizes;
  TReport& FReport;
};

}  // namespace

bool IsXcursorTheme(const std::string& Source) { return IsXThemeFolder(Source); }

bool ConvertTheme(const std::string& Source, const std::string& Dest, const TThemeOptions& Options, TReport& Report) {
  TOutputBatch outputs(Options.Replace);
  outputs.WriteAsOneFolder(Dest);
  bool converted = false;
  try {
    if (!IsFolder(Source)) throw EInputRefused("is not a folder");
    const TThemeSource& source = SourceOf(Source);
    const TTarget* target = DefaultThemeTarget(source.Kind);
    if (target == nullptr) throw EInputRefused(std::string("is a theme of a kind no target writes: ") + source.Kind);
    const TTheme theme = source.Read(Source, Report);
    TThemeOutput output(outputs, Options.Sizes, Report);
    target->WriteTheme(theme, Dest, Options.Inherits, output, Report);
    converted = true;
  } catch (const EInputRefused& e) {
    Report.Refused(Source, e.what());
  }
  const int refusedBefore = Report.RefusedCount();
  outputs.Commit(Report);
  return converted && Report.RefusedCount() == refusedBefore;
}

}  // namespace tandor::xcur
