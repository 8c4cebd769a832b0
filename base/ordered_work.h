// Work spread over threads, its results used in order: Work(i) for each i
// runs on a pool of worker threads, Use(i, result) on the calling thread in
// the order of i. The workers run ahead of Use by a bounded window, so that
// a long batch never holds more than a few results at once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace tandor {

// One worker thread per core (std::thread::hardware_concurrency), at least one.
size_t WorkerThreadCount();

// Results a worker may be ahead of their use, per worker thread: enough to
// keep every core busy while one result is used.
constexpr size_t ResultsAheadPerThread = 2;

// Starts up to Count threads running Body, with every signal blocked in
// them: a signal sent to the process then goes to the other threads, whose
// handlers may rely on their masks (a clean-up that blocks its signals
// while it changes what its handler reads). Fewer threads (maybe none)
// when the system gives no more.
std::vector<std::thread> StartSignalFreeThreads(size_t Count, const std::function<void()>& Body);

template <typename TResult>
class TOrderedWork {
public:
  // Work(i) for i from 0 to Count - 1 on Threads workers.
  TOrderedWork(size_t Count, std::function<TResult(size_t)> Work, size_t Threads)
      : FCount(Count),
        FWork(std::move(Work)),
        FWindow(ResultsAheadPerThread * (Threads == 0 ? 1 : Threads)),
        FSlots(FWindow) {
    FWorkers = StartSignalFreeThreads(Threads, [this] { Run(); });
  }
  // Waits for the workers to finish the work they hold; the rest is never done.
  ~TOrderedWork() {
    {
      const std::lock_guard<std::mutex> lock(FMutex);
      FStop = true;
    }
    FRoom.notify_all();
    for (std::thread& worker : FWorkers) worker.join();
  }
  TOrderedWork(const TOrderedWork&) = delete;
  TOrderedWork& operator=(const TOrderedWork&) = delete;

  // The next result in order, waiting for it (made here when no worker
  // could be started); an exception of its Work is thrown here.
  TResult Next() {
    if (FWorkers.empty()) return FWork(FTaken++);
    std::unique_lock<std::mutex> lock(FMutex);
    TSlot& slot = FSlots[FTaken % FWindow];
    FReady.wait(lock, [&] { return slot.Done; });
    TSlot taken = std::move(slot);
    slot = TSlot{};
    ++FTaken;
    lock.unlock();
    FRoom.notify_all();
    if (taken.Error) std::rethrow_exception(taken.Error);
    return std::move(*taken.Result);
  }

private:
  struct TSlot {
    bool Done = false;
    std::optional<TResult> Result;
    std::exception_ptr Error;
  };

  // A worker: takes the next index while the window has room, until all
  // are taken or the work stops.
  void Run() {
    std::unique_lock<std::mutex> lock(FMutex);
    for (;;) {
      FRoom.wait(lock, [&] { return FStop || FClaimed == FCount || FClaimed < FTaken + FWindow; });
      if (FStop || FClaimed == FCount) return;
      const size_t index = FClaimed++;
      lock.unlock();
      TSlot done;
      try {
        done.Result.emplace(FWork(index));
      } catch (...) {
        done.Error = std::current_exception();
      }
      done.Done = true;
      lock.lock();
      // Index's slot is free: index - FWindow was taken before index could be claimed.
      FSlots[index % FWindow] = std::move(done);
      FReady.notify_all();
    }
  }

  const size_t FCount;
  const std::function<TResult(size_t)> FWork;
  const size_t FWindow;
  std::mutex FMutex;
  std::condition_variable FReady;  // a slot was filled
  std::condition_variable FRoom;   // a result was taken, or the work stops
  std::vector<TSlot> FSlots;       // result i in slot i % FWindow
  size_t FClaimed = 0;             // indexes given to workers
  size_t FTaken = 0;               // results taken by Next
  bool FStop = false;
  std::vector<std::thread> FWorkers;
};

// Use(i, Work(i)) for i from 0 to Count - 1, in that order, Work running on
// Threads workers (on the calling thread for one input or one thread). An
// exception of Work(i) comes out in Use's place; Work must touch nothing
// shared without a lock.
template <typename TResult>
void ForEachInOrder(size_t Count, const std::function<TResult(size_t)>& Work,
                    const std::function<void(size_t, TResult)>& Use, size_t Threads = WorkerThreadCount()) {
  if (Count <= 1 || Threads <= 1) {
    for (size_t i = 0; i < Count; ++i) Use(i, Work(i));
    return;
  }
  TOrderedWork<TResult> work(Count, Work, Threads < Count ? Threads : Count);
  for (size_t i = 0; i < Count; ++i) Use(i, work.Next());
}

}  // namespace tandor
