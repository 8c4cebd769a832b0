/*
 * Reads an X cursor theme into a TTheme and writes a TTheme as such a folder. Reading groups the
 * names in the cursors folder by the file they lead to, so a cursor and its links become one entry
 * with several names; the roles pick their files first, and files left over follow with role -1.
 * Writing takes the names for each cursor from CompleteThemeNames, stores the encoded cursor under
 * the first and links the others to it. The index.theme comes last, once at least one cursor has
 * been converted.
 */
#include "document/formats/x_theme.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "base/path_names.h"
#include "document/cursor_names.h"
#include "document/formats/index_theme.h"
#include "document/reading.h"

namespace tandor {

namespace {

const char* const IndexThemeFile = "index.theme";

// Which file a name of cursors/ is: names linked to one file share it.
using TFileKey = std::pair<dev_t, ino_t>;
// Both parts are needed, because inode numbers are unique only within one device.
TFileKey KeyOf(const TFolderFile& File) { return {File.Id.Device, File.Id.Inode}; }

}  // namespace

bool IsXThemeFolder(const std::string& Folder) {
  // stat follows symbolic links, so a cursors folder that is itself a link to a folder counts too.
  struct stat st;
  return ::stat((Folder + "/" + XCursorsFolder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TTheme ReadXTheme(const std::string& Folder, IThemeReport& Report) {
  const std::string cursors = Folder + "/" + XCursorsFolder;
  const std::vector<TFolderFile> files = ThemeFilesIn(cursors, Report);
  TIndexTheme index;
  try {
    const std::vector<uint8_t> text = ReadTextFile(Folder + "/" + IndexThemeFile);
    index = ReadIndexTheme(std::string(text.begin(), text.end()));
  } catch (const Exception&) {
    // No readable index.theme: the folder's name serves.
  }
  TTheme theme;
  theme.Folder = Folder;
  theme.Name = index.Name.empty() ? BaseName(Folder) : index.Name;
  theme.Comment = index.Comment;
  theme.Inherits = index.Inherits;
  std::map<TFileKey, std::vector<std::string>> namesOf;
  for (const TFolderFile& file : files) namesOf[KeyOf(file)].push_back(file.Name);
  std::set<TFileKey> used;
  const std::vector<TRole>& roles = Roles();
  for (size_t role = 0; role < roles.size(); ++role) {
    // The first name of the role's list that the theme holds as a file.
    for (const std::string& name : roles[role].XNames) {
      auto found = std::find_if(files.begin(), files.end(), [&](const TFolderFile& f) { return f.Name == name; });
      if (found == files.end()) continue;
      // The name that matched the role goes first and the file's other names follow. If left_ptr
      // matched and default is a link to it, Names becomes left_ptr, default.
      TThemeCursor cursor{static_cast<int>(role), {name}, cursors + "/" + name};
      for (const std::string& other : namesOf[KeyOf(*found)])
        if (other != name) cursor.Names.push_back(other);
      theme.Cursors.push_back(std::move(cursor));
      // This only keeps the file out of the leftovers below. It does not stop a later role from
      // taking the same file, so two roles whose names are linked together each get a cursor from
      // it.
      used.insert(KeyOf(*found));
      break;
    }
  }
  // Each file that no role took, under all its names, in the order of its names.
  std::vector<std::vector<std::string>> unused;
  for (auto& [key, names] : namesOf)
    if (used.count(key) == 0) unused.push_back(names);
  // The map is ordered by device and inode, which differ from one copy of a theme to the next;
  // sorting by name makes the result independent of them.
  std::sort(unused.begin(), unused.end());
  for (std::vector<std::string>& names : unused) {
    // Built before the names are moved into the cursor, since names.front() cannot be relied on
    // afterwards.
    const std::string source = cursors + "/" + names.front();
    theme.Cursors.push_back(TThemeCursor{-1, std::move(names), source});
  }
  return theme;
}

void WriteXTheme(const TTheme& Theme, const std::string& Dest, const std::string& Inherits, IThemeOutput& Output,
                 IThemeReport& Report) {
  const std::string cursors = Dest + "/" + XCursorsFolder;
  // A link that would not be followed is refused at once, for the whole
  // theme, before any cursor is converted.
  Output.CheckFolder(cursors);
  const std::vector<TRole>& roles = Roles();
  // Runs parallel to Theme.Cursors: names[i] belongs to cursor i, and an empty list means that the
  // cursor is not written. The second loop below explains those cursors in the report.
  const std::vector<std::vector<std::string>> names = CompleteThemeNames(Theme, &Report);
  std::vector<bool> hasCursor(roles.size());
  bool folderMade = false;
  size_t converted = 0;
  for (size_t i = 0; i < Theme.Cursors.size(); ++i) {
    const TThemeCursor& cursor = Theme.Cursors[i];
    const std::vector<std::string>& written = names[i];
    if (written.empty()) continue;
    // Marked before encoding, so hasCursor tells that the theme offered a cursor for the role, not
    // that it was converted; converted counts the successes.
    if (cursor.Role >= 0) hasCursor[static_cast<size_t>(cursor.Role)] = true;
    try {
      const TEncodedCursor encoded = Output.Encode(cursor, TCursorFamily::X);
      const std::string& primary = written.front();
      if (!folderMade) Output.MakeFolder(cursors);
      folderMade = true;
      Output.AddFile(cursors + "/" + primary, encoded.Bytes, cursor.Source);
      // Starts at 1 because name 0 is the file just added, which has to come before the links that
      // lead to it.
      for (size_t alias = 1; alias < written.size(); ++alias)
        Output.AddLink(cursors, written[alias], primary, cursor.Source);
      ++converted;
      Report.Progress(cursor.Source + " -> " + cursors + "/" + primary + RoleInProgress(cursor.Role));
    } catch (const EInputRefused& e) {
      Report.Refused(cursor.Source, e.what());
    }
  }
  NoteRolesNotWritten(Theme, hasCursor, converted, Report);
  for (size_t i = 0; i < Theme.Cursors.size(); ++i) {
    if (!names[i].empty()) continue;
    const TThemeCursor& cursor = Theme.Cursors[i];
    Report.Note(cursor.Source, cursor.Role < 0 && cursor.Names.empty()
                                   ? "plays no role; not converted"
                                   : "each of its names is another cursor's; not converted");
  }
  // Leaves before index.theme is written, so a folder without a converted cursor is not presented
  // as a theme.
  if (converted == 0) throw EInputRefused(NothingConverted);
  TIndexTheme index;
  index.Name = Theme.Name.empty() ? BaseName(Dest) : Theme.Name;
  index.Comment =
      Theme.Comment.empty() ? "Windows cursor scheme " + index.Name + ", converted by xcurconv" : Theme.Comment;
  index.Inherits = InheritedList(Inherits, Theme.Inherits, DefaultInheritedTheme, Theme.Folder, Report);
  const std::string text = WriteIndexTheme(index);
  // The source is empty because this file is made from the whole theme, not from one cursor.
  Output.AddFile(Dest + "/" + IndexThemeFile, std::vector<uint8_t>(text.begin(), text.end()), "");
}

}  // namespace tandor
