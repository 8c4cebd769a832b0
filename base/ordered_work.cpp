#include "ordered_work.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>

namespace tandor {

size_t WorkerThreadCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : cores;
}

std::vector<std::thread> StartSignalFreeThreads(size_t Count, const std::function<void()>& Body) {
  // A new thread inherits its creator's mask: block everything for the
  // moment of the creation, so that no worker takes a signal even at its start.
  sigset_t all;
  sigset_t previous;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  std::vector<std::thread> threads;
  try {
    threads.reserve(Count);
    for (size_t i = 0; i < Count; ++i) threads.emplace_back(Body);
  } catch (const std::system_error&) {
    // The system gives no more threads: the others do the work.
  } catch (const std::bad_alloc&) {
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return threads;
}

}  // namespace tandor
