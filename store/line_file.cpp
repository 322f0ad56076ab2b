/*
 * Reads a group of indexed pieces as one stretch of the file and notes where each line's text lies
 * in the page. Without a prefix the lines stay where they were read; with one they are copied
 * behind it from the scratch buffer.
 */
#include "store/line_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

#include "console/invariants.h"

namespace store {
namespace {

// Reads out.size() bytes at `offset`; the number read, fewer at the file's end.
size_t ReadFully(int fd, uint64_t offset, std::span<char> out) {
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    // End of file and a read error both stop here; the caller sees only a short count.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

}  // namespace

std::string_view PieceText(std::string_view piece) {
  // A piece without a line feed keeps a final carriage return, which is then part of its text.
  if (!piece.ends_with('\n')) return piece;
  piece.remove_suffix(1);
  if (piece.ends_with('\r')) piece.remove_suffix(1);
  return piece;
}

void LineFile::ReadGroup(int32_t g, TextPage& page, std::vector<char>& scratch) const {
  const int32_t first = g * PieceIndex::kGroup;
  const int32_t lines = std::min(PieceIndex::kGroup, index_.Count() - first);
  LOMVIK_INVARIANT(lines > 0);
  const uint64_t from = index_.GroupBegin(g);
  const auto bytes = static_cast<size_t>(index_.GroupEnd(g) - from);
  const bool asRead = shape_.prefix.empty();
  std::vector<char>& raw = asRead ? page.text : scratch;
  raw.resize(bytes);
  const size_t got = ReadFully(fd_.get(), from, raw);
  if (got < bytes) {
    changed_ = true;
    // The buffer may still hold an earlier group's bytes, which must not pass for this one's.
    std::fill(raw.begin() + static_cast<ptrdiff_t>(got), raw.end(), '\0');
  }
  if (!asRead) page.text.clear();
  page.lines = lines;
  size_t at = 0;
  for (int32_t i = 0; i < lines; ++i) {
    const uint32_t size = index_.Bytes(first + i);
    const std::string_view text = PieceText({raw.data() + at, size});
    const auto k = static_cast<size_t>(i);
    if (asRead) {
      page.start[k] = static_cast<uint32_t>(at);
    } else if (!text.empty()) {
      page.start[k] = static_cast<uint32_t>(page.text.size());
      page.text.insert(page.text.end(), shape_.prefix.begin(), shape_.prefix.end());
      page.text.insert(page.text.end(), text.begin(), text.end());
    }
    // With prefix "| ", "ab\r\n" gives length 4; an empty line gives 0, and its start is left
    // unset, so check the length first.
    page.length[k] = static_cast<uint16_t>(text.empty() ? 0 : text.size() + shape_.prefix.size());
    at += size;
  }
}

}  // namespace store
