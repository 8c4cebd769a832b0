/*
 * Joins a stem, a key and a random part into one file name, and recovers the key from such a name.
 * Building goes from left to right, but parsing starts at the right end, because the stem comes
 * from a file name and may hold dots and dashes of its own. The stem and the random part are not
 * checked when parsing.
 */
#include "save_copy_name.h"

#include <cstdio>

namespace tandor {

namespace {

std::string Hex(uint64_t Value) {
  char text[17];
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(Value));
  return text;
}

// Reads a hexadecimal number of at most 16 digits from Text at At, up to
// End (exclusive); false for anything else.
bool ParseHex(const std::string& Text, size_t At, size_t End, uint64_t& Value) {
  constexpr size_t kMaxDigits = 16;  // 64 bits
  if (End <= At || End - At > kMaxDigits) return false;
  Value = 0;
  for (size_t i = At; i < End; ++i) {
    const char c = Text[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    // Sixteen digits of four bits fill the value exactly, so the length limit above keeps the
    // shift from losing digits.
    Value = Value << 4 | static_cast<uint64_t>(digit);
  }
  return true;
}

}  // namespace

std::string SaveCopyName(const std::string& Stem, const TSaveCopyKey& Key, const std::string& Random,
                         const char* Suffix) {
  return Stem + "." + Hex(Key.Device) + "-" + Hex(Key.Inode) + "-" + Hex(Key.PathHash) + "." + Random + Suffix;
}

bool ParseSaveCopyName(const std::string& Name, const std::string& Suffix, TSaveCopyKey& Key) {
  if (Name.size() <= Suffix.size() || Name.compare(Name.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
    return false;
  // In "a.b.1-2-3.xy.old" this finds the dot before "xy" and the next search the one before
  // "1-2-3".
  const size_t randomDot = Name.rfind('.', Name.size() - Suffix.size() - 1);
  if (randomDot == std::string::npos || randomDot == 0) return false;
  const size_t keyDot = Name.rfind('.', randomDot - 1);
  if (keyDot == std::string::npos) return false;
  const size_t dash1 = Name.find('-', keyDot + 1);
  const size_t dash2 = dash1 == std::string::npos ? dash1 : Name.find('-', dash1 + 1);
  // On false, Key may already be partly overwritten.
  return dash2 != std::string::npos && dash2 < randomDot && ParseHex(Name, keyDot + 1, dash1, Key.Device) &&
         ParseHex(Name, dash1 + 1, dash2, Key.Inode) && ParseHex(Name, dash2 + 1, randomDot, Key.PathHash);
}

}  // namespace tandor
