#include "test_support.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace tandor::testing {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/tandor-doc-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  FPath = pattern;
}

TempDir::~TempDir() {
  for (const std::string& name : List()) {
    const std::string path = File(name);
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      ::chmod(path.c_str(), 0700);
      ::rmdir(path.c_str());
    } else {
      ::unlink(path.c_str());
    }
  }
  ::chmod(FPath.c_str(), 0700);
  ::rmdir(FPath.c_str());
}

std::vector<std::string> TempDir::List() const {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(FPath.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void LoadBytes(TCursorData& Data, const std::vector<uint8_t>& Bytes) {
  TMemoryStream stream(Bytes);
  Data.LoadFromStream(stream);
}

std::vector<uint8_t> SaveBytes(TCursorData& Data, int32_t Index) {
  TMemoryStream stream;
  Data.SaveToStream(Index, stream);
  return stream.Bytes();
}

}  // namespace tandor::testing
