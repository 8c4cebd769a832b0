/*
 * Turns a folder of Windows cursors into a TTheme and writes a TTheme out as such a folder.
 * Reading first settles one file name for each role, from an .inf file or else from the file
 * names, then lists the cursors with a role in role order and the remaining ones with role -1.
 * Writing encodes the cursors one by one, records each file added in a TScheme, and writes the
 * install and uninstall files last from that scheme. A role is an index into Roles(), and the
 * vectors of files and flags here are indexed the same way.
 */
#include "document/formats/windows_theme.h"

#include <algorithm>
#include <iterator>

#include "base/path_names.h"
#include "base/text.h"
#include "document/cursor_names.h"
#include "document/formats/install_inf.h"
#include "document/reading.h"

namespace tandor {

namespace {

const char* const InstallInfFile = "install.inf";
const char* const UninstallInfFile = "uninstall.inf";

bool IsWindowsCursorName(const std::string& Name) {
  return EndsWithIgnoringCase(Name, ".cur") || EndsWithIgnoringCase(Name, ".ani");
}

// Role -> file name in the folder, from install.inf or else file names.
std::vector<std::string> WindowsRoleFiles(const std::string& Source, const std::vector<std::string>& Files,
                                          TScheme& Read, IThemeReport& Report) {
  const size_t roleCount = Roles().size();
  std::vector<std::string> roleFiles(roleCount);
  std::string inf;
  // An exact install.inf replaces whatever was chosen before it, while another .inf is taken only
  // when nothing is chosen yet. With a.inf, install.inf and z.inf in the folder, a.inf is picked
  // first, install.inf replaces it and z.inf is passed over.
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
    // Copied before the roles are looked at, so the scheme's name and inherited themes are kept
    // even when the roles end up coming from the file names. After a refusal, scheme still has its
    // default values.
    Read.Name = scheme.Name;
    Read.Inherits = scheme.Inherits;
    // Both bounds are needed: the scheme may list fewer files than there are roles, and entries
    // past the last role have no place in roleFiles.
    for (size_t role = 0; role < roleCount && role < scheme.Files.size(); ++role) {
      const std::string& wanted = scheme.Files[role];
      if (wanted.empty()) continue;
      // The .inf may spell a name in another case than the folder does. The folder's spelling is
      // the one stored, since the path built from it must also open on a file system that tells
      // case apart.
      auto found =
          std::find_if(Files.begin(), Files.end(), [&](const std::string& f) { return EqualsIgnoringCase(f, wanted); });
      if (found == Files.end())
        Report.Note(infPath, "names " + wanted + " for " + RoleText(Roles()[role]) + ", which is not in the folder");
      else
        roleFiles[role] = *found;
    }
    // One file found is enough for the .inf to decide alone: roles it leaves empty are not filled
    // from the file names.
    if (std::any_of(roleFiles.begin(), roleFiles.end(), [](const std::string& f) { return !f.empty(); }))
      return roleFiles;
    Report.Note(infPath, readable ? "assigns no cursor of the folder to a role; roles are taken from the file names"
                                  : "roles are taken from the file names");
  }
  std::vector<std::string> cursorFiles;
  std::copy_if(Files.begin(), Files.end(), std::back_inserter(cursorFiles), IsWindowsCursorName);
  const TFolderRoles byName = FolderRoles(cursorFiles);
  if (!byName.NamingNote.empty()) Report.Note(Source, byName.NamingNote);
  // RoleOf runs parallel to cursorFiles, a negative value meaning no role. When two files name the
  // same role, the one that RoleFiles does not hold is noted here, and ReadWindowsTheme then lists
  // it without a role.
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

}  // namespace

TTheme ReadWindowsTheme(const std::string& Folder, IThemeReport& Report) {
  std::vector<std::string> files;
  for (const TFolderFile& file : ThemeFilesIn(Folder, Report)) files.push_back(file.Name);
  TScheme scheme;
  const std::vector<std::string> roleFiles = WindowsRoleFiles(Folder, files, scheme, Report);
  TTheme theme;
  theme.Folder = Folder;
  theme.Name = scheme.Name;
  theme.Inherits = scheme.Inherits;
  const std::vector<TRole>& roles = Roles();
  for (size_t role = 0; role < roles.size(); ++role)
    if (!roleFiles[role].empty())
      theme.Cursors.push_back(TThemeCursor{static_cast<int>(role), WrittenXNames(roles[role]), Folder + "/" + roleFiles[role]});
  // An exact comparison is enough, as roleFiles holds names copied from this same list. A file
  // that plays two roles has two cursors by now and is not added a third time.
  for (const std::string& name : files)
    if (IsWindowsCursorName(name) && std::find(roleFiles.begin(), roleFiles.end(), name) == roleFiles.end())
      theme.Cursors.push_back(TThemeCursor{-1, {}, Folder + "/" + name});
  return theme;
}

void WriteWindowsTheme(const TTheme& Theme, const std::string& Dest, const std::string& Inherits, IThemeOutput& Output,
                       IThemeReport& Report) {
  // A link that would not be followed is refused at once, for the whole
  // theme, before any cursor is converted.
  Output.CheckFolder(Dest);
  const std::vector<TRole>& roles = Roles();
  TScheme scheme;
  scheme.Files.resize(roles.size());
  scheme.Name = Theme.Name;
  scheme.Inherits = InheritedList(Inherits, Theme.Inherits, "", Theme.Folder, Report);
  std::vector<bool> hasCursor(roles.size());
  bool folderMade = false;
  size_t converted = 0;
  for (const TThemeCursor& cursor : Theme.Cursors) {
    if (cursor.Role < 0) continue;
    const auto role = static_cast<size_t>(cursor.Role);
    // Set before the conversion is tried, so that a cursor that is refused is not reported a
    // second time as a role without a cursor.
    hasCursor[role] = true;
    try {
      const TEncodedCursor encoded = Output.Encode(cursor, TCursorFamily::Windows);
      const std::string name = roles[role].RegistryName + encoded.Extension;
      // Made only once a cursor has been encoded, so a theme in which none can be encoded leaves
      // no new folder behind.
      if (!folderMade) Output.MakeFolder(Dest);
      folderMade = true;
      Output.AddFile(Dest + "/" + name, encoded.Bytes, cursor.Source);
      // Reached only when AddFile did not throw, so install.inf names no file whose writing was
      // refused.
      scheme.Files[role] = name;
      ++converted;
      Report.Progress(cursor.Source + " -> " + Dest + "/" + name);
    } catch (const EInputRefused& e) {
      Report.Refused(cursor.Source, e.what());
    }
  }
  std::vector<std::string> missing;
  for (size_t role = 0; role < roles.size(); ++role)
    if (!hasCursor[role])
      missing.push_back("no cursor for role " + RoleText(roles[role]) + " (none of " + roles[role].XNames.front() +
                        " and its aliases); left unset");
  NoteMissingRoles(Theme.Folder, missing, converted, Report);
  for (const TThemeCursor& cursor : Theme.Cursors) {
    if (cursor.Role >= 0) continue;
    std::string also;
    // The first name is left out: names a, b and c give " (also named b, c)", and a single name
    // gives nothing.
    for (size_t i = 1; i < cursor.Names.size(); ++i) also += (i == 1 ? " (also named " : ", ") + cursor.Names[i];
    if (!also.empty()) also += ")";
    Report.Note(cursor.Source, "fills no Windows role" + also + "; not converted");
  }
  // Thrown after the notes, so the report already tells why each cursor was left out, and before
  // any .inf is written.
  if (converted == 0) throw EInputRefused(NothingConverted);
  const std::string safeName = InfSchemeName(scheme.Name);
  if (safeName != scheme.Name)
    Report.Note(Theme.Folder, "the scheme name is written as \"" + safeName +
                                  "\" (an install.inf string and a Windows folder name cannot hold it as it is)");
  // Both files below are written from this one name, so that the uninstaller looks for the scheme
  // under the name the installer registered.
  scheme.Name = safeName;
  Output.AddFile(Dest + "/" + InstallInfFile, WriteInstallInf(scheme), "");
  Output.AddFile(Dest + "/" + UninstallInfFile, WriteUninstallInf(scheme), "");
}

}  // namespace tandor
