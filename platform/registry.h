// A per-user registry of keys under HKEY_CLASSES_ROOT with default and named
// string values, kept in a file in the registry export text format
// ($XDG_CONFIG_HOME/tandor/registry.reg, default ~/.config/tandor/):
//   REGEDIT4
//
//   [HKEY_CLASSES_ROOT\.cur]
//   @="curfile"
// Writes are atomic (temporary file, then rename). A missing or damaged
// file reads as empty keys.
#pragma once

#include <string>

#include "platform/registry_types.h"

namespace tandor {

extern const HKEY HKEY_CLASSES_ROOT;

LONG RegCreateKeyExA(HKEY Key, const char* SubKey, DWORD Reserved, char* Class, DWORD Options, REGSAM Desired,
                     void* SecurityAttributes, PHKEY Result, DWORD* Disposition);
LONG RegOpenKeyExA(HKEY Key, const char* SubKey, DWORD Options, REGSAM Desired, PHKEY Result);
// Data of REG_SZ values includes the terminating zero.
LONG RegSetValueExA(HKEY Key, const char* ValueName, DWORD Reserved, DWORD Type, const BYTE* Data, DWORD DataSize);
// With Data null, stores the size in *DataSize. With a buffer too small:
// ERROR_MORE_DATA and the size needed.
LONG RegQueryValueExA(HKEY Key, const char* ValueName, DWORD* Reserved, DWORD* Type, BYTE* Data, DWORD* DataSize);
LONG RegCloseKey(HKEY Key);

// Where the registry file lives.
std::string RegistryFilePath();

}  // namespace tandor
