// The filtered view over the program. Turning a filter on moves the loaded
// document into the filter and puts in its place a document whose index
// points at the matching lines in the same blocks; clearing moves it back.
// The blocks never move, so the shown index stays valid as long as the
// whole document is held.
#include "documents/filter_view.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "documents/line_filter.h"
#include "program/filter_state.h"
#include "program/program.h"
#include "viewer/document_window.h"
#include "viewer/moves.h"
#include "viewer/text_prompt.h"

namespace frame {
namespace {

// The document of the kept lines, over the blocks of `whole`.
store::Document ShownDocument(const store::Document& whole, const std::vector<int32_t>& kept) {
  store::Document shown;
  for (size_t i = 0; i < kept.size() && i < shown.FileIndex.size(); ++i)
    shown.FileIndex[i] = whole.FileIndex[static_cast<size_t>(kept[i])];
  const auto count = static_cast<int32_t>(kept.size());
  shown.LastLine = count > 0 ? count - 1 : 0;
  shown.FileLines = static_cast<int32_t>(
      std::count_if(kept.begin(), kept.end(), [&whole](int32_t n) { return n < whole.FileLines; }));
  shown.Truncated = whole.Truncated;
  shown.Format = whole.Format;
  shown.Dialect = whole.Dialect;
  store::MemoryClass& mem = shown.Mem;
  mem.FileLength = whole.Mem.FileLength;
  mem.MemFree = whole.Mem.MemFree;
  mem.MemAtStart = whole.Mem.MemAtStart;
  // A load counts the blocks it would release; those of the whole document go with it.
  mem.MemAllocated = whole.Mem.MemAllocated;
  mem.LolLoaded = whole.Mem.LolLoaded;
  // The appended logon list starts at the first kept line that belongs to it.
  mem.LolStart = static_cast<int32_t>(std::lower_bound(kept.begin(), kept.end(), whole.Mem.LolStart) - kept.begin());
  return shown;
}

// The kept line at or above the whole document's line n; the first when none is.
int32_t ShownLineFor(const std::vector<int32_t>& kept, int32_t n) {
  const auto after = std::upper_bound(kept.begin(), kept.end(), n);
  return after == kept.begin() ? 0 : static_cast<int32_t>(after - kept.begin()) - 1;
}

}  // namespace

void ShowLineAtBottom(Program& p, int32_t n) {
  console::Console& con = p.con;
  store::Viewport& v = p.view;
  con.DocumentWindow();
  con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  con.ClearWindow();
  v.DocRows = static_cast<uint16_t>(con.Rows() - 3);
  const int32_t above = v.DocRows - 1;
  DrawWindowFrom(p, static_cast<uint16_t>(n >= above ? n - above : 0));
}

void TrackUser(Program& p) {
  store::Viewport& v = p.view;
  v.UserLine = 0;
  if (!p.kind.Is('B') || v.CurLine < v.DocRows) return;
  v.UserLine = static_cast<uint16_t>(v.CurLine - (v.DocRows - 1));
  UserSearchBack(p, 2);
}

namespace {

void NotePosition(Program& p) {
  LineFilter& f = p.filter;
  f.bottomReal = RealLineAtBottom(p);
  f.atEnd = !f.real.empty() && int32_t{p.view.CurLine} >= p.doc.LastLine;
}

// Puts the shown document for the filter over f.whole in place and draws it
// with the kept line nearest to wholeBottom (or the last, atEnd) at the bottom.
void ShowFiltered(Program& p, FilterKind kind, std::string_view text, int32_t wholeBottom, bool atEnd) {
  LineFilter& f = p.filter;
  f.kind = kind;
  f.text = std::string(text);
  f.real = MatchingLines(f.whole, kind, text);
  p.doc = ShownDocument(f.whole, f.real);
  f.shownIndex = p.doc.FileIndex.data();
  const int32_t bottom = atEnd ? p.doc.LastLine : ShownLineFor(f.real, wholeBottom);
  ShowLineAtBottom(p, bottom);
  TrackUser(p);
  NotePosition(p);
}

bool Replaced(const Program& p) { return p.doc.FileIndex.data() != p.filter.shownIndex; }

FilterKind NextQuickFilter(FilterKind k, bool haveWatchedUser) {
  switch (k) {
    case FilterKind::kProblems: return FilterKind::kLogons;
    case FilterKind::kLogons: return haveWatchedUser ? FilterKind::kWatchedUser : FilterKind::kOff;
    case FilterKind::kWatchedUser: return FilterKind::kOff;
    case FilterKind::kOff:
    case FilterKind::kText: break;
  }
  return FilterKind::kProblems;
}

}  // namespace

void ApplyFilter(Program& p, FilterKind kind, std::string_view text) {
  if (kind == FilterKind::kOff) {
    ClearFilter(p);
    return;
  }
  KeepFilterWithDocument(p);
  const int32_t bottom = RealLineAtBottom(p);
  if (!p.filter.On()) p.filter.whole = std::move(p.doc);
  ShowFiltered(p, kind, text, bottom, false);
}

void ClearFilter(Program& p) {
  KeepFilterWithDocument(p);
  if (!p.filter.On()) return;
  const int32_t bottom = RealLineAtBottom(p);
  const uint64_t memFree = p.doc.Mem.MemFree;
  p.doc = std::move(p.filter.whole);
  p.doc.Mem.MemFree = memFree;
  p.filter = LineFilter{};
  ShowLineAtBottom(p, bottom);
  TrackUser(p);
}

void RefilterAfterLoad(Program& p) {
  LineFilter& f = p.filter;
  if (!f.On()) return;
  if (Replaced(p)) f.whole = std::move(p.doc);
  const FilterKind kind = f.kind;
  const std::string text = f.text;
  ShowFiltered(p, kind, text, f.bottomReal, f.atEnd);
}

void KeepFilterWithDocument(Program& p) {
  if (!p.filter.On()) return;
  if (Replaced(p)) {
    p.filter = LineFilter{};
    return;
  }
  NotePosition(p);
}

void FilterByText(Program& p) {
  KeepFilterWithDocument(p);
  if (p.filter.kind == FilterKind::kText) {
    ClearFilter(p);
    return;
  }
  const std::optional<std::string> text = AskText(p.con, "Show the lines holding");
  if (!text) {
    ClearFilter(p);
  } else if (!text->empty()) {
    ApplyFilter(p, FilterKind::kText, *text);
  }
}

void CycleQuickFilter(Program& p) {
  KeepFilterWithDocument(p);
  const std::string& name = p.scheme.UserWatchName;
  const FilterKind next = NextQuickFilter(p.filter.kind, !name.empty());
  ApplyFilter(p, next, next == FilterKind::kWatchedUser ? std::string_view(name) : std::string_view{});
}

}  // namespace frame
