/*
 * Checks theme names and the names of an Inherits list, and gives theme readers and writers their
 * shared folder listing, notes and X names. ThemeNameProblem is the base test:
 * InheritedNameProblem adds to it, and InheritedThemes and CompleteThemeNames filter with the two.
 * An empty problem string means that the name passes. A name that fails is left out and can be
 * noted, while a folder that cannot be read is refused.
 */
#include "document/theme.h"

#include "base/printable.h"
#include "base/text.h"
#include "document/cursor_names.h"
#include "document/reading.h"

namespace tandor {

namespace {

constexpr unsigned char FirstPrintable = 0x20;
constexpr unsigned char Delete = 0x7f;
constexpr unsigned char C1Lead = 0xc2;  // U+0080..U+009F are C2 80..C2 9F in UTF-8
constexpr unsigned char C1Last = 0x9f;

}  // namespace

std::string ThemeNameProblem(const std::string& Name) {
  if (Name.empty()) return "is empty";
  if (Name.find('/') != std::string::npos) return "holds '/'";
  if (Name.find("..") != std::string::npos) return "holds \"..\"";
  if (Name.front() == '.') return "starts with '.' (a hidden folder)";
  if (Name.size() > MaxThemeNameBytes) return "is longer than " + std::to_string(MaxThemeNameBytes) + " bytes";
  for (size_t i = 0; i < Name.size();) {
    const auto byte = static_cast<unsigned char>(Name[i]);
    // The C1 test needs both bytes: C2 85 (U+0085) is refused here, while C2 A0 (U+00A0) goes on
    // to the UTF-8 check.
    if (byte < FirstPrintable || byte == Delete ||
        (byte == C1Lead && i + 1 < Name.size() && static_cast<unsigned char>(Name[i + 1]) <= C1Last))
      return "holds a control character";
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const size_t length = Utf8SequenceLength(Name, i);
    if (length == 0) return "is not valid UTF-8";
    i += length;
  }
  return "";
}

std::string InheritedNameProblem(const std::string& Name) {
  const std::string problem = ThemeNameProblem(Name);
  if (!problem.empty()) return problem;
  const size_t bad = Name.find_first_of(" ,;\\\"%");
  if (bad == std::string::npos) return "";
  return std::string("holds '") + Name[bad] + "'";
}

std::string InheritedThemes(const std::string& List, std::vector<std::string>* Dropped) {
  std::string kept;
  size_t pos = 0;
  // The last name has no separator, so pos may equal the size once more. "Adwaita, x y;" gives
  // "Adwaita", then "x y", dropped for its blank, then an empty piece at 13, which is skipped; pos
  // becomes 14 and the loop ends.
  while (pos <= List.size()) {
    size_t end = List.find_first_of(",;", pos);
    if (end == std::string::npos) end = List.size();
    const std::string name = Trim(List.substr(pos, end - pos));
    pos = end + 1;
    if (name.empty()) continue;
    if (InheritedNameProblem(name).empty())
      kept += (kept.empty() ? "" : ",") + name;
    else if (Dropped != nullptr)
      Dropped->push_back(name);
  }
  return kept;
}

std::string InheritedList(const std::string& Chosen, const std::string& FromSource, const std::string& Default,
                          const std::string& Source, IThemeReport& Report) {
  // With a choice given, the source's list is not looked at, so its bad names give no notes.
  if (!Chosen.empty()) return Chosen;
  std::vector<std::string> dropped;
  const std::string kept = InheritedThemes(FromSource, &dropped);
  for (const std::string& name : dropped)
    Report.Note(Source, "inherits from \"" + name + "\", which is no theme name; left out (" +
                            InheritedNameProblem(name) + ")");
  return kept.empty() ? Default : kept;
}

std::vector<TFolderFile> ThemeFilesIn(const std::string& Folder, IThemeReport& Report) {
  std::vector<TFolderFile> files;
  std::vector<std::string> skipped;
  if (!RegularFilesIn(Folder, files, skipped)) throw EInputRefused("cannot be read as a folder");
  for (const std::string& name : skipped) Report.Note(Folder + "/" + name, "is not a regular file; skipped");
  return files;
}

void NoteMissingRoles(const std::string& Source, const std::vector<std::string>& Missing, size_t Written,
                      IThemeReport& Report) {
  if (Written == 0) return;
  for (const std::string& text : Missing) Report.Note(Source, text);
}

void NoteRolesNotWritten(const TTheme& Theme, const std::vector<bool>& HasCursor, size_t Written,
                         IThemeReport& Report) {
  const std::vector<TRole>& roles = Roles();
  std::vector<std::string> missing;
  // Bounded by both lists, so that a short HasCursor is not read past its end; roles beyond it get
  // no note.
  for (size_t role = 0; role < roles.size() && role < HasCursor.size(); ++role)
    if (!HasCursor[role]) missing.push_back("no cursor for role " + RoleText(roles[role]) + "; none written");
  NoteMissingRoles(Theme.Folder, missing, Written, Report);
}

std::string RoleInProgress(int Role) {
  // The sign is tested before the cast: -1, a cursor of no role, would otherwise become a huge
  // index.
  return Role >= 0 ? " (" + RoleText(Roles()[static_cast<size_t>(Role)]) + ")" : std::string();
}

std::vector<std::vector<std::string>> CompleteThemeNames(const TTheme& Theme, IThemeReport* Report) {
  std::vector<TNamedCursor> named;
  for (const TThemeCursor& cursor : Theme.Cursors) {
    TNamedCursor entry;
    entry.Role = cursor.Role;
    for (const std::string& name : cursor.Names) {
      const std::string problem = ThemeNameProblem(name);
      if (problem.empty())
        entry.Names.push_back(name);
      else if (Report != nullptr)
        Report->Note(cursor.Source, "the name \"" + name + "\" " + problem + "; left out");
    }
    // Added even when all its names were dropped, so that entry i still belongs to
    // Theme.Cursors[i].
    named.push_back(std::move(entry));
  }
  return CompleteXNames(named);
}

}  // namespace tandor
