// Trimming the white space that line-based text files carry around their
// fields: blanks (space, tab) and the carriage return of a line ended CR LF;
// splitting such a file into its lines; ASCII case rules for the names
// such files hold.
#pragma once

#include <string>
#include <vector>

namespace tandor {

std::string TrimLeft(const std::string& Text);
std::string TrimRight(const std::string& Text);
std::string Trim(const std::string& Text);

// The lines of Text, each without its '\n'; a last line without one counts,
// an empty text has none.
std::vector<std::string> SplitLines(const std::string& Text);

// The items of a list given on a command line ("24,32,48"), split at each
// ',' and trimmed; an empty item stays (the caller refuses it). An empty
// text is one empty item.
std::vector<std::string> CommaList(const std::string& Text);

// ASCII case rules: the names they compare (file names, install.inf keys)
// are ASCII where case matters.
std::string LowerCase(std::string Text);
bool EqualsIgnoringCase(const std::string& A, const std::string& B);
bool EndsWithIgnoringCase(const std::string& Text, const std::string& Suffix);

}  // namespace tandor
