// Small text helpers for file names and install.inf lines (ASCII case
// rules: the names involved are ASCII).
#pragma once

#include <string>
#include <vector>

#include "base/text.h"

namespace tandor::xcur {

std::string LowerCase(std::string Text);
bool EqualsIgnoringCase(const std::string& A, const std::string& B);
bool EndsWithIgnoringCase(const std::string& Text, const std::string& Suffix);
// The last component of a path written with '/' or '\'.
std::string BaseName(const std::string& Path);

}  // namespace tandor::xcur
