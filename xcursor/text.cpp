/*
 * Compares and cuts names by plain ASCII rules; both case-blind comparisons go through LowerCase,
 * so they fold letters alike.
 */
#include "xcursor/text.h"

#include <algorithm>

namespace tandor::xcur {

namespace {
char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }
}  // namespace

std::string LowerCase(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(), Lower);
  return Text;
}

bool EqualsIgnoringCase(const std::string& A, const std::string& B) { return LowerCase(A) == LowerCase(B); }

// The size test comes first because the subtraction would wrap around for a Text shorter than
// Suffix.
bool EndsWithIgnoringCase(const std::string& Text, const std::string& Suffix) {
  return Text.size() >= Suffix.size() && EqualsIgnoringCase(Text.substr(Text.size() - Suffix.size()), Suffix);
}

std::string BaseName(const std::string& Path) {
  const size_t slash = Path.find_last_of("/\\");
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

}  // namespace tandor::xcur
