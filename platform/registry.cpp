// The registry functions over the per-user registry file. Every call reads
// the file afresh; every change writes it whole, atomically. Handles are
// entries of a small process-wide table standing for the system's.
#include "platform/registry.h"

#include <stdio.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "base/file_io.h"
#include "base/user_folders.h"
#include "platform/registry_text.h"

namespace tandor {

// Serves Windows-style registry calls from one text file. A call that works on a key takes the
// table's lock, turns the handle and subkey into a key path, loads the tree and works on that
// copy; a change counts as done only when the tree has been saved. Handles stand for paths and not
// for loaded keys, so one can outlive its key: reading or setting a value through it then gives
// ERROR_KEY_DELETED.
const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u));

namespace {

// A registry file larger than this is taken as damaged.
constexpr size_t MaxFileBytes = 1u << 20;
// The largest value data accepted.
constexpr DWORD MaxValueBytes = 1u << 16;

// The methods do not lock by themselves: callers hold Lock, and keep it from loading to saving so
// that two threads cannot overwrite each other's change. Ids run 0x1000, 0x1004 and so on and are
// not handed out again after Remove, so a closed handle is unknown rather than naming another key.
class THandleTable {
public:
  std::mutex Lock;

  HKEY Add(const TRegKeyPath& Path) {
    const uintptr_t id = FNext;
    FNext += 4;
    FKeys[id] = Path;
    return reinterpret_cast<HKEY>(id);
  }
  // The path of an open key; false for an unknown handle.
  bool PathOf(HKEY Key, TRegKeyPath& Path) const {
    // The predefined root has no entry in FKeys; it stands for the empty path and needs no
    // opening.
    if (Key == HKEY_CLASSES_ROOT) {
      Path.clear();
      return true;
    }
    auto it = FKeys.find(reinterpret_cast<uintptr_t>(Key));
    if (it == FKeys.end()) return false;
    Path = it->second;
    return true;
  }
  bool Remove(HKEY Key) { return FKeys.erase(reinterpret_cast<uintptr_t>(Key)) == 1; }

private:
  uintptr_t FNext = 0x1000;
  std::map<uintptr_t, TRegKeyPath> FKeys;
};

// A function-local static is built on first use, and C++ makes that safe between threads, so Lock
// exists before anyone asks for it.
THandleTable& Handles() {
  static THandleTable table;
  return table;
}

// The registry as read from its file.
struct TLoadedRegistry {
  TRegistryTree Tree;
  bool Damaged = false;  // the file exists but could not be read as keys
};

// A missing file gives an empty tree that is not damaged. One that is too large or does not parse
// also gives an empty tree, but with Damaged set, which tells SaveRegistry to move the old file
// away.
TLoadedRegistry LoadRegistry() {
  TLoadedRegistry loaded;
  const std::string path = RegistryFilePath();
  if (path.empty() || ::access(path.c_str(), F_OK) != 0) return loaded;
  std::string text;
  loaded.Damaged = !ReadFileLimited(path, MaxFileBytes, text) || !ParseRegistryText(text, loaded.Tree);
  return loaded;
}

// Only a call that saves moves a damaged file; one that just reads leaves it in place. The rename
// replaces an earlier ".damaged" file, so at most the latest is kept.
bool SaveRegistry(const TLoadedRegistry& Loaded) {
  const std::string path = RegistryFilePath();
  if (path.empty()) return false;
  // A damaged file is kept aside rather than overwritten.
  if (Loaded.Damaged) ::rename(path.c_str(), (path + ".damaged").c_str());
  return SaveWholeFile(path, FormatRegistryText(Loaded.Tree));
}

// The path of SubKey below the key Key.
LONG ResolvePath(HKEY Key, const char* SubKey, TRegKeyPath& Path) {
  // Path first receives the path of Key, then the names of SubKey are appended: a handle for {"a"}
  // with "b\c" gives {"a", "b", "c"}. A null or empty SubKey means the key itself.
  if (!Handles().PathOf(Key, Path)) return ERROR_INVALID_HANDLE;
  TRegKeyPath below;
  if (!SplitRegKeyPath(SubKey ? SubKey : "", below)) return ERROR_INVALID_PARAMETER;
  Path.insert(Path.end(), below.begin(), below.end());
  return ERROR_SUCCESS;
}

// The file gives each value a line of its own; a line break in a name would split it, and the next
// load would reject the whole file.
bool IsStorableValueName(const char* Name) {
  for (const char* c = Name; *c; ++c)
    if (*c == '\n' || *c == '\r') return false;
  return true;
}

}  // namespace

