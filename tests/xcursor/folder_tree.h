// What a written folder holds, for comparing whole outputs: every entry
// under it by its relative path, a file by its bytes, a link by its target,
// a folder as such.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>

#include "tests/fixtures/cursor_fixtures.h"

namespace tandor::xcur::testing {

using TFolderTree = std::map<std::string, std::string>;

inline void AddTree(const std::string& Root, const std::string& Relative, TFolderTree& Tree) {
  DIR* dir = ::opendir((Root + Relative).c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string relative = Relative + "/" + name;
    const std::string path = Root + relative;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      char target[4096];
      const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
      Tree[relative] = "link " + std::string(target, n < 0 ? 0 : static_cast<size_t>(n));
    } else if (S_ISDIR(st.st_mode)) {
      Tree[relative] = "folder";
      AddTree(Root, relative, Tree);
    } else {
      const std::vector<uint8_t> bytes = tandor::fixtures::ReadFileBytes(path);
      Tree[relative] = "file " + std::string(bytes.begin(), bytes.end());
    }
  }
  ::closedir(dir);
}

inline TFolderTree FolderTree(const std::string& Root) {
  TFolderTree tree;
  AddTree(Root, "", tree);
  return tree;
}

}  // namespace tandor::xcur::testing
