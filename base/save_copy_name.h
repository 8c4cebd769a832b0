// The names of the safety copies that writes in place keep in the state
// folder (file_io.h): <stem>.<key>.<random>.old, where <stem> is the start
// of the file's own name (for the reader of a message) and <key> is
// "<device>-<inode>-<path hash>" in hexadecimal, which ties the copy to its
// file. A copy is written as <stem>.<key>.<random>.part and renamed only
// once it is whole and on disk, so that a copy cut short is never offered
// back. The folder's names are outside text: anyone with the folder may
// put any name there.
#pragma once

#include <cstdint>
#include <string>

namespace tandor {

constexpr const char* SaveCopySuffix = ".old";
constexpr const char* SaveCopyPartSuffix = ".part";

// What a copy's name says of the file it was made of.
struct TSaveCopyKey {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  uint64_t PathHash = 0;
  friend bool operator==(const TSaveCopyKey& A, const TSaveCopyKey& B) {
    return A.Device == B.Device && A.Inode == B.Inode && A.PathHash == B.PathHash;
  }
};

// "<Stem>.<key>.<Random><Suffix>"; Random holds no '.'.
std::string SaveCopyName(const std::string& Stem, const TSaveCopyKey& Key, const std::string& Random,
                         const char* Suffix);

// The key of a copy's file name that ends in Suffix; false for any other
// name (each number 1 to 16 lower-case hexadecimal digits).
bool ParseSaveCopyName(const std::string& Name, const std::string& Suffix, TSaveCopyKey& Key);

}  // namespace tandor
