/*
 * Reads the fixed-size node records, and the text that may go with one node. ReadNodeDab takes the
 * file in one read, splits it into whole records and leftover bytes, and decodes each record byte
 * by byte, so neither struct padding nor the machine's byte order matters. ReadNodeExt reads its
 * single record straight from its offset.
 */
#include "store/node_dab.h"

#include <algorithm>

#include "console/invariants.h"
#include "store/small_file.h"
#include "store/text_file.h"
#include "store/text_reader.h"

namespace store {
namespace {

uint16_t Word(std::span<const char, kNodeRecordSize> b, size_t at) {
  // The casts keep a byte of 0x80 or more from being sign-extended over the other half; bytes 34
  // 12 (hex) give 0x1234.
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

uint32_t DoubleWord(std::span<const char, kNodeRecordSize> b, size_t at) {
  return uint32_t{Word(b, at)} | uint32_t{Word(b, at + 2)} << 16;
}

}  // namespace

NodeRecord ParseNodeRecord(std::span<const char, kNodeRecordSize> b) {
  NodeRecord r;
  r.status = static_cast<uint8_t>(b[0]);
  r.errors = static_cast<uint8_t>(b[1]);
  r.action = static_cast<uint8_t>(b[2]);
  r.useron = Word(b, 3);
  r.connection = Word(b, 5);
  r.misc = Word(b, 7);
  r.aux = Word(b, 9);
  r.extaux = DoubleWord(b, 11);
  return r;
}

NodeDab ReadNodeDab(std::string_view path, PathResolver& paths) {
  NodeDab dab;
  const SmallFile file = ReadSmallFile(path, paths, kNodeRecordSize * kMostNodes);
  if (!file.Read()) {
    dab.error = file.error;
    return dab;
  }
  // Counted from the file's length, not from the bytes read, which stop at kMostNodes records:
  // 3760 bytes give 250 whole records and 10 partial bytes.
  const size_t whole = static_cast<size_t>(file.length / kNodeRecordSize);
  dab.partialBytes = static_cast<size_t>(file.length % kNodeRecordSize);
  dab.beyondMost = whole > kMostNodes ? whole - kMostNodes : 0;
  const size_t read = std::min(whole, kMostNodes);
  LOMVIK_INVARIANT(file.bytes.size() >= read * kNodeRecordSize);
  dab.nodes.reserve(read);
  for (size_t n = 0; n < read; ++n)
    dab.nodes.push_back(ParseNodeRecord(
        std::span<const char, kNodeRecordSize>(file.bytes.data() + n * kNodeRecordSize, kNodeRecordSize)));
  return dab;
}

std::string ReadNodeExt(std::string_view path, PathResolver& paths, int node) {
  if (node < 1) return {};
  TextReader in(1);
  if (!in.Open(path, paths)) return {};
  char record[kNodeExtSize];
  if (!in.ReadAt(static_cast<uint64_t>(node - 1) * kNodeExtSize, record)) return {};
  const std::string_view text(record, kNodeExtSize - 1);
  return std::string(text.substr(0, text.find('\0')));
}

}  // namespace store
