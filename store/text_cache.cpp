/*
 * Serves lines out of whole groups held in a fixed number of slots. Line works out the group and
 * the place in it, and Fetch finds the group's slot or reads the group over the slot with the
 * oldest clock stamp. Slots are matched by the LineFile's address, so a file must be forgotten
 * before its address serves another.
 */
#include "store/text_cache.h"

#include <algorithm>

#include "console/invariants.h"

namespace store {

TextCache::Slot& TextCache::Fetch(const LineFile& file, int32_t group) {
  // The slot read last already bears the newest stamp, so a repeated hit needs neither a search
  // nor a new one.
  if (last_ < slots_.size() && slots_[last_].file == &file && slots_[last_].group == group) return slots_[last_];
  ++clock_;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].file == &file && slots_[i].group == group) {
      last_ = i;
      slots_[i].used = clock_;
      return slots_[i];
    }
  }
  if (slots_.size() < kPages) {
    slots_.emplace_back();
    last_ = slots_.size() - 1;
  } else {
    last_ = static_cast<size_t>(
        std::min_element(slots_.begin(), slots_.end(), [](const Slot& a, const Slot& b) { return a.used < b.used; }) -
        slots_.begin());
  }
  Slot& slot = slots_[last_];
  // If the read throws, the slot matches no file and its half-read page is never served.
  slot.file = nullptr;  // not this group's until it is read whole
  file.ReadGroup(group, slot.page, scratch_);
  ++groupsRead_;
  slot.file = &file;
  slot.group = group;
  slot.used = clock_;
  return slot;
}

std::string_view TextCache::Line(const LineFile& file, int32_t n) {
  LOMVIK_INVARIANT(n >= 0 && n < file.Index().Count());
  const Slot& slot = Fetch(file, n / PieceIndex::kGroup);
  const auto i = static_cast<size_t>(n % PieceIndex::kGroup);
  const TextPage& page = slot.page;
  if (page.length[i] == 0) return file.Shape().empty;
  return {page.text.data() + page.start[i], page.length[i]};
}

void TextCache::Forget(const LineFile& file, int32_t fromGroup) {
  for (Slot& s : slots_) {
    if (s.file == &file && s.group >= fromGroup) {
      s.file = nullptr;
      s.group = -1;
    }
  }
}

size_t TextCache::HeldBytes() const {
  size_t n = slots_.capacity() * sizeof(Slot) + scratch_.capacity();
  for (const Slot& s : slots_) n += s.page.text.capacity();
  return n;
}

}  // namespace store
