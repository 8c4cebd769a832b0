// The keys and values of the registry in memory, and their text form in the
// registry export format:
//   REGEDIT4
//
//   [HKEY_CLASSES_ROOT\curfile\DefaultIcon]
//   @="%1"
//   "name"="a \"quoted\" \\ value"
//   "bytes"=hex(7):61,00,00
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/registry_types.h"

namespace tandor {

// A key's path below HKEY_CLASSES_ROOT, one name per level.
using TRegKeyPath = std::vector<std::string>;

struct TRegValue {
  std::string Name;  // as given; empty for the key's default value
  DWORD Type = REG_NONE;
  std::string Data;  // the bytes as stored
};

struct TRegKey {
  TRegKeyPath Path;                         // names as first given
  std::map<std::string, TRegValue> Values;  // by lower-case name
};

// Names of keys and values compare without regard to ASCII case.
std::string RegFoldCase(const std::string& Name);
TRegKeyPath RegFoldCase(const TRegKeyPath& Path);

// A key lies at most 512 levels deep (Microsoft, "Registry element size
// limits").
constexpr size_t MaxRegistryKeyDepth = 512;
// The names of every key's path, counted over all keys, that a tree may
// hold: each key keeps its whole path, so that a text of deep keys would
// otherwise take memory growing as the square of its length.
// Room for two chains of the deepest keys (512 x 513 / 2 names each).
constexpr size_t MaxRegistryKeyNames = MaxRegistryKeyDepth * (MaxRegistryKeyDepth + 1);

// Splits "a\b\c" into its names; false for an empty name, a name longer
// than 255 bytes or one with control characters, or more than
// MaxRegistryKeyDepth names. The empty text is the key itself (no names).
bool SplitRegKeyPath(const std::string& Text, TRegKeyPath& Path);

class TRegistryTree {
public:
  TRegistryTree();  // holds the root key alone

  TRegKey* Find(const TRegKeyPath& Path);
  // Creates the key and every missing parent; Created tells whether the key
  // itself was new.
  TRegKey& Create(const TRegKeyPath& Path, bool& Created);
  const std::map<TRegKeyPath, TRegKey>& Keys() const { return FKeys; }
  // The names of every key's path, all keys counted.
  size_t NameCount() const { return FNameCount; }

private:
  std::map<TRegKeyPath, TRegKey> FKeys;  // by folded path: parents first
  size_t FNameCount = 0;
};

// Reads the text form into Tree; false, with Tree holding the root alone,
// when the text is not a well-formed export of HKEY_CLASSES_ROOT keys, or
// its keys hold more than MaxRegistryKeyNames names.
bool ParseRegistryText(const std::string& Text, TRegistryTree& Tree);
std::string FormatRegistryText(const TRegistryTree& Tree);

}  // namespace tandor
