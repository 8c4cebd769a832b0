/*
 * Vets a theme name, finds the folder themes go to and writes the text that tells the user how to
 * select one. CheckThemeName returns nothing and throws EUsageError at the first rule the name
 * breaks, so it has to run before the name is joined to the folder from UserIconsFolder.
 * SelectionAdvice takes both and builds a string without checking the name again.
 */
#include "xcursor/install.h"

#include "base/printable.h"
#include "base/user_folders.h"
#include "xcursor/errors.h"

namespace tandor::xcur {

namespace {

constexpr unsigned char FirstPrintable = 0x20;
constexpr unsigned char Delete = 0x7f;
constexpr unsigned char C1Lead = 0xc2;  // U+0080..U+009F are C2 80..C2 9F in UTF-8
constexpr unsigned char C1Last = 0x9f;

// The name as one shell word: as it is when it holds only characters the
// shell leaves alone, else in single quotes.
std::string ShellWord(const std::string& Text) {
  // Empty text needs quotes too, or the word would vanish from the command. Blanks, '$', '~' and
  // bytes from 0x80 up are outside the plain set and so bring the quotes.
  const bool plain = !Text.empty() && Text.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_-.,+:@%/=") == std::string::npos;
  if (plain) return Text;
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes them, adds \' and opens them
  // again: it's becomes 'it'\''s'.
  for (const char c : Text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

void CheckThemeName(const std::string& Name) {
  const std::string shown = "--install: the theme name \"" + Printable(Name) + "\" ";
  // Has to come before front() below, which is undefined on an empty string.
  if (Name.empty()) throw EUsageError("--install: the theme name is empty");
  if (Name.find('/') != std::string::npos)
    throw EUsageError(shown + "holds '/'; give a name, not a path (the theme goes to $XDG_DATA_HOME/icons/NAME)");
  if (Name.find("..") != std::string::npos) throw EUsageError(shown + "holds \"..\"");
  if (Name.front() == '.') throw EUsageError(shown + "starts with '.' (a hidden folder)");
  if (Name.size() > MaxThemeNameBytes)
    throw EUsageError("--install: the theme name is longer than " + std::to_string(MaxThemeNameBytes) + " bytes");
  for (size_t i = 0; i < Name.size();) {
    const auto byte = static_cast<unsigned char>(Name[i]);
    // C2 counts as a control only with a next byte up to 9F: C2 85 is refused here, while C2 A9
    // goes on to the UTF-8 check.
    if (byte < FirstPrintable || byte == Delete ||
        (byte == C1Lead && i + 1 < Name.size() && static_cast<unsigned char>(Name[i + 1]) <= C1Last))
      throw EUsageError(shown + "holds a control character");
    if (byte < 0x80) {
      ++i;
      continue;
    }
    // Length 0 must throw before the addition: i += 0 would never end the loop.
    const size_t length = Utf8SequenceLength(Name, i);
    if (length == 0) throw EUsageError(shown + "is not valid UTF-8");
    i += length;
  }
}

std::string UserIconsFolder() {
  const std::string data = DataHomeFolder();
  if (data.empty()) throw EUsageError("--install: no home folder (HOME) and no absolute XDG_DATA_HOME to install into");
  // A data folder of "/" gives "/icons", not "//icons".
  return (data == "/" ? data : data + "/") + "icons";
}

std::string SelectionAdvice(const std::string& Name, const std::string& IconsFolder) {
  const std::string name = ShellWord(Name);
  // The folder comes from the environment: shown with its controls escaped.
  const std::string folder = Printable(IconsFolder);
  std::string text = "Installed the cursor theme " + name + " in " + folder + "/" + Name +
                     ".\nNo setting was changed. To use the theme:\n"
                     "  X programs:  export XCURSOR_THEME=" +
                     name +
                     "  (e.g. in ~/.profile)\n"
                     "  GNOME:       gsettings set org.gnome.desktop.interface cursor-theme " +
                     name +
                     "\n"
                     "  X default:   the lines \"[Icon Theme]\" and \"Inherits=" +
                     Name + "\" in ~/.icons/default/index.theme\n";
  // libXcursor's built-in search path is ~/.icons:/usr/share/icons:
  // /usr/share/pixmaps in the releases that predate XDG data folders. It
  // reads "~" in XCURSOR_PATH itself, so the quotes may keep it.
  text +=
      "libXcursor may search only ~/.icons, /usr/share/icons and /usr/share/pixmaps; if X programs do not\n"
      "find the theme, also export XCURSOR_PATH=" +
      ShellWord(folder + ":~/.icons:/usr/share/icons:/usr/share/pixmaps") + "\n";
  // Quoting cannot help here: index.theme is not read by a shell, and the name stands in it as it
  // is.
  if (Name.find_first_of(" \t,;") != std::string::npos)
    text +=
        "Note: libXcursor reads a name in Inherits= only up to a space, ',' or ';'; the X default line does not "
        "work for this name.\n";
  return text;
}

}  // namespace tandor::xcur
