/*
 * Spreads numbered jobs over the calling thread and its helpers, which claim indexes from one
 * shared counter, so a slow job does not hold up the others.
 */
#include "store/parallel_jobs.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace store {

unsigned UsableCores() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (::sched_getaffinity(0, sizeof mask, &mask) == 0) {
    const int n = CPU_COUNT(&mask);
    if (n > 0) return static_cast<unsigned>(n);
  }
  // Reached when the mask cannot be read; hardware_concurrency may report 0, which becomes 1.
  return std::max(1u, std::thread::hardware_concurrency());
}

unsigned JobThreads(unsigned most) {
  rlimit space{};
  // Each thread's stack takes address space, so under a limit on it one thread does the work.
  if (::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) return 1;
  return std::max(1u, std::min(UsableCores(), most));
}

void RunJobs(int count, unsigned threads, const std::function<void(int)>& job) {
  std::atomic<int> next{0};
  std::mutex failLock;
  std::exception_ptr failure;
  const auto work = [&] {
    for (int i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      try {
        job(i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failLock);
        if (!failure) failure = std::current_exception();
        next.store(count);  // the jobs not begun are given up
      }
    }
  };
  // The caller works too: 3 jobs and 8 threads give min(8, 3) - 1 = 2 helpers, and 0 jobs give
  // none.
  const unsigned helpers = std::min(std::max(threads, 1u), static_cast<unsigned>(std::max(count, 1))) - 1;
  {
    std::vector<std::jthread> workers;
    try {
      workers.reserve(helpers);
      for (unsigned t = 0; t < helpers; ++t) workers.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: those started and this one do the rest.
    } catch (const std::bad_alloc&) {
    }
    work();
  }  // the workers are joined here
  // Needs no lock, since the joined workers can no longer write it.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace store
