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
#include <sys/inotify.h>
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
#include "document/cursor_names.h"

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

// A batch (-o FOLDER, its inputs converted on worker threads) ended by a
// signal while its outputs are being written: the signal's clean-up runs
// as it does for one thread, and no output is in place (all of them come
// at the end). Named temporary files show that writing has begun.
class BatchSignalTest : public InterruptedTest, public ::testing::WithParamInterface<TSignalCase> {};

TEST_P(BatchSignalTest, LeavesNoTemporaryAndNoOutput) {
  constexpr int inputCount = 200;
  const std::string out = Dir.File("out");
  ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
  std::vector<std::string> args{"-o", out + "/"};
  for (int i = 0; i < inputCount; ++i) {
    args.push_back(Dir.File("c" + std::to_string(i) + ".cur"));
    tandor::fixtures::WriteFileBytes(args.back(), fixtures::MultiSizeCursor({32, 256}, i));
  }
  const pid_t child = Start(args, TRunSetup{GetParam().Named, 0}, Log);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline && HiddenNames(out).empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(::kill(child, GetParam().Signal), 0);
  const int status = Wait(child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the signal came";
  EXPECT_EQ(WTERMSIG(status), GetParam().Signal);
  EXPECT_EQ(FolderNames(out), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, BatchSignalTest,
                         ::testing::Values(TSignalCase{"Interrupt", SIGINT, true},
                                           TSignalCase{"Terminate", SIGTERM, true},
                                           TSignalCase{"HangUp", SIGHUP, true}),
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

// What a folder of outputs holds: each file's bytes and each link's
// target, by path below the folder; hidden names left out.
using TFolderContents = std::map<std::string, std::string>;

void ReadContents(const std::string& Folder, const std::string& Below, TFolderContents& Contents) {
  for (const std::string& name : FolderNames(Folder)) {
    if (name[0] == '.') continue;  // temporary names, counted apart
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

// Runs killed (SIGKILL) at moments spread over their last step: a
// theme (--theme) is left whole, the one replaced or the new one, never a
// mix; single outputs (-o FOLDER with several inputs) each hold a whole
// file, old or new. The temporary names a kill may leave (only during the
// last step) are gone after the next run into the same folder.
// Kills Child with SIGKILL once the Count-th name has been made or moved in
// one of Folders or in a folder made in them during the run (watched with
// inotify), or lets it end when fewer come; polls, nothing is timed. The
// events say that the outputs are being put in place, so the kill comes in
// that last step at a moment that Count varies.
void KillAfterNameEvents(pid_t Child, int Count, const std::vector<std::string>& Folders) {
  const int events = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(events, 0);
  std::map<int, std::string> watches;
  const auto watch = [&](const std::string& Folder) {
    const int id = ::inotify_add_watch(events, Folder.c_str(), IN_CREATE | IN_MOVED_TO);
    if (id >= 0) watches[id] = Folder;
  };
  for (const std::string& folder : Folders) watch(folder);
  int seen = 0;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    for (ssize_t n; (n = ::read(events, buffer, sizeof buffer)) > 0;) {
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        ++seen;
        // A new folder (a theme's sibling, its subfolders) is watched too.
        if ((event->mask & IN_CREATE) != 0 && (event->mask & IN_ISDIR) != 0 && event->len > 0)
          watch(watches[event->wd] + "/" + event->name);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (seen >= Count) {
      ::kill(Child, SIGKILL);
      break;
    }
    int status = 0;
    if (::waitpid(Child, &status, WNOHANG) == Child) {
      ::close(events);
      return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ::close(events);
  Wait(Child);
}

struct TKillCase {
  const char* Name;
  bool Theme;
};

std::ostream& operator<<(std::ostream& Out, const TKillCase& Case) { return Out << Case.Name; }

class KillTest : public InterruptedTest, public ::testing::WithParamInterface<TKillCase> {
protected:
  // The arguments of a run from the source folder From into To (made
  // first when it takes single outputs).
  std::vector<std::string> Args(const std::string& From, const std::string& To) const {
    if (GetParam().Theme) return {"-f", "--theme", From, To};
    ::mkdir(To.c_str(), 0755);
    std::vector<std::string> args{"-f", "-o", To};
    for (const std::string& name : FolderNames(From)) args.push_back(From + "/" + name);
    return args;
  }
};

TEST_P(KillTest, LeavesWholeOutputsAndNoTemporary) {
  constexpr int Runs = 40;
  // Two sources of the same names and different images; each run replaces
  // the outputs with those of the other one.
  const std::string other = Dir.File("other");
  ASSERT_EQ(::mkdir(other.c_str(), 0755), 0);
  int seed = 1000;
  for (const TRole& role : Roles())
    tandor::fixtures::WriteFileBytes(other + "/" + role.FileStems.front() + ".cur",
                                     fixtures::MultiSizeCursor({32, 256}, seed++));
  const std::string sources[2] = {Source, other};
  TFolderContents versions[2];
  for (int i = 0; i < 2; ++i) {
    // Named as Dest, since index.theme holds the folder's name.
    const std::string reference = Dir.File("reference" + std::to_string(i));
    ASSERT_EQ(::mkdir(reference.c_str(), 0755), 0);
    ASSERT_EQ(Wait(Start(Args(sources[i], reference + "/dest"), TRunSetup{}, Log)), 0);
    versions[i] = ContentsOf(reference + "/dest");
  }
  ASSERT_TRUE(versions[0] != versions[1]);
  // Up to as many events as outputs: each output that replaces makes two
  // (its temporary name, its rename), so the kills come all over the first
  // half of the last step.
  const int MaxEvents = static_cast<int>(versions[0].size());

  ASSERT_EQ(Wait(Start(Args(Source, Dest), TRunSetup{}, Log)), 0);
  int current = 0;
  int mixed = 0;
  int cut = 0;
  int left = 0;
  for (int run = 0; run < Runs; ++run) {
    const int next = 1 - current;
    const size_t hiddenBefore = HiddenCount(Dir.Path());
    // Made afresh for each run: a swap gives Dest a new folder.
    const std::vector<std::string> watched = {Dir.Path(), Dest, Cursors};
    const pid_t child = Start(Args(sources[next], Dest), TRunSetup{}, Log);
    KillAfterNameEvents(child, 1 + run * MaxEvents / Runs, watched);
    const TFolderContents now = ContentsOf(Dest);
    for (const auto& [name, bytes] : now)
      if (bytes != versions[0][name] && bytes != versions[1][name]) ++cut;
    if (now == versions[next])
      current = next;
    else if (now != versions[current])
      ++mixed;
    if (HiddenCount(Dir.Path()) > hiddenBefore) ++left;
  }
  EXPECT_EQ(cut, 0) << "outputs neither old nor new";
  if (GetParam().Theme) EXPECT_EQ(mixed, 0) << "of " << Runs << " killed runs left a mix";
  ASSERT_EQ(Wait(Start(Args(sources[1 - current], Dest), TRunSetup{}, Log)), 0);
  EXPECT_TRUE(ContentsOf(Dest) == versions[1 - current]);
  // What the kills in the last step left, the next run removed.
  EXPECT_EQ(HiddenCount(Dir.Path()), 0u) << left << " of " << Runs << " killed runs left a temporary name";
}

INSTANTIATE_TEST_SUITE_P(Outputs, KillTest,
                         ::testing::Values(TKillCase{"Theme", true}, TKillCase{"SingleFiles", false}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

}  // namespace
}  // namespace tandor::xcur
