/*
 * Turns a folder of hyprcursor shapes into a TTheme and writes a TTheme out as such a folder.
 * Reading starts with the manifest, which names the folder of shapes, then gathers each shape's
 * names and pairs shapes with the entries of Roles(); the theme receives names and source paths,
 * not pictures. Writing encodes the cursors one by one through Output and adds the manifest last.
 * Both directions give a name to one cursor only, and report a refused cursor and go on with the
 * next.
 */
#include "document/formats/hypr_theme.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <utility>

#include "base/path_names.h"
#include "base/text.h"
#include "document/cursor_names.h"
#include "document/formats/hyprcursor_format.h"
#include "document/reading.h"

namespace tandor {

namespace {

// The version a written manifest gives its theme.
constexpr const char* WrittenThemeVersion = "1";

// stat follows symbolic links, so a link to a regular file counts; a path that cannot be examined
// gives false.
bool IsRegularFile(const std::string& Path) {
  struct stat st;
  return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A shape read for its names: its file and every name it answers to.
struct TShapeNames {
  std::string Source;
  std::vector<std::string> Names;
  // Index into Roles(), or -1 while no role has taken the shape.
  int Role = -1;
};

}  // namespace

bool IsHyprThemeFolder(const std::string& Folder) {
  return IsRegularFile(Folder + "/" + HyprManifestFile) || IsRegularFile(Folder + "/" + HyprManifestTomlFile);
}

TTheme ReadHyprTheme(const std::string& Folder, IThemeReport& Report) {
  // The hyprlang manifest wins when both are present, and the same flag picks the syntax it is
  // parsed with.
  const bool hyprlang = IsRegularFile(Folder + "/" + HyprManifestFile);
  const std::string manifestPath = Folder + "/" + (hyprlang ? HyprManifestFile : HyprManifestTomlFile);
  const std::vector<uint8_t> text = ReadTextFile(manifestPath);
  const THyprManifest manifest =
      ReadHyprManifest(std::string(text.begin(), text.end()), hyprlang ? THyprSyntax::Hyprlang : THyprSyntax::Toml);
  if (manifest.CursorsDirectory.empty()) throw EInputRefused(BaseName(manifestPath) + " names no cursors_directory");
  // A plain name: a manifest from outside never sends the reader elsewhere.
  const std::string problem = HyprNameProblem(manifest.CursorsDirectory);
  if (!problem.empty()) throw EInputRefused(BaseName(manifestPath) + ": cursors_directory " + problem);
  const std::string cursors = Folder + "/" + manifest.CursorsDirectory;
  std::vector<TShapeNames> shapes;
  const std::vector<TFolderFile> files = ThemeFilesIn(cursors, Report);
  // A name is one cursor's: a shape's own first, then the first shape's
  // that overrides it.
  std::set<std::string> claimed;
  // Own names are claimed in a pass of their own, so that an override in an early shape cannot
  // take the name of a later file. The 4 is the length of ".hlc": "left_ptr.hlc" claims
  // "left_ptr", and a file called just ".hlc" has no name to claim.
  for (const TFolderFile& file : files)
    if (EndsWithIgnoringCase(file.Name, HyprShapeExtension) && file.Name.size() > 4)
      claimed.insert(file.Name.substr(0, file.Name.size() - 4));
  for (const TFolderFile& file : files) {
    const std::string path = cursors + "/" + file.Name;
    if (!EndsWithIgnoringCase(file.Name, HyprShapeExtension) || file.Name.size() <= 4) {
      Report.Note(path, "is not a hyprcursor shape (.hlc); skipped");
      continue;
    }
    try {
      const std::vector<uint8_t> bytes = ReadFileUpTo(path, MaxHyprShapeBytes, "a hyprcursor shape");
      const THyprMeta meta = ReadHyprShapeMeta(bytes.data(), bytes.size());
      TShapeNames shape{path, {file.Name.substr(0, file.Name.size() - 4)}, -1};
      for (const std::string& name : meta.Overrides) {
        // A repeat within the same shape is dropped silently; without this test the claim below
        // would fail and report the shape's own name as another cursor's.
        if (name == shape.Names.front() || std::find(shape.Names.begin(), shape.Names.end(), name) != shape.Names.end())
          continue;
        if (!claimed.insert(name).second) {
          Report.Note(path, "define_override " + name + " is another cursor's name; left to it");
          continue;
        }
        shape.Names.push_back(name);
      }
      shapes.push_back(std::move(shape));
    } catch (const Exception& e) {
      // One unreadable shape is reported and the rest are still read; its own name stays claimed.
      Report.Refused(path, e.what());
    }
  }
  TTheme theme;
  theme.Folder = Folder;
  theme.Name = manifest.Name.empty() ? BaseName(Folder) : manifest.Name;
  theme.Comment = manifest.Description;
  const std::vector<TRole>& roles = Roles();
  for (size_t role = 0; role < roles.size(); ++role) {
    // The first name of the role's list that a shape not yet taken answers to.
    bool found = false;
    // The order of XNames outranks the order of the files: if a role lists A then B, a shape
    // answering to A is taken even when one answering to B comes earlier.
    for (const std::string& name : roles[role].XNames) {
      for (TShapeNames& shape : shapes) {
        if (shape.Role >= 0 || std::find(shape.Names.begin(), shape.Names.end(), name) == shape.Names.end()) continue;
        shape.Role = static_cast<int>(role);
        theme.Cursors.push_back(TThemeCursor{shape.Role, shape.Names, shape.Source});
        found = true;
        break;
      }
      // The break above leaves only the loop over shapes; this one stops the role from taking a
      // second shape under its next name.
      if (found) break;
    }
  }
  for (const TShapeNames& shape : shapes)
    if (shape.Role < 0) theme.Cursors.push_back(TThemeCursor{-1, shape.Names, shape.Source});
  return theme;
}

void WriteHyprTheme(const TTheme& Theme, const std::string& Dest, const std::string&, IThemeOutput& Output,
                    IThemeReport& Report) {
  const std::string cursors = Dest + "/" + HyprCursorsFolder;
  Output.CheckFolder(cursors);
  const std::vector<TRole>& roles = Roles();
  std::vector<bool> hasCursor(roles.size());
  std::set<std::string> written;
  bool folderMade = false;
  size_t converted = 0;
  // Each shape answers to every name the X theme links to its cursor.
  const std::vector<std::vector<std::string>> names = CompleteThemeNames(Theme, &Report);
  // names runs parallel to Theme.Cursors, so one index serves both.
  for (size_t i = 0; i < Theme.Cursors.size(); ++i) {
    if (names[i].empty()) {
      // Every name it has went to a cursor before it.
      const TThemeCursor& unnamed = Theme.Cursors[i];
      if (!unnamed.Names.empty())
        Report.Refused(unnamed.Source, "its name " + unnamed.Names.front() + " is another cursor's");
      continue;
    }
    TThemeCursor cursor = Theme.Cursors[i];
    cursor.Names = names[i];
    // Set before the encoding is tried, so a role whose cursor is refused below still counts as
    // having one.
    if (cursor.Role >= 0) hasCursor[static_cast<size_t>(cursor.Role)] = true;
    try {
      const std::string& name = cursor.Names.front();
      const std::string problem = HyprNameProblem(name + HyprShapeExtension);
      if (!problem.empty()) throw EInputRefused("its name " + problem);
      if (written.count(name) != 0) throw EInputRefused("its name " + name + " is another cursor's");
      const TEncodedCursor encoded = Output.Encode(cursor, TCursorFamily::Hyprcursor);
      // Made only once a first cursor has been encoded, so a theme with nothing to convert does
      // not get this far.
      if (!folderMade) Output.MakeFolder(cursors);
      folderMade = true;
      const std::string path = cursors + "/" + name + HyprShapeExtension;
      Output.AddFile(path, encoded.Bytes, cursor.Source);
      // Recorded after the file is added: a cursor refused earlier does not block its name for a
      // later one.
      written.insert(name);
      ++converted;
      Report.Progress(cursor.Source + " -> " + path + RoleInProgress(cursor.Role));
    } catch (const EInputRefused& e) {
      Report.Refused(cursor.Source, e.what());
    }
  }
  // Comes before the throw, so the roles are noted even when nothing was converted.
  NoteRolesNotWritten(Theme, hasCursor, converted, Report);
  if (converted == 0) throw EInputRefused(NothingConverted);
  THyprManifest manifest;
  manifest.Name = Theme.Name.empty() ? BaseName(Dest) : Theme.Name;
  manifest.Description =
      Theme.Comment.empty() ? "Cursor theme " + manifest.Name + ", converted by xcurconv" : Theme.Comment;
  manifest.Version = WrittenThemeVersion;
  manifest.CursorsDirectory = HyprCursorsFolder;
  const std::string text = WriteHyprManifest(manifest, THyprSyntax::Hyprlang);
  // Reached only with at least one shape written, so no manifest is added for an empty theme.
  Output.AddFile(Dest + "/" + HyprManifestFile, std::vector<uint8_t>(text.begin(), text.end()), "");
}

}  // namespace tandor
