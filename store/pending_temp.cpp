#include "store/pending_temp.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace store {
namespace {

// A signal handler receives nothing but the signal's number, so what it
// removes can only be at file scope. The name is written before the
// descriptor is set and the descriptor cleared before the name changes, so
// a handler sees either nothing or a whole name.
struct PendingTemp {
  volatile sig_atomic_t dirFd = -1;
  char name[64] = {};
};
PendingTemp gPending;

}  // namespace

void RecordPendingTemp(int dirFd, const char* name) {
  gPending.dirFd = -1;
  std::strncpy(gPending.name, name, sizeof gPending.name - 1);
  gPending.name[sizeof gPending.name - 1] = '\0';
  gPending.dirFd = dirFd;
}

void ClearPendingTemp() { gPending.dirFd = -1; }

void RemovePendingTemp() {
  const int dirFd = gPending.dirFd;
  if (dirFd < 0) return;
  gPending.dirFd = -1;
  ::unlinkat(dirFd, gPending.name, 0);
}

}  // namespace store
