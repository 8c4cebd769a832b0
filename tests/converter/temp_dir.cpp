#include "temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace bmpico {

namespace fs = std::filesystem;

TTempDir::TTempDir() {
  std::string Pattern = (fs::temp_directory_path() / "bmpico-test-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so Pattern holds the real name only after
  // this call.
  if (mkdtemp(Pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  FPath = Pattern;
}

TTempDir::~TTempDir() {
  std::error_code Ignored;
  // A test may have left a folder read-only; open everything up first.
  fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::add, Ignored);
  for (auto It = fs::recursive_directory_iterator(FPath, Ignored); It != fs::recursive_directory_iterator();
       It.increment(Ignored)) {
    // Done as the walk meets each entry, before it descends, so a closed subfolder can be entered.
    fs::permissions(It->path(), fs::perms::owner_all, fs::perm_options::add, Ignored);
  }
  fs::remove_all(FPath, Ignored);
}

void WriteBytes(const fs::path& Path, const TBytes& Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  if (!Out) throw std::runtime_error("cannot write " + Path.string());
}

std::optional<TBytes> ReadBytes(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) return std::nullopt;
  return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

std::vector<std::string> TreeOf(const fs::path& Dir) {
  std::vector<std::string> Names;
  for (const auto& Entry : fs::recursive_directory_iterator(Dir)) {
    Names.push_back(fs::relative(Entry.path(), Dir).string());
  }
  // Directory iteration has no defined order; sorting lets tests compare whole lists.
  std::sort(Names.begin(), Names.end());
  return Names;
}

}  // namespace bmpico
