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

#include <cstdint>
#include <string>

namespace tandor {

using LONG = int32_t;
using DWORD = uint32_t;
using BYTE = uint8_t;
using REGSAM = uint32_t;
struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;

extern const HKEY HKEY_CLASSES_ROOT;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_KEY_DELETED = 1018;
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr REGSAM KEY_READ = 0x20019;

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
