/*
 * Stores and fetches one registry text value, each call opening and closing its own key. The
 * writer counts the terminating zero in the stored size and the reader drops it again, so the two
 * must change together.
 */
#include "editor/reg_strings.h"

namespace tandor {

bool SetRegString(HKEY RootKey, const std::string& SubKey, const std::string& ValueName, const std::string& Value) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (RegCreateKeyExA(RootKey, SubKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                      &disposition) != ERROR_SUCCESS) {
    return false;
  }
  // REG_SZ data carries its terminating zero.
  const LONG status = RegSetValueExA(key, ValueName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                                     static_cast<DWORD>(Value.size() + 1));
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

std::string GetRegString(HKEY RootKey, const std::string& SubKey, const std::string& ValueName,
                         const std::string& Default) {
  std::string result = Default;
  HKEY key = nullptr;
  if (RegOpenKeyExA(RootKey, SubKey.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
    return result;
  }
  DWORD size = 0;
  // Without a buffer this call just reports the size in bytes, which sizes the string the second
  // call fills.
  if (RegQueryValueExA(key, ValueName.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return result;
  }
  result.assign(size, '\0');
  // A value of zero bytes gives an empty string, not Default; "abc" is stored as 4 bytes and cut
  // back to 3.
  if (size > 0) {
    DWORD read = size;
    // Neither the type nor the status of this read is looked at.
    RegQueryValueExA(key, ValueName.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&result[0]), &read);
    result.resize(size - 1);  // the terminating zero
  }
  RegCloseKey(key);
  return result;
}

}  // namespace tandor
