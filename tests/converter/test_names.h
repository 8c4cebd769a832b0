// A test name made from a case's text (a file name, an argument): letters
// and digits kept, every other byte an underscore, as test names allow no
// more; an empty text is "Empty".
#pragma once

#include <string>

namespace bmpico {

inline std::string TestNameOf(const std::string& Text) {
  if (Text.empty()) return "Empty";
  std::string Name;
  for (const char C : Text) {
    const bool Kept = (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9');
    Name += Kept ? C : '_';
  }
  return Name;
}

}  // namespace bmpico
