// Small whole files read with a limit: the text files of a theme
// (install.inf, index.theme), configurations and their PNG frames.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandor::xcur {

// Largest install.inf or index.theme read: real ones hold a few kilobytes.
constexpr int64_t MaxTextFileBytes = 1 << 20;

// The whole file Path (opened as the document opens files: locked, regular
// files only), at most MaxTextFileBytes; EInputRefused otherwise.
std::vector<uint8_t> ReadTextFile(const std::string& Path);

// The whole file Path, opened the same way, of at most MaxBytes; What names
// the kind of file in the refusal ("a configuration", "a PNG frame").
std::vector<uint8_t> ReadFileUpTo(const std::string& Path, int64_t MaxBytes, const std::string& What);

}  // namespace tandor::xcur
