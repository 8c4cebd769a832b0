/*
 * Turns the three theme keys into index.theme text and back. Writing passes each value through
 * DesktopEntryValue, so a value stays on one line and its backslashes are doubled; reading splits
 * the text into lines, follows which group it is in and undoes the escapes with Unescaped. Control
 * characters become spaces on writing, so they do not survive a round trip.
 */
#include "document/formats/index_theme.h"

#include <sstream>

#include "base/printable.h"
#include "base/text.h"

namespace tandor {

namespace {

const char* const GroupHeader = "[Icon Theme]";
const char* const Replacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

std::string Unescaped(const std::string& Value) {
  std::string out;
  for (size_t i = 0; i < Value.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept.
    if (Value[i] != '\\' || i + 1 == Value.size()) {
      out += Value[i];
      continue;
    }
    const char next = Value[++i];
    switch (next) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:
        out += std::string("\\") + next;  // not an escape: kept as it is
    }
  }
  return out;
}

}  // namespace

std::string DesktopEntryValue(const std::string& Text) {
  std::string clean;
  for (size_t at = 0; at < Text.size();) {
    const auto c = static_cast<unsigned char>(Text[at]);
    if (c < 0x20 || c == 0x7f) {
      clean += ' ';
      ++at;
    } else if (c < 0x80) {
      clean += c == '\\' ? "\\\\" : std::string(1, static_cast<char>(c));
      ++at;
    } else if (const size_t length = Utf8SequenceLength(Text, at); length == 0) {
      // One byte is skipped per replacement, so decoding resumes at the next byte.
      clean += Replacement;
      ++at;
    } else {
      // U+0080-U+009F, the C1 controls, are C2 80 to C2 9F.
      const bool c1 = c == 0xc2 && static_cast<unsigned char>(Text[at + 1]) < 0xa0;
      clean += c1 ? std::string(" ") : Text.substr(at, length);
      at += length;
    }
  }
  // Trimming comes last because control characters at the ends have only now become spaces:
  // "\tFoo\n" gives " Foo ", then "Foo".
  return Trim(clean);
}

std::string WriteIndexTheme(const TIndexTheme& Theme) {
  std::string text = std::string(GroupHeader) + "\n";
  const std::pair<const char*, const std::string*> keys[] = {
      {"Name", &Theme.Name}, {"Comment", &Theme.Comment}, {"Inherits", &Theme.Inherits}};
  for (const auto& [key, value] : keys) {
    // Tested after cleaning, so a value of nothing but blanks or control characters writes no
    // line.
    const std::string written = DesktopEntryValue(*value);
    if (!written.empty()) text += std::string(key) + "=" + written + "\n";
  }
  return text;
}

TIndexTheme ReadIndexTheme(const std::string& Text) {
  TIndexTheme theme;
  // Kept apart from the values so that an empty first "Name=" still wins over a later one.
  bool seen[3] = {false, false, false};
  std::string* values[3] = {&theme.Name, &theme.Comment, &theme.Inherits};
  const char* keys[3] = {"Name", "Comment", "Inherits"};
  std::istringstream lines(Text);
  std::string line;
  bool inTheme = false;
  while (std::getline(lines, line)) {
    line = Trim(line);
    // Any other group header switches reading off until the theme group appears again.
    if (!line.empty() && line.front() == '[') inTheme = line == GroupHeader;
    if (!inTheme) continue;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // The match is exact and case-sensitive, so "Name[de]" is not taken for "Name".
    const std::string key = Trim(line.substr(0, equals));
    for (size_t i = 0; i < 3; ++i) {
      if (key != keys[i] || seen[i]) continue;
      // The value is trimmed before unescaping, so a leading "\s" survives as a space.
      seen[i] = true;
      *values[i] = Unescaped(Trim(line.substr(equals + 1)));
    }
  }
  return theme;
}

}  // namespace tandor
