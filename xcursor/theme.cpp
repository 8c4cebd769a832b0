#include "xcursor/theme.h"

#include <iterator>
#include <utility>

#include "document/formats/windows_theme.h"
#include "document/formats/x_theme.h"
#include "document/theme.h"
#include "xcursor/convert.h"
#include "xcursor/output.h"

namespace tandor::xcur {

namespace {

// The kinds of theme folder, in the order they are told apart: an Xcursor
// theme has a cursors/ folder; any other folder is one of Windows cursors.
struct TThemeReader {
  const char* Kind;
  bool (*Recognises)(const std::string& Folder);
  TTheme (*Read)(const std::string& Folder, IThemeReport& Report);
};

bool AnyFolder(const std::string&) { return true; }

const TThemeReader ThemeReaders[] = {
    {"x", IsXThemeFolder, ReadXTheme},
    {"windows", AnyFolder, ReadWindowsTheme},
};

// The targets a theme is written as, named as --to names them, each with
// the kind of source it takes (--to goes with single files only: a theme
// goes to the other family).
struct TThemeTarget {
  const char* Name;
  const char* Accepts;
  void (*Write)(const TTheme& Theme, const std::string& Dest, const std::string& Inherits, IThemeOutput& Output,
                IThemeReport& Report);
};

const TThemeTarget ThemeTargets[] = {
    {"x", "windows", WriteXTheme},
    {"windows", "x", WriteWindowsTheme},
};

const TThemeReader& ReaderFor(const std::string& Folder) {
  for (const TThemeReader& reader : ThemeReaders)
    if (reader.Recognises(Folder)) return reader;
  return ThemeReaders[std::size(ThemeReaders) - 1];
}

const TThemeTarget& TargetFor(const std::string& SourceKind) {
  for (const TThemeTarget& target : ThemeTargets)
    if (SourceKind == target.Accepts) return target;
  return ThemeTargets[0];
}

// A writer's outputs: each cursor converted by ConvertFile, checked to be
// of the family the theme comes from, into the batch.
class TThemeOutput : public IThemeOutput {
public:
  TThemeOutput(TOutputBatch& Outputs, const std::vector<int32_t>& Sizes, TReport& Report)
      : FOutputs(Outputs), FSizes(Sizes), FReport(Report) {}

  TEncodedCursor Encode(const std::string& Source, TCursorFamily Family) override {
    TNotes notes;
    TConversion conversion = ConvertFile(Source, FSizes, notes);
    FReport.Notes(Source, notes);
    if (Family == TCursorFamily::X && !IsWindowsKind(conversion.From)) throw EInputRefused("is not a Windows cursor");
    if (Family == TCursorFamily::Windows && conversion.From != TFileKind::Xcursor)
      throw EInputRefused("is not an Xcursor file");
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
    const TThemeReader& reader = ReaderFor(Source);
    const TTheme theme = reader.Read(Source, Report);
    TThemeOutput output(outputs, Options.Sizes, Report);
    TargetFor(reader.Kind).Write(theme, Dest, Options.Inherits, output, Report);
    converted = true;
  } catch (const EInputRefused& e) {
    Report.Refused(Source, e.what());
  }
  const int refusedBefore = Report.RefusedCount();
  outputs.Commit(Report);
  return converted && Report.RefusedCount() == refusedBefore;
}

}  // namespace tandor::xcur
