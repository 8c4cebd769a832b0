// Base of the tests that run bmpico: each test gets its own folder, which
// is also the child's working folder.
#pragma once

#include "image_fixtures.h"
#include "process_runner.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bmpico {

class TConverterTest : public ::testing::Test {
protected:
  const std::filesystem::path& Dir() const { return FDir.Path(); }

  TRunResult Run(const std::vector<std::string>& Arguments, TRunOptions Options = {}) {
    if (Options.WorkDir.empty()) Options.WorkDir = Dir();
    return RunBmpico(Arguments, Options);
  }

  // Lets the unprivileged user reach and read the test's folder.
  void OpenFolderToOthers() {
    std::filesystem::permissions(Dir(), std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
  }

private:
  TTempDir FDir;
};

// An exclusive flock held on a file by the test process itself, as another
// program holding the file would.
class THeldLock {
public:
  explicit THeldLock(const std::filesystem::path& Path);
  ~THeldLock();
  THeldLock(const THeldLock&) = delete;
  THeldLock& operator=(const THeldLock&) = delete;

private:
  int FHandle;
};

constexpr int StreamErrorExit = 217;

}  // namespace bmpico
