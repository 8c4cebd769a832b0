#include "editor/desktop_association.h"

#include <sys/stat.h>

#include <exception>
#include <vector>

#include "base/file_io.h"
#include "base/user_folders.h"
#include "base/text.h"
#include "desktop_entry.h"

namespace tandor {
namespace {

// mimeapps.list is a small text file; a larger one is left alone.
constexpr size_t MaxMimeAppsBytes = size_t{1} << 20;

std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    lines.push_back(Text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool IsGroupHeader(const std::string& Line) {
  const std::string text = Trim(Line);
  return !text.empty() && text.front() == '[';
}

// The key of a "key=value" line, or empty.
std::string KeyOf(const std::string& Line) {
  const size_t equals = Line.find('=');
  if (equals == std::string::npos) return "";
  return Trim(Line.substr(0, equals));
}

// "image/x-win-bitmap=tandor.desktop;" followed by the applications the
// line named before (as fallbacks), tandor.desktop itself not repeated.
std::string DefaultLine(const std::string& OldLine) {
  std::string value = std::string(DesktopFileName) + ";";
  if (!OldLine.empty()) {
    const std::string old = Trim(OldLine.substr(OldLine.find('=') + 1));
    size_t start = 0;
    while (start < old.size()) {
      size_t end = old.find(';', start);
      if (end == std::string::npos) end = old.size();
      const std::string id = Trim(old.substr(start, end - start));
      if (!id.empty() && id != DesktopFileName) value += id + ";";
      start = end + 1;
    }
  }
  return std::string(CursorMimeType) + "=" + value;
}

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

std::string MimeAppsWithDefault(const std::string& Existing) {
  std::vector<std::string> lines = SplitLines(Existing);
  size_t group = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Trim(lines[i]) == "[Default Applications]") {
      group = i;
      break;
    }
  }
  if (group == lines.size()) {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.push_back("");
    lines.push_back("[Default Applications]");
    lines.push_back(DefaultLine(""));
  } else {
    size_t end = group + 1;
    while (end < lines.size() && !IsGroupHeader(lines[end])) ++end;
    size_t found = end;
    for (size_t i = group + 1; i < end; ++i) {
      if (KeyOf(lines[i]) != CursorMimeType) continue;
      if (found == end) {
        found = i;
        lines[i] = DefaultLine(lines[i]);
      } else {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));  // a repeated key
        --i;
        --end;
      }
    }
    if (found == end) {
      size_t insert = end;
      while (insert > group + 1 && Trim(lines[insert - 1]).empty()) --insert;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), DefaultLine(""));
    }
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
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

bool WriteDesktopAssociation(const std::string& ExePath) {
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
