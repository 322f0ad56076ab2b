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
namespace {

constexpr size_t kBufferSize = TextReader::kChunk + TextReader::kMaxPiece + 1;

}  // namespace

bool TextReader::Open(std::string_view path) {
  Close();
  const std::string p = ResolvePath(path);
  const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
  fd_ = fd;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  length_ = size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
  left_ = length_;
  return true;
}

size_t TextReader::DropCarriageReturns(size_t from, size_t to) {
  char* const buf = buf_.get();
  size_t out = from;
  for (size_t i = from; i < to;) {
    const void* cr = std::memchr(buf + i, '\r', to - i);
    const size_t at = cr ? static_cast<size_t>(static_cast<const char*>(cr) - buf) : to;
    std::memmove(buf + out, buf + i, at - i);
    out += at - i;
    if (at == to) break;
    if (at + 1 < to) {
      if (buf[at + 1] != '\n') buf[out++] = '\r';
    } else if (left_ > 0) {
      heldCr_ = true;  // the next chunk says whether a line feed follows
    } else {
      buf[out++] = '\r';
    }
    i = at + 1;
  }
  return out;
}

bool TextReader::Refill() {
  if (fd_ < 0 || (left_ == 0 && !heldCr_)) return false;
  char* const buf = buf_.get();
  std::memmove(buf, buf + begin_, end_ - begin_);
  end_ -= begin_;
  begin_ = 0;
  size_t at = end_;
  if (heldCr_) {
    buf[at++] = '\r';
    heldCr_ = false;
  }
  const size_t want = static_cast<size_t>(std::min<uint64_t>({left_, kChunk, kBufferSize - at}));
  ssize_t n;
  do {
    n = want > 0 ? ::read(fd_, buf + at, want) : 0;
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    left_ = 0;  // the file ended early, or cannot be read further
    n = 0;
  } else {
    left_ -= static_cast<uint64_t>(n);
    bytesRead_ += static_cast<uint64_t>(n);
  }
  end_ = DropCarriageReturns(end_, at + static_cast<size_t>(n));
  return true;
}

std::string_view TextReader::ReadLine(size_t maxChars) {
  maxChars = std::min(maxChars, kMaxPiece);
  if (fd_ < 0 || maxChars == 0) return {};
  const void* lf = nullptr;
  for (;;) {
    const size_t scan = std::min(end_ - begin_, maxChars);
    lf = std::memchr(buf_.get() + begin_, '\n', scan);
    if (lf != nullptr || end_ - begin_ >= maxChars || !Refill()) break;
  }
  const size_t avail = end_ - begin_;
  const size_t len = lf ? static_cast<size_t>(static_cast<const char*>(lf) - (buf_.get() + begin_)) + 1
                        : std::min(avail, maxChars);
  const std::string_view piece(buf_.get() + begin_, len);
  begin_ += len;
  return piece;
}

void TextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  begin_ = end_ = 0;
  left_ = 0;
  heldCr_ = false;
  bytesRead_ = 0;
  length_ = 0;
}

}  // namespace store
