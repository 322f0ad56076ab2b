// Independent jobs run on threads: how many cores this process may use, and
// a run of numbered jobs shared out among threads, each thread taking the
// next job not yet taken. The jobs write their results into places of their
// own (by number), so the results are in the jobs' order whatever order they
// finish in.
#pragma once

#include <functional>

namespace store {

// The CPUs this process may run on (its affinity mask, so a process pinned
// to one core gets one), or std::thread::hardware_concurrency where the mask
// cannot be read; at least 1.
unsigned UsableCores();

// The threads to run jobs on: one a usable core, `most` at most. Under an
// address-space limit (RLIMIT_AS) one: each further thread reserves its
// stack and a heap of its own (tens of megabytes of address space), which
// would leave the jobs themselves no room.
unsigned JobThreads(unsigned most);

// Runs job(0) to job(count - 1), each once, on up to `threads` threads, the
// calling thread one of them, and returns when all have run. A thread the
// system will not start (no memory for its stack) leaves its share to the
// others. The first exception a job throws is thrown here once every thread
// has stopped; jobs not yet begun then do not run.
void RunJobs(int count, unsigned threads, const std::function<void(int)>& job);

}  // namespace store
