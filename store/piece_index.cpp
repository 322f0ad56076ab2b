#include "store/piece_index.h"

#include <numeric>

#include "store/invariants.h"

namespace store {

void PieceIndex::Add(uint32_t bytes) {
  LOMVIK_INVARIANT(bytes >= 1 && bytes <= kMostBytes);
  if (lengths_.size() % kGroup == 0) marks_.push_back(end_);
  lengths_.push_back(static_cast<uint8_t>(bytes - 1));
  end_ += bytes;
}

void PieceIndex::TruncateTo(int32_t count) {
  LOMVIK_INVARIANT(count >= 0 && count <= Count());
  end_ = Begin(count);
  lengths_.resize(static_cast<size_t>(count));
  marks_.resize((lengths_.size() + kGroup - 1) / kGroup);
}

void PieceIndex::Clear() {
  marks_.clear();
  lengths_.clear();
  end_ = start_;
}

void PieceIndex::StartAt(uint64_t offset) {
  LOMVIK_INVARIANT(lengths_.empty());
  start_ = end_ = offset;
}

uint64_t PieceIndex::Begin(int32_t n) const {
  LOMVIK_INVARIANT(n >= 0 && n <= Count());
  if (n == Count()) return end_;
  const int32_t g = n / kGroup;
  const auto from = lengths_.begin() + static_cast<ptrdiff_t>(g) * kGroup;
  const auto to = lengths_.begin() + n;
  // Each count is one less than its piece's bytes.
  return marks_[static_cast<size_t>(g)] + static_cast<uint64_t>(to - from) +
         std::accumulate(from, to, uint64_t{0}, [](uint64_t sum, uint8_t b) { return sum + b; });
}

uint64_t PieceIndex::GroupEnd(int32_t g) const {
  return g + 1 < Groups() ? marks_[static_cast<size_t>(g) + 1] : end_;
}

void PieceIndex::CheckWhole() const {
  if constexpr (kCheckWholeStructures) {
    uint64_t at = start_;
    for (int32_t n = 0; n < Count(); ++n) {
      if (n % kGroup == 0) LOMVIK_INVARIANT(marks_[static_cast<size_t>(n / kGroup)] == at);
      at += Bytes(n);
    }
    LOMVIK_INVARIANT(at == end_);
    LOMVIK_INVARIANT(marks_.size() == (lengths_.size() + kGroup - 1) / kGroup);
  }
}

}  // namespace store
