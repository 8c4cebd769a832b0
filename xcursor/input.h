// Small text files of a theme (install.inf, index.theme), read with a limit.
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

}  // namespace tandor::xcur
