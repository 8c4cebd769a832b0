// Writing outputs: never half-written (a temporary file in the same folder,
// renamed over the name), and an existing name replaced only when asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tandor::xcur {

// Writes Bytes to Path atomically. Without Replace, an existing Path (a
// file, link or anything else) refuses with EInputRefused; Path naming the
// same file as Input (when Input is not empty) always does.
void WriteOutputFile(const std::string& Path, const std::vector<uint8_t>& Bytes, bool Replace,
                     const std::string& Input = "");

// Makes Folder/Name a symbolic link to Target (a name in the same folder),
// atomically: a temporary link renamed over the name. Without Replace an
// existing name refuses with EInputRefused.
void WriteRelativeLink(const std::string& Folder, const std::string& Name, const std::string& Target, bool Replace);

// Creates Path and its missing parents as folders; EInputRefused on failure.
void MakeFolders(const std::string& Path);

bool IsFolder(const std::string& Path);
bool Exists(const std::string& Path);  // anything, links included, even dangling

}  // namespace tandor::xcur
