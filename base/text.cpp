#include "base/text.h"

namespace tandor {

namespace {
constexpr const char* kWhiteSpace = " \t\r";
}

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
    start = end + 1;
  }
  return lines;
}

}  // namespace tandor
