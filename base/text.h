// Trimming the white space that line-based text files carry around their
// fields: blanks (space, tab) and the carriage return of a line ended CR LF.
#pragma once

#include <string>

namespace tandor {

std::string TrimLeft(const std::string& Text);
std::string TrimRight(const std::string& Text);
std::string Trim(const std::string& Text);

}  // namespace tandor
