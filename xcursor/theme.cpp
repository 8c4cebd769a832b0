#include "xcursor/theme.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

#include "xcursor/convert.h"
#include "xcursor/index_theme.h"
#include "xcursor/input.h"
#include "xcursor/install.h"
#include "xcursor/install_inf.h"
#include "xcursor/output.h"
#include "xcursor/roles.h"
#include "xcursor/text.h"

namespace tandor::xcur {

namespace {

const char* const CursorsFolder = "cursors";
const char* const IndexThemeFile = "index.theme";
const char* const InstallInfFile = "install.inf";

struct TFileId {
  dev_t Device;
  ino_t Inode;
  bool operator<(const TFileId& Other) const {
    return Device != Other.Device ? Device < Other.Device : Inode < Other.Inode;
  }
};

struct TFolderFile {
  std::string Name;
  TFileId Id;
};

// Regular files (links followed) directly in Folder, sorted by name. Every
// other entry but folders (a FIFO, a device, a link to one, a link that
// leads nowhere) is noted and skipped; stat alone looks at it, so nothing
// is opened.
std::vector<TFolderFile> FilesIn(const std::string& Folder, TReport& Report) {
  std::vector<TFolderFile> files;
  DIR* dir = ::opendir(Folder.c_str());
  if (dir == nullptr) throw EInputRefused("cannot be read as a folder");
  std::vector<std::string> skipped;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    if (::stat((Folder + "/" + name).c_str(), &st) != 0)
      skipped.push_back(name);
    else if (S_ISREG(st.st_mode))
      files.push_back(TFolderFile{name, TFileId{st.st_dev, st.st_ino}});
    else if (!S_ISDIR(st.st_mode))
      skipped.push_back(name);
  }
  ::closedir(dir);
  std::sort(files.begin(), files.end(), [](const TFolderFile& A, const TFolderFile& B) { return A.Name < B.Name; });
  std::sort(skipped.begin(), skipped.end());
  for (const std::string& name : skipped) Report.Note(Folder + "/" + name, "is not a regular file; skipped");
  return files;
}

std::vector<std::string> NamesOf(const std::vector<TFolderFile>& Files) {
  std::vector<std::string> names;
  for (const TFolderFile& file : Files) names.push_back(file.Name);
  return names;
}

// Made once, before the first output: a conversion that converts nothing
// leaves no folder behind.
class TLazyFolder {
public:
  // A link that would not be followed is refused at once, for the whole
  // theme, before any cursor is converted.
  explicit TLazyFolder(std::string Path) : FPath(std::move(Path)) { CheckOutputLinks(FPath); }
  const std::string& Get() {
    if (!FMade) MakeFolders(FPath);
    FMade = true;
    return FPath;
  }

private:
  std::string FPath;
  bool FMade = false;
};

// Role notes wait until a cursor is converted: for a folder with no cursor
// at all, the one refusal says it.
void NoteMissingRoles(const std::string& Source, const std::vector<std::string>& Missing, size_t Converted,
                      TReport& Report) {
  if (Converted == 0) return;
  for (const std::string& text : Missing) Report.Note(Source, text);
}

const char* const NothingConverted = "holds no cursor that converts; nothing written";

bool IsWindowsCursorName(const std::string& Name) {
  return EndsWithIgnoringCase(Name, ".cur") || EndsWithIgnoringCase(Name, ".ani");
}

std::string ReadText(const std::string& Path) {
  const std::vector<uint8_t> bytes = ReadTextFile(Path);
  return std::string(bytes.begin(), bytes.end());
}

// Role -> file name in the folder, from install.inf or else file names.
std::vector<std::string> WindowsRoleFiles(const std::string& Source, const std::vector<std::string>& Files,
                                          TScheme& Read, TReport& Report) {
  const size_t roleCount = Roles().size();
  std::vector<std::string> roleFiles(roleCount);
  std::string inf;
  for (const std::string& name : Files)
    if (EqualsIgnoringCase(name, InstallInfFile) || (inf.empty() && EndsWithIgnoringCase(name, ".inf"))) inf = name;
  if (!inf.empty()) {
    const std::string infPath = Source + "/" + inf;
    TScheme scheme;
    bool readable = true;
    try {
      scheme = ReadInstallInf(ReadTextFile(infPath));
    } catch (const EInputRefused& e) {
      Report.Refused(infPath, e.what());
      readable = false;
    }
    Read.Name = scheme.Name;
    Read.Inherits = scheme.Inherits;
    for (size_t role = 0; role < roleCount && role < scheme.Files.size(); ++role) {
      const std::string& wanted = scheme.Files[role];
      if (wanted.empty()) continue;
      auto found =
          std::find_if(Files.begin(), Files.end(), [&](const std::string& f) { return EqualsIgnoringCase(f, wanted); });
      if (found == Files.end())
        Report.Note(infPath, "names " + wanted + " for " + RoleText(Roles()[role]) + ", which is not in the folder");
      else
        roleFiles[role] = *found;
    }
    if (std::any_of(roleFiles.begin(), roleFiles.end(), [](const std::string& f) { return !f.empty(); }))
      return roleFiles;
    Report.Note(infPath, readable ? "assigns no cursor of the folder to a role; roles are taken from the file names"
                                  : "roles are taken from the file names");
  }
  std::vector<std::string> cursorFiles;
  std::copy_if(Files.begin(), Files.end(), std::back_inserter(cursorFiles), IsWindowsCursorName);
  const TFolderRoles byName = FolderRoles(cursorFiles);
  if (!byName.NamingNote.empty()) Report.Note(Source, byName.NamingNote);
  for (size_t i = 0; i < cursorFiles.size(); ++i) {
    const int role = byName.RoleOf[i];
    if (role < 0) continue;
    const std::string& taken = byName.RoleFiles[static_cast<size_t>(role)];
    if (taken != cursorFiles[i])
      Report.Note(Source + "/" + cursorFiles[i],
                  "also names " + RoleText(Roles()[static_cast<size_t>(role)]) + "; " + taken + " is used");
  }
  return byName.RoleFiles;
}

// What the written theme inherits from: Chosen (--inherits) when given,
// else the names of the source's list that may stand there (a note names
// the others), else Default.
std::string InheritedList(const std::string& Chosen, const std::string& FromSource, const std::string& Default,
                          const std::string& Source, TReport& Report) {
  if (!Chosen.empty()) return Chosen;
  std::vector<std::string> dropped;
  const std::string kept = InheritedThemes(FromSource, &dropped);
  for (const std::string& name : dropped)
    Report.Note(Source, "inherits from \"" + name + "\", which is no theme name; left out (" +
                            InheritedNameProblem(name) + ")");
  return kept.empty() ? Default : kept;
}

void WindowsToXcursorTheme(const std::string& Source, const std::string& Dest, const TThemeOptions& Options,
                           TOutputBatch& Outputs, TReport& Report) {
  const std::vector<std::string> files = NamesOf(FilesIn(Source, Report));
  TScheme scheme;
  const std::vector<std::string> roleFiles = WindowsRoleFiles(Source, files, scheme, Report);
  TLazyFolder cursors(Dest + "/" + CursorsFolder);
  const std::vector<TRole>& roles = Roles();
  std::vector<std::string> missing;
  size_t converted = 0;
  for (size_t role = 0; role < roles.size(); ++role) {
    if (roleFiles[role].empty()) {
      missing.push_back("no cursor for role " + RoleText(roles[role]) + "; none written");
      continue;
    }
    const std::string input = Source + "/" + roleFiles[role];
    try {
      TNotes notes;
      const TConversion conversion = ConvertFile(input, Options.Sizes, notes);
      Report.Notes(input, notes);
      if (!IsWindowsKind(conversion.From)) throw EInputRefused("is not a Windows cursor");
      const std::string& primary = roles[role].XNames.front();
      Outputs.AddFile(cursors.Get() + "/" + primary, conversion.Bytes, input);
      for (size_t alias = 1; alias < roles[role].XNames.size(); ++alias)
        Outputs.AddLink(cursors.Get(), roles[role].XNames[alias], primary, input);
      ++converted;
      Report.Progress(input + " -> " + cursors.Get() + "/" + primary + " (" + RoleText(roles[role]) + ")");
    } catch (const EInputRefused& e) {
      Report.Refused(input, e.what());
    }
  }
  NoteMissingRoles(Source, missing, converted, Report);
  for (const std::string& name : files) {
    if (IsWindowsCursorName(name) && std::find(roleFiles.begin(), roleFiles.end(), name) == roleFiles.end())
      Report.Note(Source + "/" + name, "plays no role; not converted");
  }
  if (converted == 0) throw EInputRefused(NothingConverted);
  TIndexTheme theme;
  theme.Name = scheme.Name.empty() ? BaseName(Dest) : scheme.Name;
  theme.Comment = "Windows cursor scheme " + theme.Name + ", converted by xcurconv";
  theme.Inherits = InheritedList(Options.Inherits, scheme.Inherits, DefaultInheritedTheme, Source, Report);
  const std::string index = WriteIndexTheme(theme);
  Outputs.AddFile(Dest + "/" + IndexThemeFile, std::vector<uint8_t>(index.begin(), index.end()));
}

// Each X cursor (one file, under all the names that link to it) that no
// role took, listed once with its names.
void NoteUnusedXCursors(const std::string& Cursors, const std::vector<TFolderFile>& Files,
                        const std::set<TFileId>& Used, TReport& Report) {
  std::map<TFileId, std::vector<std::string>> unused;
  for (const TFolderFile& file : Files)
    if (Used.count(file.Id) == 0) unused[file.Id].push_back(file.Name);
  std::vector<std::vector<std::string>> lists;
  for (auto& [id, names] : unused) lists.push_back(std::move(names));
  std::sort(lists.begin(), lists.end());
  for (const std::vector<std::string>& names : lists) {
    std::string also;
    for (size_t i = 1; i < names.size(); ++i) also += (i == 1 ? " (also named " : ", ") + names[i];
    if (!also.empty()) also += ")";
    Report.Note(Cursors + "/" + names.front(), "fills no Windows role" + also + "; not converted");
  }
}

void XcursorThemeToWindows(const std::string& Source, const std::string& Dest, const TThemeOptions& Options,
                           TOutputBatch& Outputs, TReport& Report) {
  const std::string cursors = Source + "/" + CursorsFolder;
  const std::vector<TFolderFile> files = FilesIn(cursors, Report);
  TLazyFolder dest(Dest);
  const std::vector<TRole>& roles = Roles();
  TScheme scheme;
  scheme.Files.resize(roles.size());
  TIndexTheme index;
  try {
    index = ReadIndexTheme(ReadText(Source + "/" + IndexThemeFile));
  } catch (const Exception&) {
    // No readable index.theme: the folder's name serves.
  }
  scheme.Name = index.Name.empty() ? BaseName(Source) : index.Name;
  scheme.Inherits = InheritedList(Options.Inherits, index.Inherits, "", Source, Report);
  std::vector<std::string> missing;
  std::set<TFileId> used;
  size_t converted = 0;
  for (size_t role = 0; role < roles.size(); ++role) {
    // The first name of the role's list that the theme holds as a file.
    std::string input;
    for (const std::string& name : roles[role].XNames) {
      auto found = std::find_if(files.begin(), files.end(), [&](const TFolderFile& f) { return f.Name == name; });
      if (found == files.end()) continue;
      input = cursors + "/" + name;
      used.insert(found->Id);
      break;
    }
    if (input.empty()) {
      missing.push_back("no cursor for role " + RoleText(roles[role]) + " (none of " + roles[role].XNames.front() +
                        " and its aliases); left unset");
      continue;
    }
    try {
      TNotes notes;
      const TConversion conversion = ConvertFile(input, Options.Sizes, notes);
      Report.Notes(input, notes);
      if (conversion.From != TFileKind::Xcursor) throw EInputRefused("is not an Xcursor file");
      const std::string name = roles[role].RegistryName + WindowsExtension(conversion.Animated);
      Outputs.AddFile(dest.Get() + "/" + name, conversion.Bytes, input);
      scheme.Files[role] = name;
      ++converted;
      Report.Progress(input + " -> " + Dest + "/" + name);
    } catch (const EInputRefused& e) {
      Report.Refused(input, e.what());
    }
  }
  NoteMissingRoles(Source, missing, converted, Report);
  NoteUnusedXCursors(cursors, files, used, Report);
  if (converted == 0) throw EInputRefused(NothingConverted);
  const std::string safeName = InfSchemeName(scheme.Name);
  if (safeName != scheme.Name)
    Report.Note(Source, "the scheme name is written as \"" + safeName +
                            "\" (an install.inf string and a Windows folder name cannot hold it as it is)");
  scheme.Name = safeName;
  Outputs.AddFile(dest.Get() + "/" + InstallInfFile, WriteInstallInf(scheme));
}

}  // namespace

bool IsXcursorTheme(const std::string& Source) { return IsFolder(Source + "/" + CursorsFolder); }

bool ConvertTheme(const std::string& Source, const std::string& Dest, const TThemeOptions& Options, TReport& Report) {
  TOutputBatch outputs(Options.Replace);
  outputs.WriteAsOneFolder(Dest);
  bool converted = false;
  try {
    if (!IsFolder(Source)) throw EInputRefused("is not a folder");
    if (IsXcursorTheme(Source))
      XcursorThemeToWindows(Source, Dest, Options, outputs, Report);
    else
      WindowsToXcursorTheme(Source, Dest, Options, outputs, Report);
    converted = true;
  } catch (const EInputRefused& e) {
    Report.Refused(Source, e.what());
  }
  const int refusedBefore = Report.RefusedCount();
  outputs.Commit(Report);
  return converted && Report.RefusedCount() == refusedBefore;
}

}  // namespace tandor::xcur
