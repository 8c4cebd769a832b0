/*
 * Checks theme names given on the command line, works out the two icon folders, links an installed
 * theme from one into the other and words the advice on selecting it. A bad name or a missing home
 * folder ends in EUsageError, while a link that cannot be made becomes a note in the report and a
 * false result, so the installed theme stands either way. DataIconsFolder gives an empty string
 * when it has no folder, which LinkIntoDataFolder accepts as nothing to do. The theme has to be in
 * its icons folder before the link is made, since the two are compared on disk.
 */
#include "xcursor/install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/file_io.h"
#include "base/printable.h"
#include "base/temporary_name.h"
#include "base/text.h"
#include "base/user_folders.h"
#include "xcursor/errors.h"
#include "xcursor/output.h"

namespace tandor::xcur {

namespace {

// The name as one shell word: as it is when it holds only characters the
// shell leaves alone, else in single quotes.
std::string ShellWord(const std::string& Text) {
  // An empty name is not plain: it has to become '' or the shell would see no word at all.
  const bool plain = !Text.empty() && Text.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_-.,+:@%/=") == std::string::npos;
  if (plain) return Text;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so each quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : Text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Compares device and inode after following links, so two spellings of one folder match. A path
// that is missing or a dangling link gives false.
bool SameFolder(const std::string& A, const std::string& B) {
  struct stat a;
  struct stat b;
  return ::stat(A.c_str(), &a) == 0 && ::stat(B.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A new link Path -> Target made under a temporary name and renamed over
// Path, so that Path shows the old link or the new one; false with errno.
bool ReplaceLink(const std::string& Path, const std::string& Target) {
  for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
    const std::string temporary = TemporaryNameBeside(Path);
    if (::symlink(Target.c_str(), temporary.c_str()) != 0) {
      // Another file has this temporary name, so the next attempt takes a new one; other errors
      // would only repeat.
      if (errno == EEXIST) continue;
      return false;
    }
    if (::rename(temporary.c_str(), Path.c_str()) == 0) return true;
    // unlink may overwrite errno, and the caller words its message from the error of rename.
    const int error = errno;
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  errno = EEXIST;
  return false;
}

}  // namespace

void CheckThemeName(const std::string& Name) {
  const std::string problem = ThemeNameProblem(Name);
  if (problem.empty()) return;
  if (Name.empty()) throw EUsageError("--install: the theme name is empty");
  // An overlong name is left out of the message, which carries only the problem.
  if (Name.size() > MaxThemeNameBytes) throw EUsageError("--install: the theme name " + problem);
  std::string message = "--install: the theme name \"" + Printable(Name) + "\" " + problem;
  if (problem == "holds '/'") message += "; give a name, not a path (the theme goes to ~/.icons/NAME)";
  throw EUsageError(message);
}

void CheckInheritedName(const std::string& Name) {
  const std::string problem = InheritedNameProblem(Name);
  if (problem.empty()) return;
  if (Name.empty() || Name.size() > MaxThemeNameBytes) throw EUsageError("--inherits: the theme name " + problem);
  throw EUsageError("--inherits: the theme name \"" + Printable(Name) + "\" " + problem +
                    " (give one theme name, as its folder is named)");
}

std::string UserIconsFolder() {
  const std::string home = HomeFolder();
  if (home.empty()) throw EUsageError("--install: no home folder (HOME) to install into");
  // A home of "/" gives "/.icons" rather than "//.icons".
  return (home == "/" ? home : home + "/") + ".icons";
}

std::string DataIconsFolder() {
  const std::string data = DataHomeFolder();
  if (data.empty()) return "";
  return (data == "/" ? data : data + "/") + "icons";
}

bool LinkIntoDataFolder(const std::string& Name, const std::string& IconsFolder, const std::string& DataFolder,
                        bool Replace, TReport& Report) {
  const std::string theme = IconsFolder + "/" + Name;
  const std::string link = DataFolder + "/" + Name;
  // The empty test comes first, as link would otherwise be a path in the root folder. SameFolder
  // also covers a data folder that is itself a link to the icons folder.
  if (DataFolder.empty() || SameFolder(theme, link)) return true;
  try {
    CheckOutputLinks(link);
    struct stat st;
    // lstat looks at the link itself, so a dangling one counts as existing. symlink never
    // overwrites, so something created after this test makes it fail with EEXIST.
    if (::lstat(link.c_str(), &st) != 0) {
      MakeFolders(DataFolder);
      if (::symlink(theme.c_str(), link.c_str()) == 0) return true;
      throw EInputRefused(std::string("cannot make the link: ") + std::strerror(errno));
    }
    if (!S_ISLNK(st.st_mode))
      throw EInputRefused(
          "exists and is left as it is: programs that look in $XDG_DATA_HOME/icons before ~/.icons (newer "
          "libXcursor, Wayland clients) take it rather than " +
          theme);
    // Compares the link's text, which still recognises the right link when stat could not follow
    // it.
    if (LinkTarget(link) == theme) return true;
    if (!Replace) throw EInputRefused("is a link to " + LinkTarget(link) + "; left as it is (-f replaces it)");
    if (ReplaceLink(link, theme)) return true;
    throw EInputRefused(std::string("cannot replace the link: ") + std::strerror(errno));
  } catch (const EInputRefused& e) {
    // Only EInputRefused becomes a note; other exceptions pass to the caller.
    Report.Note(link, e.what());
    return false;
  }
}

std::string SelectionAdvice(const std::string& Name, const std::string& IconsFolder) {
  // The quoted form goes into the shell commands. The lines for .Xresources and index.theme take
  // Name as it is, because quotes there would become part of the value.
  const std::string name = ShellWord(Name);
  // The folder comes from the environment: shown with its controls escaped.
  const std::string folder = Printable(IconsFolder);
  // libXcursor takes a theme for the core cursors that xterm and other
  // Xlib programs ask for only when one is named, by XCURSOR_THEME or the
  // Xcursor.theme resource; the default theme alone leaves them on the
  // cursor font.
  std::string text = "Installed the cursor theme " + name + " in " + folder + "/" + Name +
                     ".\nNo setting was changed. To use the theme:\n"
                     "  X programs:  export XCURSOR_THEME=" +
                     name +
                     "  (e.g. in ~/.profile)\n"
                     "  xterm and programs started without that variable:  the line \"Xcursor.theme: " +
                     Name +
                     "\" in ~/.Xresources, then xrdb -merge ~/.Xresources\n"
                     "  GNOME:       gsettings set org.gnome.desktop.interface cursor-theme " +
                     name +
                     "\n"
                     "  X default:   the lines \"[Icon Theme]\" and \"Inherits=" +
                     Name + "\" in ~/.icons/default/index.theme (alone, this leaves xterm on the core font cursor)\n";
  // With the name "Blue Glass", Inherits= would select "Blue".
  if (Name.find_first_of(" \t,;") != std::string::npos)
    text +=
        "Note: libXcursor reads a name in Inherits= only up to a space, ',' or ';'; the X default line does not "
        "work for this name.\n";
  return text;
}

}  // namespace tandor::xcur
