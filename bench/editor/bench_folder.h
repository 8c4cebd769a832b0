// The private folder of an editor benchmark: a temporary folder (removed
// with its contents at the end) that is also the per-user settings' home,
// with .cur files registered so that the window asks nothing at start.
#pragma once

#include <cstdlib>
#include <string>

#include "editor/reg_strings.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor {

class TBenchFolder : public testing::TTempDir {
public:
  explicit TBenchFolder(const std::string& Prefix) : TTempDir(Prefix, "/tmp") {
    ::setenv("XDG_CONFIG_HOME", (Path() + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (Path() + "/data").c_str(), 1);
    SetRegString(HKEY_CLASSES_ROOT, ".cur", "", "curfile");
  }
};

}  // namespace tandor
