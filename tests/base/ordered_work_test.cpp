// Work on worker threads, results used in order: the order, the bounded
// window, exceptions in their place, and workers that take no signal.
#include "base/ordered_work.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <atomic>
#include <stdexcept>
#include <string>

namespace tandor {
namespace {

constexpr size_t Threads = 8;
constexpr size_t Window = ResultsAheadPerThread * Threads;

TEST(OrderedWork, ResultsAreUsedInOrder) {
  constexpr size_t count = 500;
  std::vector<size_t> used;
  ForEachInOrder<std::string>(
      count, [](size_t I) { return std::to_string(I * I); },
      [&](size_t I, std::string Result) {
        EXPECT_EQ(Result, std::to_string(I * I));
        used.push_back(I);
      },
      Threads);
  ASSERT_EQ(used.size(), count);
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(used[i], i);
}

// No work starts more than the window ahead of the results used: a long
// batch never holds all its results.
TEST(OrderedWork, WorkersStayWithinTheWindow) {
  std::atomic<size_t> usedCount{0};
  std::atomic<size_t> furthest{0};
  ForEachInOrder<size_t>(
      2000,
      [&](size_t I) {
        const size_t ahead = I - usedCount.load();
        size_t seen = furthest.load();
        while (ahead > seen && !furthest.compare_exchange_weak(seen, ahead)) {
        }
        return I;
      },
      [&](size_t, size_t) { ++usedCount; }, Threads);
  // Work(i) may start once result i - Window is taken, while it is still in use.
  EXPECT_LE(furthest.load(), Window);
  EXPECT_EQ(usedCount.load(), 2000u);
}

// An exception of Work(i) comes out where Use(i) would run: the results
// before it are used, none after.
TEST(OrderedWork, AnExceptionComesOutInItsPlace) {
  std::vector<size_t> used;
  EXPECT_THROW(ForEachInOrder<size_t>(
                   100,
                   [](size_t I) {
                     if (I == 37) throw std::runtime_error("37");
                     return I;
                   },
                   [&](size_t I, size_t) { used.push_back(I); }, Threads),
               std::runtime_error);
  ASSERT_EQ(used.size(), 37u);
  EXPECT_EQ(used.back(), 36u);
}

// An exception of Use stops the work and joins the workers (no hang, no
// thread left running).
TEST(OrderedWork, AnExceptionOfUseStopsTheWork) {
  std::atomic<size_t> done{0};
  EXPECT_THROW(ForEachInOrder<size_t>(
                   100000,
                   [&](size_t I) {
                     ++done;
                     return I;
                   },
                   [](size_t I, size_t) {
                     if (I == 3) throw std::runtime_error("stop");
                   },
                   Threads),
               std::runtime_error);
  EXPECT_LT(done.load(), 4 + Window + Threads);
}

// Signals sent to the process go to the thread that uses the results,
// whose handlers may rely on its signal mask.
TEST(OrderedWork, WorkersBlockEverySignal) {
  std::atomic<int> unblocked{0};
  ForEachInOrder<int>(
      64,
      [&](size_t) {
        sigset_t mask;
        ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGUSR1})
          if (!::sigismember(&mask, signal)) ++unblocked;
        return 0;
      },
      [](size_t, int) {}, Threads);
  EXPECT_EQ(unblocked.load(), 0);
  sigset_t mine;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_FALSE(::sigismember(&mine, SIGTERM));  // the caller's mask is back
}

TEST(OrderedWork, OneThreadRunsOnTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  ForEachInOrder<bool>(
      5, [&](size_t) { return std::this_thread::get_id() == caller; },
      [](size_t, bool OnCaller) { EXPECT_TRUE(OnCaller); }, 1);
  EXPECT_GE(WorkerThreadCount(), 1u);
}

}  // namespace
}  // namespace tandor
