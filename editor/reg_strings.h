// Reading and writing one text value of a registry key. Failures are told
// by the result; these never raise.
#pragma once

#include <string>

#include "platform/registry.h"

namespace tandor {

// Sets the value ValueName (empty: the key's default value) of SubKey under
// RootKey, creating the key when missing. True when the value was written.
bool SetRegString(HKEY RootKey, const std::string& SubKey, const std::string& ValueName, const std::string& Value);

// The text of the value ValueName of SubKey under RootKey, or Default when
// the key cannot be opened or the value cannot be queried.
std::string GetRegString(HKEY RootKey, const std::string& SubKey, const std::string& ValueName,
                         const std::string& Default);

}  // namespace tandor
