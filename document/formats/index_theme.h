// A theme's index.theme: the [Icon Theme] group of a desktop entry file
// (freedesktop.org Icon Theme and Desktop Entry Specifications) with the
// keys xcurconv reads and writes.
#pragma once

#include <string>

namespace tandor {

struct TIndexTheme {
  std::string Name;  // the label shown; libXcursor goes by the folder's name
  std::string Comment;
  std::string Inherits;  // themes searched next, separated by ','
};

// Text as the value of a key: valid UTF-8 (a broken sequence becomes
// U+FFFD), every control character (C0 with CR, LF, TAB and NUL, DEL, C1) a
// space, no blank at either end (readers drop them), and '\' written "\\"
// (the desktop entry format's escape). The one way every value
// xcurconv writes into a desktop entry file is made.
std::string DesktopEntryValue(const std::string& Text);

// The file: "[Icon Theme]" and a line for each key that has a value, each
// value made by DesktopEntryValue.
std::string WriteIndexTheme(const TIndexTheme& Theme);

// The first Name=, Comment= and Inherits= of the [Icon Theme] group, blanks
// around them dropped and the escapes \s \n \t \r \\ undone; "" for a key
// that is missing. A line ends at LF (a CR before it is dropped).
TIndexTheme ReadIndexTheme(const std::string& Text);

}  // namespace tandor
