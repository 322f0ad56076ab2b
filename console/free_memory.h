// The free memory of the machine, the figure the DOS program asked the system
// for: what the back ends report, and what a load with nothing drawn sizes its
// blocks by.
#pragma once

#include <cstdint>

namespace console {

// Free memory in bytes: MemAvailable of /proc/meminfo, or a fallback.
uint64_t MeasureFreeMemory();

}  // namespace console
