/*
 * Closes the descriptor held, if any, before taking the new one.
 */
#include "store/fd.h"

#include <unistd.h>

namespace store {

void Fd::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

}  // namespace store
