// Where each piece of a file begins, in about a byte a piece. A piece (a line
// of the file, or 255 characters of a longer one) takes 1 to 256 bytes of the
// file: its characters, its line feed, and a carriage return dropped before
// it. The index keeps each piece's byte count less one, and the offset of the
// first piece of every group of kGroup; a piece's place is its group's offset
// and the counts before it in the group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace store {

class PieceIndex {
 public:
  static constexpr int32_t kGroup = 64;  // pieces per kept offset
  static constexpr uint32_t kMostBytes = 256;

  // Adds the next piece, `bytes` long in the file (1 to kMostBytes), from End() on.
  void Add(uint32_t bytes);
  // Takes the pieces from `count` on away again (a piece the file had not
  // ended, to be read again; pieces added by a reading that failed).
  void TruncateTo(int32_t count);

  int32_t Count() const { return count_; }
  // Where the pieces end: the byte after the last piece (0 when there is none).
  uint64_t End() const { return end_; }
  // Where piece n begins; n == Count() gives End().
  uint64_t Begin(int32_t n) const;
  // The bytes of piece n in the file.
  uint32_t Bytes(int32_t n) const { return uint32_t{Count1(n)} + 1; }
  // The first piece of group g and the offsets its pieces cover.
  uint64_t GroupBegin(int32_t g) const { return marks_[static_cast<size_t>(g)]; }
  uint64_t GroupEnd(int32_t g) const;
  int32_t Groups() const { return static_cast<int32_t>(marks_.size()); }

  // The bytes the index holds in memory.
  size_t HeldBytes() const {
    return marks_.capacity() * sizeof(uint64_t) + chunks_.capacity() * sizeof(Chunk) + chunks_.size() * kChunk;
  }
  // What an index of `pieces` pieces holds, about.
  static uint64_t BytesFor(uint64_t pieces) { return pieces + kChunk + (pieces / kGroup + 1) * sizeof(uint64_t) * 2; }
  PieceIndex() = default;
  PieceIndex(const PieceIndex& other);
  PieceIndex& operator=(const PieceIndex& other);
  PieceIndex(PieceIndex&&) noexcept = default;
  PieceIndex& operator=(PieceIndex&&) noexcept = default;
  ~PieceIndex() = default;

  // Asserts the index's own rules: the offsets in order, each group's counts
  // adding up to the next group's offset (a walk over every piece: test and
  // sanitizer builds only).
  void CheckWhole() const;

 private:
  // The counts are kept in chunks of kChunk, so the index grows by a chunk
  // at a time instead of doubling (and copying) what it holds.
  static constexpr int32_t kChunkBits = 12;
  static constexpr int32_t kChunk = 1 << kChunkBits;
  using Chunk = std::unique_ptr<uint8_t[]>;
  uint8_t Count1(int32_t n) const {
    return chunks_[static_cast<size_t>(n >> kChunkBits)][static_cast<size_t>(n & (kChunk - 1))];
  }

  std::vector<uint64_t> marks_;  // offset of pieces 0, kGroup, 2 * kGroup, ...
  std::vector<Chunk> chunks_;    // each piece's bytes less one
  int32_t count_ = 0;
  uint64_t end_ = 0;
};

}  // namespace store
