// FLTK labels give '@' (symbols) and, on buttons, '&' (shortcut
// underline) a meaning of their own; captions are shown as they stand.
#pragma once

#include <string>

namespace tandor {

inline std::string LabelText(const std::string& Caption, bool HasShortcuts = false) {
  std::string text;
  text.reserve(Caption.size());
  for (char c : Caption) {
    text += c;
    if (c == '@' || (HasShortcuts && c == '&')) text += c;
  }
  return text;
}

}  // namespace tandor
