/*
 * Keeps the piece sizes as single bytes in fixed chunks, with a 64-bit offset marked at every
 * kGroup-th piece. Add appends at the end and TruncateTo cuts back to a count; both must keep
 * marks_, chunks_, count_ and end_ in step, since Begin and GroupEnd trust them together.
 */
#include "store/piece_index.h"

#include <cstring>

#include "console/invariants.h"

namespace store {

PieceIndex::PieceIndex(const PieceIndex& other) : marks_(other.marks_), count_(other.count_), end_(other.end_) {
  chunks_.reserve(other.chunks_.size());
  for (const Chunk& c : other.chunks_) {
    chunks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(kChunk));
    std::memcpy(chunks_.back().get(), c.get(), kChunk);
  }
}

PieceIndex& PieceIndex::operator=(const PieceIndex& other) {
  // The copy is complete before it is moved in, so running out of memory leaves this index as it
  // was.
  if (this != &other) *this = PieceIndex(other);
  return *this;
}

void PieceIndex::Add(uint32_t bytes) {
  LOMVIK_INVARIANT(bytes >= 1 && bytes <= kMostBytes);
  LOMVIK_INVARIANT(count_ < INT32_MAX);
  if (count_ % kGroup == 0) marks_.push_back(end_);
  if (count_ % kChunk == 0 && static_cast<size_t>(count_ >> kChunkBits) == chunks_.size())
    chunks_.push_back(std::make_unique_for_overwrite<uint8_t[]>(kChunk));
  chunks_[static_cast<size_t>(count_ >> kChunkBits)][static_cast<size_t>(count_ & (kChunk - 1))] =
      static_cast<uint8_t>(bytes - 1);
  ++count_;
  end_ += bytes;
}

void PieceIndex::TruncateTo(int32_t count) {
  LOMVIK_INVARIANT(count >= 0 && count <= count_);
  // Must come before the lines below: Begin still needs the old count_, and with count_ already
  // lowered it would return the old end_.
  end_ = Begin(count);
  count_ = count;
  // Rounded up, so a partly filled group keeps its mark: 65 pieces keep two, 64 one, 0 none.
  marks_.resize(static_cast<size_t>((count + kGroup - 1) / kGroup));
  chunks_.resize(static_cast<size_t>((count + kChunk - 1) / kChunk));
}

uint64_t PieceIndex::Begin(int32_t n) const {
  LOMVIK_INVARIANT(n >= 0 && n <= count_);
  if (n == count_) return end_;
  // Piece 130 lies in group 2: its offset is marks_[2] plus the bytes of pieces 128 and 129.
  const int32_t g = n / kGroup;
  uint64_t at = marks_[static_cast<size_t>(g)];
  // Each count is one less than its piece's bytes.
  for (int32_t k = g * kGroup; k < n; ++k) at += uint64_t{Count1(k)} + 1;
  return at;
}

uint64_t PieceIndex::GroupEnd(int32_t g) const { return g + 1 < Groups() ? marks_[static_cast<size_t>(g) + 1] : end_; }

void PieceIndex::CheckWhole() const {
  if constexpr (console::kCheckWholeStructures) {
    uint64_t at = 0;
    for (int32_t n = 0; n < count_; ++n) {
      if (n % kGroup == 0) LOMVIK_INVARIANT(marks_[static_cast<size_t>(n / kGroup)] == at);
      at += Bytes(n);
    }
    LOMVIK_INVARIANT(at == end_);
    LOMVIK_INVARIANT(marks_.size() == static_cast<size_t>((count_ + kGroup - 1) / kGroup));
  }
}

}  // namespace store
