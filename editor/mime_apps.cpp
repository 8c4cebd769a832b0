#include "editor/mime_apps.h"

#include <vector>

#include "base/text.h"

namespace tandor {
namespace {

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

std::string MimeAppsWithDefault(const std::string& Existing) {
  const std::vector<std::string> lines = SplitLines(Existing);
  size_t group = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (Trim(lines[i]) == "[Default Applications]") {
      group = i;
      break;
    }
  }
  std::vector<std::string> out;
  out.reserve(lines.size() + 3);
  if (group == lines.size()) {
    out = lines;
    if (!out.empty() && !Trim(out.back()).empty()) out.push_back("");
    out.push_back("[Default Applications]");
    out.push_back(DefaultLine(""));
  } else {
    size_t end = group + 1;
    while (end < lines.size() && !IsGroupHeader(lines[end])) ++end;
    // The group's last line that is not blank: a new key goes after it.
    size_t last = end;
    while (last > group + 1 && Trim(lines[last - 1]).empty()) --last;
    bool written = false;
    // One pass: the first key line rewritten, repeats left out.
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i == last && !written) {
        out.push_back(DefaultLine(""));
        written = true;
      }
      if (i > group && i < end && KeyOf(lines[i]) == CursorMimeType) {
        if (!written) out.push_back(DefaultLine(lines[i]));
        written = true;
        continue;
      }
      out.push_back(lines[i]);
    }
    if (!written) out.push_back(DefaultLine(""));
  }
  std::string text;
  for (const std::string& line : out) text += line + "\n";
  return text;
}

}  // namespace tandor
