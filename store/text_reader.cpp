/*
 * Reads a regular file through one buffer and hands its text out in pieces. Open measures the file
 * and sets the offsets; ReadLine then calls Refill until the buffer holds enough for one piece.
 * Refill copies each chunk's share of the file's last bytes into the tail before ReadLine can
 * overwrite a carriage return. StartAt works only between Open and the first ReadLine.
 */
#include "store/text_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "store/text_file.h"

namespace store {
bool TextReader::Open(std::string_view path) {
  PathResolver once;
  return Open(path, once);
}

bool TextReader::Open(std::string_view path, PathResolver& paths) {
  Close();
  error_ = 0;
  const std::string p = paths.Resolve(path);
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return false;
  }
  // Close keeps the buffer, so a reader opened again reuses it.
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(BufferSize() + kTail);
  fd_ = fd;
  device_ = static_cast<uint64_t>(st.st_dev);
  inode_ = static_cast<uint64_t>(st.st_ino);
  length_ = static_cast<uint64_t>(st.st_size);
  left_ = length_;
  start_ = 0;
  // Taking the smaller value keeps the subtraction from wrapping: a length of 10000 gives 5904,
  // one of 100 gives 0.
  tailFrom_ = length_ - std::min<uint64_t>(length_, kTail);
  return true;
}

bool TextReader::StartAt(uint64_t offset) {
  if (fd_ < 0 || bytesRead_ != 0 || offset > length_) return false;
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
  start_ = offset;
  left_ = length_ - offset;
  // Bytes before the starting offset are never read, so the tail must not begin ahead of it.
  tailFrom_ = std::max(tailFrom_, offset);
  return true;
}

bool TextReader::ReadAt(uint64_t offset, std::span<char> out) const {
  size_t got = 0;
  while (fd_ >= 0 && got < out.size()) {
    // pread leaves the descriptor's position alone, so the next Refill carries on where it was.
    const ssize_t n = ::pread(fd_, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return got == out.size();
}

void TextReader::KeepTail(const char* bytes, size_t n, uint64_t at) {
  const uint64_t to = at + n;
  if (to <= tailFrom_) return;
  const uint64_t from = std::max(at, tailFrom_);
  // With tailFrom_ at 5904, a read of 6000 bytes at 0 puts its last 96 at the tail's start.
  std::memcpy(buf_.get() + BufferSize() + (from - tailFrom_), bytes + (from - at), static_cast<size_t>(to - from));
}

std::string_view TextReader::Tail() const {
  const uint64_t to = start_ + bytesRead_;
  if (!buf_ || to <= tailFrom_) return {};
  return {buf_.get() + BufferSize(), static_cast<size_t>(to - tailFrom_)};
}

bool TextReader::Refill() {
  if (fd_ < 0 || left_ == 0) return false;
  char* const buf = buf_.get();
  std::memmove(buf, buf + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  // Never 0 here: ReadLine refills only while fewer than kMaxPiece + 1 bytes wait, which leaves
  // room for a chunk.
  const size_t want = static_cast<size_t>(std::min<uint64_t>({left_, chunk_, BufferSize() - end_}));
  ssize_t n;
  do {
    n = ::read(fd_, buf + end_, want);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    // Zeroing left_ makes the next Refill return false, which ends ReadLine's loop.
    left_ = 0;  // the file ended early, or cannot be read further
    return true;
  }
  KeepTail(buf + end_, static_cast<size_t>(n), start_ + bytesRead_);
  left_ -= static_cast<uint64_t>(n);
  bytesRead_ += static_cast<uint64_t>(n);
  end_ += static_cast<size_t>(n);
  return true;
}

std::string_view TextReader::ReadLine(size_t maxChars) {
  maxChars = std::min(maxChars, kMaxPiece);
  if (fd_ < 0 || maxChars == 0) return {};
  // A piece of maxChars characters can take one byte more of the file: the
  // carriage return dropped before its line feed.
  const size_t window = maxChars + 1;
  while (end_ - begin_ < window && Refill()) {
  }
  char* const at = buf_.get() + begin_;
  const size_t avail = end_ - begin_;
  // With maxChars 4, "abc\r\n" takes five bytes and gives "abc\n", while "abcd\n" gives "abcd" and
  // then "\n".
  const auto* lf = static_cast<char*>(std::memchr(at, '\n', std::min(avail, window)));
  size_t len;   // characters handed out
  size_t used;  // bytes of the file they took
  if (lf != nullptr && lf > at && lf[-1] == '\r') {
    len = static_cast<size_t>(lf - at);  // the line feed takes the carriage return's place
    used = len + 1;
    at[len - 1] = '\n';
  } else if (lf != nullptr && static_cast<size_t>(lf - at) < maxChars) {
    len = used = static_cast<size_t>(lf - at) + 1;
  } else {
    len = used = std::min(avail, maxChars);
  }
  begin_ += used;
  return {at, len};
}

void TextReader::Close() {
  // The check lets Close run on a reader that is not open, as Open and the destructor may do.
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  begin_ = end_ = 0;
  left_ = 0;
  bytesRead_ = 0;
  start_ = tailFrom_ = 0;
  length_ = 0;
  device_ = inode_ = 0;
}

}  // namespace store
