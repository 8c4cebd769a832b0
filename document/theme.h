// A cursor theme apart from how it is stored: a named set of cursors, each
// with the Windows role it plays and the X names it answers to, and the
// file it comes from. Readers (a folder of Windows cursors, an Xcursor theme
// folder: document/formats/windows_theme.h, x_theme.h) fill it; writers put
// it out in another family. The cursors themselves stay in their files: a
// writer converts one at a time through the program's IThemeOutput, so
// that a theme never holds all its images at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "document/cursor_recipe.h"

namespace tandor {

// Longest theme name: one file name (NAME_MAX).
constexpr size_t MaxThemeNameBytes = 255;

// The theme a new X theme inherits from when nothing says otherwise:
// Adwaita is on every GNOME desktop and most others, and holds cursors
// (hicolor, the icon themes' fallback, holds none).
constexpr const char* DefaultInheritedTheme = "Adwaita";

// Why Name cannot be a theme folder's name under an icons folder, or ""
// when it can: empty, starting with '.', holding '/', "..", a control
// character (C0, DEL or C1) or bytes that are not UTF-8, or longer than
// MaxThemeNameBytes. A theme name is a name, never a path.
std::string ThemeNameProblem(const std::string& Name);

// Why Name cannot stand in an Inherits= list, or "" when it can: a
// ThemeNameProblem, or a blank, ',' or ';' (libXcursor ends a name there),
// '\' (an escape in a desktop entry file), '"' or '%' (which an
// install.inf string cannot hold).
std::string InheritedNameProblem(const std::string& Name);

// The names of an Inherits= list (separated by ',' or ';', blanks around
// them dropped) that may stand there, joined by ','; "" when none. Each
// other name goes into Dropped when given.
std::string InheritedThemes(const std::string& List, std::vector<std::string>* Dropped = nullptr);

// One cursor of a theme.
struct TThemeCursor {
  // Index into Roles() (document/cursor_names.h) of the Windows role it
  // plays, or -1 for a cursor that plays none.
  int Role = -1;
  // The X names it answers to: the one its file takes first, then the
  // aliases (links to that file).
  std::vector<std::string> Names;
  // The path of the file it is read from; with a Recipe, its first frame.
  std::string Source;
  // How the cursor is drawn, for a theme built from its sources (a build
  // file); empty for a cursor read from a cursor file.
  std::optional<TCursorRecipe> Recipe = std::nullopt;
};

struct TTheme {
  std::string Folder;  // the folder it was read from, which notes name
  std::string Name;    // the theme's or scheme's name; "" when it has none
  std::string Comment;
  std::string Inherits;  // the themes searched next, as the source lists them
  // The cursors playing a role in role order, then the others in the
  // order of their files' names.
  std::vector<TThemeCursor> Cursors;
};

// Where reading and writing a theme say what they did, in the order they
// do it; the program shows it (xcurconv's report).
class IThemeReport {
public:
  virtual ~IThemeReport() = default;
  virtual void Note(const std::string& File, const std::string& Text) = 0;
  // File is left out of the theme; Reason says why.
  virtual void Refused(const std::string& File, const std::string& Reason) = 0;
  virtual void Progress(const std::string& Text) = 0;
};

// The families a cursor file of a theme is written in: an Xcursor file,
// a .cur/.ani, a hyprcursor shape (.hlc).
enum class TCursorFamily { X, Windows, Hyprcursor };

// One cursor converted for a writer.
struct TEncodedCursor {
  std::vector<uint8_t> Bytes;
  // The file name extension of its kind: ".cur" or ".ani" for Windows, ""
  // for X (theme files have none).
  std::string Extension;
};

// What a writer needs of the program: cursors converted and outputs that
// are never half-written (xcurconv's output batch). Every call but
// AddLink may raise EInputRefused (document/reading.h).
class IThemeOutput {
public:
  virtual ~IThemeOutput() = default;
  // Cursor (its file, or its recipe) as a file of Family; its repairs noted.
  virtual TEncodedCursor Encode(const TThemeCursor& Cursor, TCursorFamily Family) = 0;
  // Refuses a folder that the theme cannot be written into, before any
  // cursor is converted.
  virtual void CheckFolder(const std::string& Folder) = 0;
  // Creates Folder (and its parents) when it is missing, before its first file.
  virtual void MakeFolder(const std::string& Folder) = 0;
  // Input: the file the output is made of, "" for none.
  virtual void AddFile(const std::string& Path, const std::vector<uint8_t>& Bytes, const std::string& Input) = 0;
  // A symbolic link Folder/Name to Target (a name in Folder); Source is the
  // file it stands for.
  virtual void AddLink(const std::string& Folder, const std::string& Name, const std::string& Target,
                       const std::string& Source) = 0;
};

// A theme's reader (ReadWindowsTheme, ReadXTheme) and writer
// (WriteWindowsTheme, WriteXTheme): Inherits is --inherits ("" keeps the
// theme's).
using TThemeReader = TTheme (*)(const std::string& Folder, IThemeReport& Report);
using TThemeWriter = void (*)(const TTheme& Theme, const std::string& Dest, const std::string& Inherits,
                              IThemeOutput& Output, IThemeReport& Report);

// What a written theme inherits from: Chosen (--inherits) when given,
// else the names of FromSource that may stand there (a note on Source
// names the others), else Default.
std::string InheritedList(const std::string& Chosen, const std::string& FromSource, const std::string& Default,
                          const std::string& Source, IThemeReport& Report);

// The regular files directly in Folder, sorted by name (RegularFilesIn);
// every other entry but folders noted and skipped. EInputRefused when
// Folder cannot be read as one.
std::vector<TFolderFile> ThemeFilesIn(const std::string& Folder, IThemeReport& Report);

// Per cursor of Theme, every X name it is written under (CompleteXNames,
// document/cursor_names.h), of those of its names that may name a file of
// a theme's folder: a name with a '/' or "..", or starting with '.', would
// leave the folder or hide; each such name is noted on Report, when given,
// and dropped. The X and hyprcursor writers name and link cursors by it.
std::vector<std::vector<std::string>> CompleteThemeNames(const TTheme& Theme, IThemeReport* Report);

// "no cursor for role ..." notes wait until a cursor is written: for a
// theme with no cursor at all, the one refusal says it.
void NoteMissingRoles(const std::string& Source, const std::vector<std::string>& Missing, size_t Written,
                      IThemeReport& Report);

// NoteMissingRoles of "no cursor for role ...; none written" for each role
// of Roles() that HasCursor (one flag per role) leaves out: what the X and
// hyprcursor writers say of the roles a theme lacks.
void NoteRolesNotWritten(const TTheme& Theme, const std::vector<bool>& HasCursor, size_t Written,
                         IThemeReport& Report);

// " (Arrow (Normal Select))" for a cursor of role Role (an index into
// Roles()), "" for one of no role: the end of a writer's progress line.
std::string RoleInProgress(int Role);

// The refusal of a theme of which no cursor converts.
constexpr const char* NothingConverted = "holds no cursor that converts; nothing written";

}  // namespace tandor
