/*
 * Prints where a LOMVIK_INVARIANT condition failed, then aborts.
 */
#include "console/invariants.h"

#include <cstdio>
#include <cstdlib>

namespace console {

void InvariantBroken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "Lomvik: invariant broken at %s:%d: %s\n", file, line, what);
  // Standard error is unbuffered, so the message is already out.
  std::abort();
}

}  // namespace console
