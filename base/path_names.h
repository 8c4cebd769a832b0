// The folder and the name of a path, taken apart as text alone (no look-up),
// the one home that the file helpers and the temporary names both build on.
#pragma once

#include <string>

namespace tandor {

// The folder part of a path ("." for a bare name, "/" for a name in the root).
std::string DirectoryOf(const std::string& Path);

// The last component of a path.
std::string BaseNameOf(const std::string& Path);

// The last component of a path written with '/' or '\\' (the paths of a
// Windows install.inf, the names of its files).
std::string BaseName(const std::string& Path);

}  // namespace tandor
