/*
 * Byte-wise text helpers that return new strings and do not depend on the locale. The comparisons
 * that ignore case work on lower-case copies of both sides.
 */
#include "base/text.h"

#include <algorithm>

namespace tandor {

namespace {
constexpr const char* kWhiteSpace = " \t\r";
// Bytes outside A to Z, including those of UTF-8 sequences, pass through unchanged.
char Lower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }
}  // namespace

std::string TrimLeft(const std::string& Text) {
  const size_t first = Text.find_first_not_of(kWhiteSpace);
  return first == std::string::npos ? std::string() : Text.substr(first);
}

std::string TrimRight(const std::string& Text) {
  const size_t last = Text.find_last_not_of(kWhiteSpace);
  return last == std::string::npos ? std::string() : Text.substr(0, last + 1);
}

std::string Trim(const std::string& Text) { return TrimLeft(TrimRight(Text)); }

std::vector<std::string> SplitLines(const std::string& Text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < Text.size()) {
    size_t end = Text.find('\n', start);
    if (end == std::string::npos) end = Text.size();
    lines.push_back(Text.substr(start, end - start));
    // For "a\nb\n" start goes 0, 2, 4 and the loop ends, so the final line feed adds no empty
    // line; "a\n\nb" does give one in the middle.
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> CommaList(const std::string& Text) {
  std::vector<std::string> items;
  size_t pos = 0;
  for (;;) {
    const size_t comma = Text.find(',', pos);
    // After a trailing comma pos equals the text's size, which substr allows, so "24," gives "24"
    // and an empty item.
    items.push_back(Trim(Text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos)));
    if (comma == std::string::npos) return items;
    pos = comma + 1;
  }
}

std::string LowerCase(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(), Lower);
  return Text;
}

bool EqualsIgnoringCase(const std::string& A, const std::string& B) { return LowerCase(A) == LowerCase(B); }

bool EndsWithIgnoringCase(const std::string& Text, const std::string& Suffix) {
  // The size test must come first, or the subtraction would wrap around. An empty suffix matches
  // every text.
  return Text.size() >= Suffix.size() && EqualsIgnoringCase(Text.substr(Text.size() - Suffix.size()), Suffix);
}

}  // namespace tandor
