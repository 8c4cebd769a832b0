/*
 * Derives hidden names in the target's own folder and creates files under random names, drawing a
 * new one whenever a name is already taken.
 */
#include "temporary_name.h"

#include <fcntl.h>

#include <cerrno>
#include <random>

#include "file_io.h"

namespace tandor {

std::string RandomSuffix() {
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 random{std::random_device{}()};
  std::string suffix;
  // sizeof counts the closing zero, so 37 - 1 gives indexes 0 to 35.
  for (int i = 0; i < 8; ++i) suffix += kDigits[random() % (sizeof kDigits - 1)];
  return suffix;
}

std::string TemporaryPrefixBeside(const std::string& Path) {
  return DirectoryOf(Path) + "/." + BaseNameOf(Path).substr(0, TemporaryNameStemBytes) + ".";
}

std::string TemporaryNameBeside(const std::string& Path) {
  return TemporaryPrefixBeside(Path) + RandomSuffix() + ".tmp";
}

TFileHandle CreateUniqueFile(const std::string& Prefix, const std::string& Suffix, mode_t Mode, std::string& Name) {
  for (int attempt = 0; attempt < TemporaryNameAttempts; ++attempt) {
    Name = Prefix + RandomSuffix() + Suffix;
    TFileHandle file(::open(Name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, Mode));
    // Only EEXIST earns another random name; any other failure, such as a missing folder, would
    // meet the next name too, so it returns at once.
    if (file.Valid() || errno != EEXIST) return file;
  }
  return TFileHandle();
}

}  // namespace tandor
