// Files opened by several threads of one process: each open takes the
// file's lock (flock), and threads take turns instead of refusing each other.
#include "base/streams.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/errors.h"
#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"

namespace tandor {
namespace {

class FileTurnsTest : public ::testing::Test {
protected:
  void SetUp() override { fixtures::WriteFileBytes(Path, std::vector<uint8_t>{1, 2, 3}); }
  testing::TTempDir Dir{"file-turns"};
  std::string Path = Dir.File("shared");
};

TEST_F(FileTurnsTest, AnotherThreadWaitsForItsTurn) {
  std::atomic<bool> opened{false};
  std::atomic<bool> refused{false};
  std::thread other;
  {
    TFileStream held(Path, TFileStream::Mode::OpenRead);
    other = std::thread([&] {
      try {
        TFileStream mine(Path, TFileStream::Mode::OpenRead);
        opened = true;
      } catch (const EFOpenError&) {
        refused = true;
      }
    });
    // Time for the other thread to try while the file is held (its result
    // does not depend on it).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(opened.load());
  }
  other.join();
  EXPECT_TRUE(opened.load());
  EXPECT_FALSE(refused.load());
}

// One thread opening a file it holds is refused as before (waiting would
// never end).
TEST_F(FileTurnsTest, TheSameThreadIsRefused) {
  const TFileStream held(Path, TFileStream::Mode::OpenRead);
  EXPECT_THROW(TFileStream(Path, TFileStream::Mode::OpenRead), EFOpenError);
}

}  // namespace
}  // namespace tandor
