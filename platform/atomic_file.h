// Writing a whole file so that readers see either the old or the new
// contents, never a part: a temporary file in the same folder, flushed to
// disk, then renamed over the target.
#pragma once

#include <cstddef>
#include <string>

namespace tandor {

// Creates Path's folder and its parents as needed (like mkdir -p); true when
// it exists afterwards.
bool MakeDirectories(const std::string& Path);

// The folder part of a path ("." for a bare name).
std::string DirectoryOf(const std::string& Path);

// Replaces Path by Bytes atomically, creating its folder as needed. A file
// that existed keeps its permissions; a new one gets 0666 less the umask. A
// symbolic link is followed: the file it names is replaced, the link stays.
// False (and Path untouched, no temporary file left) on any failure.
bool WriteFileAtomically(const std::string& Path, const std::string& Bytes);

// Reads a whole regular file of at most MaxBytes; false when it cannot be opened,
// read, or is larger.
bool ReadFileLimited(const std::string& Path, size_t MaxBytes, std::string& Bytes);

}  // namespace tandor
