/*
 * Cuts a path at its last separator, so "a/b/" gives the folder "a/b" and an empty name.
 */
#include "path_names.h"

namespace tandor {

std::string DirectoryOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  if (slash == std::string::npos) return ".";
  // Cutting before a leading slash would return an empty string.
  if (slash == 0) return "/";
  return Path.substr(0, slash);
}

std::string BaseNameOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string BaseName(const std::string& Path) {
  // Whichever separator comes last counts: "a/b\c" gives "c".
  const size_t slash = Path.find_last_of("/\\");
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

}  // namespace tandor
