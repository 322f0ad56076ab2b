#include "store/line_runs.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "console/invariants.h"

namespace store {

LineRuns::LineRuns(size_t read) : capacity_(std::max(read, kLeastRead)) {}

bool LineRuns::Open(std::string_view path) {
  held_ = given_ = 0;
  offset_ = length_ = 0;
  if (!file_.Open(path)) return false;
  if (!buf_) buf_ = std::make_unique_for_overwrite<char[]>(capacity_);
  length_ = file_.Length();
  return true;
}

void LineRuns::Fill() {
  const size_t want = static_cast<size_t>(std::min<uint64_t>(capacity_ - held_, length_ - offset_));
  if (want == 0) return;
  if (!file_.ReadAt(offset_, std::span<char>(buf_.get() + held_, want))) {
    length_ = offset_;  // the file is shorter than it was: it ends here
    return;
  }
  held_ += want;
  offset_ += want;
}

LineRun LineRuns::Next() {
  if (!file_.IsOpen()) return {};
  char* const buf = buf_.get();
  std::memmove(buf, buf + given_, held_ - given_);
  held_ -= given_;
  given_ = 0;
  Fill();
  if (held_ == 0) return {};
  if (const void* lf = ::memrchr(buf, '\n', held_); lf != nullptr) {
    given_ = static_cast<size_t>(static_cast<const char*>(lf) - buf) + 1;
    return {{buf, given_}, true};
  }
  if (offset_ == length_) {
    given_ = held_;
    return {{buf, given_}, false};
  }
  // The buffer is full and holds no line feed: the line's pieces that are
  // sure to be whole, each with a byte after it that is no line feed.
  LOMVIK_INVARIANT(held_ == capacity_);
  given_ = (held_ - 1) / kPieceChars * kPieceChars;
  return {{buf, given_}, false};
}

}  // namespace store
