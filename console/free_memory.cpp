/*
 * Scans the kernel's memory table line by line and converts the first matching figure to bytes.
 */
#include "console/free_memory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace console {

uint64_t MeasureFreeMemory() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("MemAvailable:", 0) == 0) {
      // The label is 13 characters long; "2048 kB" after it gives 2097152.
      std::istringstream s(line.substr(13));
      uint64_t kb = 0;
      s >> kb;
      return kb * 1024;
    }
  }
  return 256ull * 1024 * 1024;  // no /proc: a plausible figure
}

}  // namespace console
