#include "xcursor/theme.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>

#include "xcursor/convert.h"
#include "xcursor/install_inf.h"
#include "xcursor/output.h"
#include "xcursor/roles.h"
#include "xcursor/text.h"

namespace tandor::xcur {

namespace {

const char* const CursorsFolder = "cursors";
const char* const IndexThemeFile = "index.theme";
const char* const InstallInfFile = "install.inf";

// Regular files (links followed) directly in Folder, sorted by name.
std::vector<std::string> FilesIn(const std::string& Folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(Folder.c_str());
  if (dir == nullptr) throw EInputRefused("cannot be read as a folder");
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st;
    if (::stat((Folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool IsWindowsCursorName(const std::string& Name) {
  return EndsWithIgnoringCase(Name, ".cur") || EndsWithIgnoringCase(Name, ".ani");
}

std::string RoleText(const TRole& Role) { return Role.RegistryName + " (" + Role.Label + ")"; }

std::string ReadText(const std::string& Path) {
  const std::vector<uint8_t> bytes = ReadInputFile(Path);
  return std::string(bytes.begin(), bytes.end());
}

// Role -> file name in the folder, from install.inf or else file names.
std::vector<std::string> WindowsRoleFiles(const std::string& Source, const std::vector<std::string>& Files,
                                          std::string& SchemeName, TReport& Report) {
  const size_t roleCount = Roles().size();
  std::vector<std::string> roleFiles(roleCount);
  std::string inf;
  for (const std::string& name : Files)
    if (EqualsIgnoringCase(name, InstallInfFile) || (inf.empty() && EndsWithIgnoringCase(name, ".inf"))) inf = name;
  if (!inf.empty()) {
    const std::string infPath = Source + "/" + inf;
    TScheme scheme;
    try {
      scheme = ReadInstallInf(ReadInputFile(infPath));
    } catch (const EInputRefused& e) {
      Report.Refused(infPath, e.what());
    }
    SchemeName = scheme.Name;
    for (size_t role = 0; role < roleCount && role < scheme.Files.size(); ++role) {
      const std::string& wanted = scheme.Files[role];
      if (wanted.empty()) continue;
      auto found = std::find_if(Files.begin(), Files.end(), [&](const std::string& f) { return EqualsIgnoringCase(f, wanted); });
      if (found == Files.end())
        Report.Note(infPath, "names " + wanted + " for " + RoleText(Roles()[role]) + ", which is not in the folder");
      else
        roleFiles[role] = *found;
    }
    if (std::any_of(roleFiles.begin(), roleFiles.end(), [](const std::string& f) { return !f.empty(); }))
      return roleFiles;
    Report.Note(infPath, "assigns no cursor of the folder to a role; roles are taken from the file names");
  }
  for (const std::string& name : Files) {
    if (!IsWindowsCursorName(name)) continue;
    const int role = RoleByFileName(name);
    if (role < 0) continue;
    std::string& slot = roleFiles[static_cast<size_t>(role)];
    if (slot.empty())
      slot = name;
    else
      Report.Note(Source + "/" + name, "also names " + RoleText(Roles()[static_cast<size_t>(role)]) + "; " + slot + " is used");
  }
  return roleFiles;
}

void WindowsToXcursorTheme(const std::string& Source, const std::string& Dest, const TThemeOptions& Options,
                           TOutputBatch& Outputs, TReport& Report) {
  const std::vector<std::string> files = FilesIn(Source);
  std::string schemeName;
  const std::vector<std::string> roleFiles = WindowsRoleFiles(Source, files, schemeName, Report);
  const std::string cursors = Dest + "/" + CursorsFolder;
  MakeFolders(cursors);
  const std::vector<TRole>& roles = Roles();
  for (size_t role = 0; role < roles.size(); ++role) {
    if (roleFiles[role].empty()) {
      Report.Note(Source, "no cursor for role " + RoleText(roles[role]) + "; none written");
      continue;
    }
    const std::string input = Source + "/" + roleFiles[role];
    try {
      TNotes notes;
      const TConversion conversion = ConvertFile(input, Options.Sizes, notes);
      Report.Notes(input, notes);
      if (!IsWindowsKind(conversion.From)) throw EInputRefused("is not a Windows cursor");
      const std::string& primary = roles[role].XNames.front();
      Outputs.AddFile(cursors + "/" + primary, conversion.Bytes, input);
      for (size_t alias = 1; alias < roles[role].XNames.size(); ++alias)
        Outputs.AddLink(cursors, roles[role].XNames[alias], primary, input);
      Report.Progress(input + " -> " + cursors + "/" + primary + " (" + RoleText(roles[role]) + ")");
    } catch (const EInputRefused& e) {
      Report.Refused(input, e.what());
    }
  }
  for (const std::string& name : files) {
    if (IsWindowsCursorName(name) && std::find(roleFiles.begin(), roleFiles.end(), name) == roleFiles.end())
      Report.Note(Source + "/" + name, "plays no role; not converted");
  }
  const std::string title = schemeName.empty() ? BaseName(Dest) : schemeName;
  const std::string index = IndexTheme(title);
  Outputs.AddFile(Dest + "/" + IndexThemeFile, std::vector<uint8_t>(index.begin(), index.end()));
}

void XcursorThemeToWindows(const std::string& Source, const std::string& Dest, const TThemeOptions& Options,
                           TOutputBatch& Outputs, TReport& Report) {
  const std::string cursors = Source + "/" + CursorsFolder;
  MakeFolders(Dest);
  const std::vector<TRole>& roles = Roles();
  TScheme scheme;
  scheme.Files.resize(roles.size());
  try {
    scheme.Name = IndexThemeName(ReadText(Source + "/" + IndexThemeFile));
  } catch (const Exception&) {
    // No readable index.theme: the folder's name serves.
  }
  if (scheme.Name.empty()) scheme.Name = BaseName(Source);
  for (size_t role = 0; role < roles.size(); ++role) {
    std::string input;
    for (const std::string& name : roles[role].XNames) {
      struct stat st;
      const std::string path = cursors + "/" + name;
      if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        input = path;
        break;
      }
    }
    if (input.empty()) {
      Report.Note(Source, "no cursor for role " + RoleText(roles[role]) + " (none of " + roles[role].XNames.front() +
                              " and its aliases); left unset");
      continue;
    }
    try {
      TNotes notes;
      const TConversion conversion = ConvertFile(input, Options.Sizes, notes);
      Report.Notes(input, notes);
      if (conversion.From != TFileKind::Xcursor) throw EInputRefused("is not an Xcursor file");
      const std::string name = roles[role].RegistryName + WindowsExtension(conversion.Animated);
      Outputs.AddFile(Dest + "/" + name, conversion.Bytes, input);
      scheme.Files[role] = name;
      Report.Progress(input + " -> " + Dest + "/" + name);
    } catch (const EInputRefused& e) {
      Report.Refused(input, e.what());
    }
  }
  Outputs.AddFile(Dest + "/" + InstallInfFile, WriteInstallInf(scheme));
}

}  // namespace

std::string IndexTheme(const std::string& Name) {
  return "[Icon Theme]\nName=" + Name + "\nComment=Windows cursor scheme " + Name +
         ", converted by xcurconv\nInherits=hicolor\n";
}

std::string IndexThemeName(const std::string& Text) {
  std::istringstream lines(Text);
  std::string line;
  bool inTheme = false;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (!line.empty() && line.front() == '[') inTheme = line == "[Icon Theme]";
    if (inTheme && line.rfind("Name=", 0) == 0) return Trim(line.substr(5));
  }
  return "";
}

void ConvertTheme(const std::string& Source, const std::string& Dest, const TThemeOptions& Options, TReport& Report) {
  TOutputBatch outputs(Options.Replace);
  try {
    if (!IsFolder(Source)) throw EInputRefused("is not a folder");
    if (IsFolder(Source + "/" + CursorsFolder))
      XcursorThemeToWindows(Source, Dest, Options, outputs, Report);
    else
      WindowsToXcursorTheme(Source, Dest, Options, outputs, Report);
  } catch (const EInputRefused& e) {
    Report.Refused(Source, e.what());
  }
  outputs.Commit(Report);
}

}  // namespace tandor::xcur
