// A batch converted on worker threads prints, writes and refuses exactly
// what its inputs give converted one after the other, each alone.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcurconv_run.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/cli.h"

namespace tandor::xcur {
namespace {

using Bytes = std::vector<uint8_t>;
using tandor::fixtures::ReadFileBytes;
using tandor::fixtures::WriteFileBytes;
using testing::TRun;
using testing::Xcurconv;

// Inputs of every outcome, enough of them that many are in flight at once.
constexpr int InputCount = 64;
// Batches compared, so that different interleavings of the workers show.
constexpr int BatchRuns = 4;

// The cursor files of the batch in In, and the names of its inputs in order.
std::vector<std::string> MakeInputs(const std::string& In) {
  WriteFileBytes(In + "/shared.png", tandor::fixtures::BuildPng(24, 24, [](int X, int Y) {
                   return 0xff000000u | static_cast<uint32_t>(X * 10) << 8 | static_cast<uint32_t>(Y * 10);
                 }));
  std::vector<std::string> inputs;
  for (int i = 0; i < InputCount; ++i) {
    const std::string stem = In + "/c" + std::to_string(i);
    switch (i % 8) {
      case 0:  // refused: not a cursor
        WriteFileBytes(stem + ".txt", Bytes{'h', 'i'});
        inputs.push_back(stem + ".txt");
        break;
      case 1: {  // damaged: its last entry is dropped with a note
        Bytes cut = tandor::fixtures::BuildCursorFile(3, {4});
        cut.resize(2000);
        WriteFileBytes(stem + ".cur", cut);
        inputs.push_back(stem + ".cur");
        break;
      }
      case 2:
        WriteFileBytes(stem + ".ani", fixtures::AnimatedCursor(3, {{0, 2}, {1, 3}, {2, 5}}, {32, 48}));
        inputs.push_back(stem + ".ani");
        break;
      case 3:  // refused: missing
        inputs.push_back(stem + ".cur");
        break;
      case 4: {  // configurations sharing one image: threads take turns at its lock
        const std::string config = "24 3 4 shared.png 70\n32 1 1 shared.png\n";
        WriteFileBytes(stem + ".cfg", Bytes(config.begin(), config.end()));
        inputs.push_back(stem + ".cfg");
        break;
      }
      case 5:  // refused: an existing output, without -f
        WriteFileBytes(stem + ".cur", fixtures::MultiSizeCursor({16}, i));
        inputs.push_back(stem + ".cur");
        break;
      case 6:  // one file under two names, both read at once
        WriteFileBytes(stem + ".cur", fixtures::MultiSizeCursor({16, 32, 64}, i));
        EXPECT_EQ(::link((stem + ".cur").c_str(), (stem + "-link.cur").c_str()), 0);
        inputs.push_back(stem + ".cur");
        inputs.push_back(stem + "-link.cur");
        break;
      default:
        WriteFileBytes(stem + ".cur", fixtures::MultiSizeCursor({32, 48}, i));
        inputs.push_back(stem + ".cur");
    }
  }
  return inputs;
}

// The output folder as the batch finds it: empty but for the outputs that
// exist already.
void ResetOutputs(const std::string& Out) {
  std::filesystem::remove_all(Out);
  ASSERT_EQ(::mkdir(Out.c_str(), 0755), 0);
  for (int i = 5; i < InputCount; i += 8) WriteFileBytes(Out + "/c" + std::to_string(i), Bytes{'o', 'l', 'd'});
}

std::map<std::string, Bytes> Contents(const std::string& Folder) {
  std::map<std::string, Bytes> contents;
  for (const std::string& name : tandor::testing::FolderNames(Folder))
    contents[name] = ReadFileBytes(Folder + "/" + name);
  return contents;
}

struct TBatchCase {
  const char* Name;
  std::vector<std::string> Options;
};
std::ostream& operator<<(std::ostream& Out, const TBatchCase& Case) { return Out << Case.Name; }

class BatchTest : public ::testing::TestWithParam<TBatchCase> {
protected:
  tandor::testing::TTempDir Dir{"xcurconv-batch"};
};

TEST_P(BatchTest, SameAsEachInputAloneInOrder) {
  const std::string in = Dir.File("in");
  const std::string out = Dir.File("out");
  ASSERT_EQ(::mkdir(in.c_str(), 0755), 0);
  const std::vector<std::string> inputs = MakeInputs(in);
  ResetOutputs(out);
  const auto argsFor = [&](const std::vector<std::string>& Inputs) {
    std::vector<std::string> args = GetParam().Options;
    args.insert(args.end(), {"-v", "-o", out + "/"});
    args.insert(args.end(), Inputs.begin(), Inputs.end());
    return args;
  };
  TRun alone{SuccessStatus, "", ""};
  for (const std::string& input : inputs) {
    const TRun run = Xcurconv(argsFor({input}));
    alone.ExitStatus = std::max(alone.ExitStatus, run.ExitStatus);
    alone.Out += run.Out;
    alone.Err += run.Err;
  }
  const std::map<std::string, Bytes> expected = Contents(out);
  ASSERT_EQ(alone.ExitStatus, RefusedStatus) << alone.Err;
  ASSERT_GT(expected.size(), static_cast<size_t>(InputCount) / 8);  // more than the old outputs
  for (int run = 0; run < BatchRuns; ++run) {
    ResetOutputs(out);
    const TRun batch = Xcurconv(argsFor(inputs));
    EXPECT_EQ(batch.ExitStatus, alone.ExitStatus);
    EXPECT_EQ(batch.Out, alone.Out);
    EXPECT_EQ(batch.Err, alone.Err);
    EXPECT_EQ(Contents(out), expected) << "run " << run;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, BatchTest,
                         ::testing::Values(TBatchCase{"Own", {}}, TBatchCase{"ToWindows", {"--to", "windows"}},
                                           TBatchCase{"ToPng", {"--to", "png"}}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor::xcur
