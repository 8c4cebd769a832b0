// Inputs are read by their tables, never whole: sparse files of 2 GB and
// 1 TB cost the memory of their named parts only. Each conversion runs in a
// child process whose peak memory (getrusage via wait4) is checked.
#include "xcursor/input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/convert.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int64_t TwoGigabytes = int64_t{2} << 30;
constexpr int64_t OneTerabyte = int64_t{1} << 40;
// Beyond what the parent holds when it forks: far below any whole read.
constexpr long AllowedGrowthKb = 64 * 1024;

enum TOutcome { Converted = 0, Refused = 1, Failed = 2 };

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes, then a hole up to Size. False when the file system cannot hold it.
bool WriteSparse(const std::string& Path, const Bytes& Start, int64_t Size) {
  tandor::fixtures::WriteFileBytes(Path, Start);
  return ::truncate(Path.c_str(), Size) == 0;
}

struct TChildRun {
  int Outcome;
  long PeakKb;
};

TChildRun ConvertInChild(const std::string& Path) {
  std::cout << std::flush;
  const pid_t child = ::fork();
  if (child == 0) {
    int outcome = Failed;
    try {
      TNotes notes;
      outcome = ConvertFile(Path, {}, notes).Bytes.empty() ? Failed : Converted;
    } catch (const EInputRefused&) {
      outcome = Refused;
    } catch (...) {
      outcome = Failed;
    }
    ::_exit(outcome);
  }
  int status = 0;
  struct rusage usage {};
  ::wait4(child, &status, 0, &usage);
  return TChildRun{WIFEXITED(status) ? WEXITSTATUS(status) : Failed, usage.ru_maxrss};
}

class SparseInput : public ::testing::Test {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-input"};
};

TEST_F(SparseInput, AnXcursorAtTheStartOfTwoGigabytes) {
  TNotes notes;
  // 256 x 256 pixels: 256 KB of image at the start of the file.
  const Bytes xcursor = ConvertBytes(fixtures::MultiSizeCursor({256}, 1), {}, notes).Bytes;
  ASSERT_GT(xcursor.size(), 256u * 1024);
  const std::string path = Dir.File("big");
  if (!WriteSparse(path, xcursor, TwoGigabytes)) GTEST_SKIP() << "no sparse files here";
  const long before = ResidentKb();
  const TChildRun run = ConvertInChild(path);
  EXPECT_EQ(run.Outcome, Converted);
  EXPECT_LT(run.PeakKb, before + AllowedGrowthKb);
}

// Every kind's first bytes, then a terabyte of nothing: refused with a
// reason, quickly, in little memory.
TEST_F(SparseInput, ATerabyteOfEachKindIsRefusedInLittleMemory) {
  const std::pair<const char*, Bytes> starts[] = {
      {"xcursor",
       {'X', 'c', 'u', 'r', 16, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 2, 0, 0xfd, 0xff, 32, 0, 0, 0, 64, 0, 0, 0}},
      {"ani", {'R', 'I', 'F', 'F', 0xf8, 0xff, 0xff, 0xff, 'A', 'C', 'O', 'N'}},
      {"cur", {0, 0, 2, 0, 1, 0}},
      {"unknown", {'G', 'I', 'F', '8'}},
  };
  for (const auto& [kind, start] : starts) {
    const std::string path = Dir.File(kind);
    if (!WriteSparse(path, start, OneTerabyte)) GTEST_SKIP() << "no sparse files of 1 TB here";
    const long before = ResidentKb();
    const TChildRun run = ConvertInChild(path);
    EXPECT_EQ(run.Outcome, Refused) << kind;
    EXPECT_LT(run.PeakKb, before + AllowedGrowthKb) << kind;
    ::unlink(path.c_str());
  }
}

}  // namespace
}  // namespace tandor::xcur
