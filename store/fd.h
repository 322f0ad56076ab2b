// A file descriptor that closes itself.
#pragma once

namespace store {

// Owns one descriptor, -1 meaning none. Moving hands it over and leaves the source at -1, and
// copying is forbidden, so two objects never close the same one.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(-1); }
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset(other.fd_);
      other.fd_ = -1;
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd);

 private:
  int fd_ = -1;
};

}  // namespace store