// An empty result means there is no place for the file: loading then gives empty keys, and a
// change ends in ERROR_ACCESS_DENIED.
std::string RegistryFilePath() {
  const std::string base = UserFolder("XDG_CONFIG_HOME", ".config");
  return base.empty() ? base : base + "/tandor/registry.reg";
}

LONG RegCreateKeyExA(HKEY Key, const char* SubKey, DWORD, char*, DWORD, REGSAM, void*, PHKEY Result,
                     DWORD* Disposition) {
  if (!Result) return ERROR_INVALID_PARAMETER;
  *Result = nullptr;
  std::lock_guard<std::mutex> guard(Handles().Lock);
  TRegKeyPath path;
  if (const LONG rc = ResolvePath(Key, SubKey, path); rc != ERROR_SUCCESS) return rc;
  TLoadedRegistry loaded = LoadRegistry();
  bool created = false;
  loaded.Tree.Create(path, created);
  // Opening an existing key writes nothing. A new key must be saved before a handle is given out,
  // so a failed save leaves *Result null.
  if (created && !SaveRegistry(loaded)) return ERROR_ACCESS_DENIED;
  if (Disposition) *Disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *Result = Handles().Add(path);
  return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY Key, const char* SubKey, DWORD, REGSAM, PHKEY Result) {
  if (!Result) return ERROR_INVALID_PARAMETER;
  *Result = nullptr;
  std::lock_guard<std::mutex> guard(Handles().Lock);
  TRegKeyPath path;
  if (const LONG rc = ResolvePath(Key, SubKey, path); rc != ERROR_SUCCESS) return rc;
  TLoadedRegistry loaded = LoadRegistry();
  if (!loaded.Tree.Find(path)) return ERROR_FILE_NOT_FOUND;
  *Result = Handles().Add(path);
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY Key, const char* ValueName, DWORD, DWORD Type, const BYTE* Data, DWORD DataSize) {
  if ((!Data && DataSize > 0) || DataSize > MaxValueBytes) return ERROR_INVALID_PARAMETER;
  const std::string name = ValueName ? ValueName : "";
  if (!IsStorableValueName(name.c_str())) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(Handles().Lock);
  TRegKeyPath path;
  if (const LONG rc = ResolvePath(Key, nullptr, path); rc != ERROR_SUCCESS) return rc;
  TLoadedRegistry loaded = LoadRegistry();
  TRegKey* key = loaded.Tree.Find(path);
  // The file may have changed since the handle was opened, so its key is looked up again and may
  // be gone.
  if (!key) return ERROR_KEY_DELETED;
  // The folded name is the map's key, so "Icon" and "ICON" are one value; Name keeps the latest
  // spelling for the file.
  TRegValue& value = key->Values[RegFoldCase(name)];
  value.Name = name;
  value.Type = Type;
  value.Data.assign(reinterpret_cast<const char*>(Data), DataSize);
  if (!SaveRegistry(loaded)) return ERROR_ACCESS_DENIED;
  return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY Key, const char* ValueName, DWORD*, DWORD* Type, BYTE* Data, DWORD* DataSize) {
  if (Data && !DataSize) return ERROR_INVALID_PARAMETER;
  std::lock_guard<std::mutex> guard(Handles().Lock);
  TRegKeyPath path;
  if (const LONG rc = ResolvePath(Key, nullptr, path); rc != ERROR_SUCCESS) return rc;
  TLoadedRegistry loaded = LoadRegistry();
  const TRegKey* key = loaded.Tree.Find(path);
  if (!key) return ERROR_KEY_DELETED;
  auto it = key->Values.find(RegFoldCase(ValueName ? ValueName : ""));
  if (it == key->Values.end()) return ERROR_FILE_NOT_FOUND;
  const TRegValue& value = it->second;
  const DWORD size = static_cast<DWORD>(value.Data.size());
  if (Type) *Type = value.Type;
  if (Data) {
    // For 8 bytes of data and *DataSize 4, this stores 8 and copies nothing, so the caller can
    // retry with a larger buffer. *Type has been set by then.
    if (*DataSize < size) {
      *DataSize = size;
      return ERROR_MORE_DATA;
    }
    if (size > 0) std::memcpy(Data, value.Data.data(), size);
  }
  if (DataSize) *DataSize = size;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY Key) {
  if (Key == HKEY_CLASSES_ROOT) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> guard(Handles().Lock);
  return Handles().Remove(Key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace tandor
