// A run of xcurconv --theme ended by SIGINT, SIGTERM or SIGHUP, or stopped
// by a file-size limit, leaves no temporary file: unnamed temporary files
// vanish with the process, and named ones (forced here with
// XCURCONV_NAMED_TEMPORARIES, as on a file system without unnamed files)
// are removed before the signal ends the run. A run killed (SIGKILL) leaves
// the old theme or the new one whole, and what it leaves is removed by the
// next run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "tests/fixtures/cursor_fixtures.h"
#include "tests/fixtures/temp_dir.h"
#include "tests/xcursor/xcursor_fixtures.h"
#include "xcursor/output.h"
#include "xcursor/roles.h"

#ifndef XCURCONV_PATH
#error "XCURCONV_PATH must name the xcurconv binary"
#endif

namespace tandor::xcur {
namespace {

using tandor::testing::FolderNames;

struct TRunSetup {
  bool Named = false;    // force named temporary files
  rlim_t SizeLimit = 0;  // RLIMIT_FSIZE when not 0, SIGXFSZ at its default
};

// Starts xcurconv with Args, its output going to Log; the child's id.
pid_t Start(const std::vector<std::string>& Args, const TRunSetup& Setup, const std::string& Log) {
  std::vector<char*> argv{const_cast<char*>(XCURCONV_PATH)};
  for (const std::string& arg : Args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child != 0) return child;
  const int log = ::open(Log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (log < 0 || ::dup2(log, STDOUT_FILENO) < 0 || ::dup2(log, STDERR_FILENO) < 0) ::_exit(126);
  // Whatever the test runner ignores or blocks, the child starts with the
  // default actions, as from a terminal.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) ::signal(signal, SIG_DFL);
  sigset_t none;
  ::sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  if (Setup.Named) ::setenv("XCURCONV_NAMED_TEMPORARIES", "1", 1);
  if (Setup.SizeLimit != 0) {
    const rlimit limit{Setup.SizeLimit, Setup.SizeLimit};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
  }
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

int Wait(pid_t Child) {
  int status = 0;
  ::waitpid(Child, &status, 0);
  return status;
}

// Hidden names (temporary files) in Folder.
std::vector<std::string> HiddenNames(const std::string& Folder) {
  std::vector<std::string> hidden;
  for (const std::string& name : FolderNames(Folder))
    if (name[0] == '.') hidden.push_back(name);
  return hidden;
}

class InterruptedTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A cursor for every role, large enough that the run takes a while.
    ASSERT_EQ(::mkdir(Source.c_str(), 0755), 0);
    int seed = 0;
    for (const TRole& role : Roles())
      tandor::fixtures::WriteFileBytes(Source + "/" + role.FileStems.front() + ".cur",
                                       fixtures::MultiSizeCursor({32, 256}, seed++));
  }
  tandor::testing::TTempDir Dir{"xcurconv-interrupted"};
  std::string Source = Dir.File("source");
  std::string Dest = Dir.File("dest");
  std::string Cursors = Dest + "/cursors";
  std::string Log = Dir.File("log");
};

struct TSignalCase {
  const char* Name;
  int Signal;
  bool Named;
};

class SignalTest : public InterruptedTest, public ::testing::WithParamInterface<TSignalCase> {};

TEST_P(SignalTest, LeavesNoTemporaryFile) {
  const TSignalCase& Case = GetParam();
  const pid_t child = Start({"--theme", Source, Dest}, TRunSetup{Case.Named, 0}, Log);
  // The signal comes once outputs are being written: with named files, once
  // one of them exists.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline &&
         (Case.Named ? HiddenNames(Cursors).empty() : FolderNames(Dest).empty()))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(::kill(child, Case.Signal), 0);
  const int status = Wait(child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the signal came";
  EXPECT_EQ(WTERMSIG(status), Case.Signal);
  EXPECT_EQ(HiddenNames(Cursors), std::vector<std::string>{});
  EXPECT_EQ(HiddenNames(Dest), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalTest,
    ::testing::Values(TSignalCase{"InterruptUnnamed", SIGINT, false}, TSignalCase{"TerminateUnnamed", SIGTERM, false},
                      TSignalCase{"HangUpUnnamed", SIGHUP, false}, TSignalCase{"InterruptNamed", SIGINT, true},
                      TSignalCase{"TerminateNamed", SIGTERM, true}, TSignalCase{"HangUpNamed", SIGHUP, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class SizeLimitTest : public InterruptedTest, public ::testing::WithParamInterface<bool> {};

// Past the limit a write fails: those outputs are refused (status 1) and no
// cut-off file stays. Every cursor is larger than the limit, so the theme
// converts nothing and gets no index.theme either.
TEST_P(SizeLimitTest, RefusesTheLargeOutputsAndLeavesNoTemporaryFile) {
  const pid_t child = Start({"--theme", Source, Dest}, TRunSetup{GetParam(), 64 * 1024}, Log);
  const int status = Wait(child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(HiddenNames(Cursors), std::vector<std::string>{});
  EXPECT_EQ(HiddenNames(Dest), std::vector<std::string>{});
  EXPECT_TRUE(FolderNames(Cursors).empty());  // every cursor is larger than the limit
  EXPECT_EQ(FolderNames(Dest), std::vector<std::string>({"cursors"}));
  const std::vector<uint8_t> log = tandor::fixtures::ReadFileBytes(Log);
  EXPECT_NE(std::string(log.begin(), log.end()).find("File too large"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Temporaries, SizeLimitTest, ::testing::Values(false, true),
                         [](const auto& Info) { return std::string(Info.param ? "Named" : "Unnamed"); });

// What a theme folder holds: each file's bytes and each link's target, by
// path below the folder.
using TFolderContents = std::map<std::string, std::string>;

void ReadContents(const std::string& Folder, const std::string& Below, TFolderContents& Contents) {
  for (const std::string& name : FolderNames(Folder)) {
    const std::string path = Folder + "/" + name;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      ReadContents(path, Below + name + "/", Contents);
    } else if (S_ISLNK(st.st_mode)) {
      char target[4096];
      const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
      Contents[Below + name] = "link to " + std::string(target, n > 0 ? static_cast<size_t>(n) : 0);
    } else {
      const std::vector<uint8_t> bytes = tandor::fixtures::ReadFileBytes(path);
      Contents[Below + name] = std::string(bytes.begin(), bytes.end());
    }
  }
}

TFolderContents ContentsOf(const std::string& Folder) {
  TFolderContents contents;
  ReadContents(Folder, "", contents);
  return contents;
}

// Hidden names below Folder, and in it, at any depth.
size_t HiddenCount(const std::string& Folder) {
  size_t count = 0;
  for (const std::string& name : FolderNames(Folder)) {
    if (name[0] == '.') ++count;
    if (IsFolder(Folder + "/" + name)) count += HiddenCount(Folder + "/" + name);
  }
  return count;
}

// Runs killed at moments spread over a whole run's length leave the theme
// they replace whole, or the new one whole, never a mix; and the temporary
// names a kill may leave (only during the final swap) are gone after the
// next run into the same folder.
TEST_F(InterruptedTest, KilledRunsLeaveOneWholeThemeAndNoTemporary) {
  constexpr int Runs = 40;
  // Two sources of the same names and different images; each run replaces
  // the theme with the other one.
  const std::string other = Dir.File("other");
  ASSERT_EQ(::mkdir(other.c_str(), 0755), 0);
  int seed = 1000;
  for (const TRole& role : Roles())
    tandor::fixtures::WriteFileBytes(other + "/" + role.FileStems.front() + ".cur",
                                     fixtures::MultiSizeCursor({32, 256}, seed++));
  const std::string sources[2] = {Source, other};
  TFolderContents themes[2];
  const auto started = std::chrono::steady_clock::now();
  for (int i = 0; i < 2; ++i) {
    // Named as Dest, since index.theme holds the folder's name.
    const std::string reference = Dir.File("reference" + std::to_string(i));
    ASSERT_EQ(::mkdir(reference.c_str(), 0755), 0);
    ASSERT_EQ(Wait(Start({"--theme", sources[i], reference + "/dest"}, TRunSetup{}, Log)), 0);
    themes[i] = ContentsOf(reference + "/dest");
  }
  ASSERT_TRUE(themes[0] != themes[1]);
  // The length of a run only spreads the kills over it; nothing is timed.
  const auto runLength = (std::chrono::steady_clock::now() - started) / 2;

  ASSERT_EQ(Wait(Start({"--theme", Source, Dest}, TRunSetup{}, Log)), 0);
  int current = 0;
  int mixed = 0;
  int left = 0;
  for (int run = 0; run < Runs; ++run) {
    const int next = 1 - current;
    const size_t hiddenBefore = HiddenCount(Dir.Path());
    const pid_t child = Start({"-f", "--theme", sources[next], Dest}, TRunSetup{}, Log);
    std::this_thread::sleep_for(runLength * (run + 1) / Runs);
    ::kill(child, SIGKILL);
    Wait(child);
    const TFolderContents now = ContentsOf(Dest);
    if (now == themes[next])
      current = next;
    else if (now != themes[current])
      ++mixed;
    if (HiddenCount(Dir.Path()) > hiddenBefore) ++left;
  }
  EXPECT_EQ(mixed, 0) << "of " << Runs << " killed runs";
  ASSERT_EQ(Wait(Start({"-f", "--theme", sources[1 - current], Dest}, TRunSetup{}, Log)), 0);
  EXPECT_TRUE(ContentsOf(Dest) == themes[1 - current]);
  // The kills that came during a swap left its sibling folder: the next
  // run removed it.
  EXPECT_EQ(HiddenCount(Dir.Path()), 0u) << left << " of " << Runs << " killed runs left a temporary name";
}

}  // namespace
}  // namespace tandor::xcur
