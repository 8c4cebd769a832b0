#include "editor/desktop_association.h"

#include <sys/stat.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "base/file_io.h"
#include "base/user_folders.h"
#include "base/text.h"
#include "desktop_entry.h"
#include "editor/mime_apps.h"

namespace tandor {
namespace {

// mimeapps.list is a small text file; a larger one is left alone.
constexpr size_t MaxMimeAppsBytes = size_t{1} << 20;

}  // namespace

std::string DesktopExecLine(const std::string& ExePath) {
  // Quoting: inside double quotes, ", `, $ and \ take a backslash; then the
  // string escapes of the file format apply to the whole value (so a
  // backslash of the path is written as four). A literal % is %%.
  std::string quoted = "\"";
  for (char c : ExePath) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string value;
  for (char c : quoted) {
    switch (c) {
      case '\\':
        value += "\\\\";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\t':
        value += "\\t";
        break;
      case '\r':
        value += "\\r";
        break;
      default:
        value += c;
    }
  }
  return value + " %f";
}

std::string DesktopEntryText(const std::string& ExePath) {
  // The installed entry with this program's own Exec line: the user's copy
  // has the same name as the installed one and hides it, so it keeps its
  // icon and menu category.
  std::string text;
  for (const std::string& line : SplitLines(InstalledDesktopEntry))
    text += (line.rfind("Exec=", 0) == 0 ? "Exec=" + DesktopExecLine(ExePath) : line) + "\n";
  return text;
}

// Both empty when there is no home folder to put them in.
std::string DesktopEntryPath() {
  const std::string data = DataHomeFolder();
  return data.empty() ? data : data + "/applications/" + DesktopFileName;
}

std::string MimeAppsPath() {
  const std::string config = UserFolder("XDG_CONFIG_HOME", ".config");
  return config.empty() ? config : config + "/mimeapps.list";
}

bool DesktopEntryCanRun(const std::string& ExePath) {
  // freedesktop.org's desktop entry format allows no control character in a value
  // and escapes only newline, tab and carriage return: a path with another
  // one cannot be written so that the desktop runs that path.
  return std::none_of(ExePath.begin(), ExePath.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n' && c != '\t' && c != '\r') || byte == 0x7f;
  });
}

bool WriteDesktopAssociation(const std::string& ExePath) {
  if (!DesktopEntryCanRun(ExePath)) return false;
  try {
    const std::string desktopEntry = DesktopEntryPath(), mimeApps = MimeAppsPath();
    if (desktopEntry.empty() || mimeApps.empty()) return false;
    // A linked file stays linked: its target is the one replaced.
    if (!SaveWholeFile(desktopEntry, DesktopEntryText(ExePath))) return false;
    std::string existing;
    struct stat info {};
    // A file that is there but cannot be read whole is left alone: writing
    // ours over it would lose its other lines.
    if (::stat(mimeApps.c_str(), &info) == 0 && !ReadFileLimited(mimeApps, MaxMimeAppsBytes, existing)) {
      return false;
    }
    return SaveWholeFile(mimeApps, MimeAppsWithDefault(existing));
  } catch (const std::exception&) {
    return false;  // e.g. out of memory: the association is best effort
  }
}

}  // namespace tandor
