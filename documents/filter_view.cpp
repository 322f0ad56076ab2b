// The filtered view over the program. Turning a filter on moves the loaded
// document into the filter and puts in its place a view over the same lines
// that shows only the matching ones; clearing moves it back. The view shares
// the whole document's lines, so it stays valid as long as they are held.
#include "documents/filter_view.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "console/key_give_up.h"
#include "documents/context_lines.h"
#include "documents/line_filter.h"
#include "documents/regex_search.h"
#include "program/filter_state.h"
#include "program/program.h"
#include "program/search_state.h"
#include "viewer/document_window.h"
#include "viewer/moves.h"
#include "viewer/text_prompt.h"

namespace documents {
namespace {

// The view of the kept lines of `whole`.
store::Document ShownDocument(const store::Document& whole, const std::vector<int32_t>& kept) {
  store::Document shown;
  shown.Text = whole.Text;
  shown.Picking = true;
  shown.Picked = kept;
  const auto count = static_cast<int32_t>(kept.size());
  shown.LastLine = count > 0 ? count - 1 : 0;
  shown.FileLines = static_cast<int32_t>(
      std::count_if(kept.begin(), kept.end(), [&whole](int32_t n) { return n < whole.FileLines; }));
  shown.Truncated = whole.Truncated;
  shown.MostLines = whole.MostLines;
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

void ShowLineAtBottom(program::Program& p, int32_t n) {
  console::Console& con = p.con;
  store::Viewport& v = p.view;
  con.DocumentWindow();
  con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  con.ClearWindow();
  v.DocRows = static_cast<uint16_t>(con.Rows() - 3);
  const int32_t above = v.DocRows - 1;
  viewer::DrawWindowFrom(p, n >= above ? n - above : 0);
}

namespace {

void NotePosition(program::Program& p) {
  program::LineFilter& f = p.filter;
  f.bottomReal = RealLineAtBottom(p);
  f.atEnd = !f.real.empty() && p.view.CurLine >= p.doc.LastLine;
}

// Puts the shown document for the filter over f.whole in place and draws it
// with the kept line nearest to wholeBottom (or the last, atEnd) at the bottom.
// `kept` are the lines of f.whole the filter keeps.
void ShowFiltered(program::Program& p, program::FilterKind kind, std::string_view text, std::vector<int32_t> kept,
                  int32_t wholeBottom, bool atEnd) {
  program::LineFilter& f = p.filter;
  f.kind = kind;
  f.text = std::string(text);
  f.real = std::move(kept);
  f.marks.clear();
  if (f.context > 0) {
    std::vector<bool> matching(static_cast<size_t>(std::max(f.whole.LastLine, 0)) + 1, false);
    for (int32_t n : f.real) matching[static_cast<size_t>(n)] = true;
    ContextView shown = WithContext(
        f.whole.LastLine, [&matching](int32_t n) { return matching[static_cast<size_t>(n)]; }, f.context);
    f.real = std::move(shown.lines);
    f.marks = std::move(shown.marks);
  }
  p.doc = ShownDocument(f.whole, f.real);
  const int32_t bottom = atEnd ? p.doc.LastLine : ShownLineFor(f.real, wholeBottom);
  ShowLineAtBottom(p, bottom);
  viewer::TrackUser(p);
  NotePosition(p);
  program::CheckFilter(f, p.doc);
}

// No filter any more; the context setting stays for the next.
void Forget(program::LineFilter& f) {
  const int32_t context = f.context;
  f = program::LineFilter{};
  f.context = context;
}

// The shown document is no longer the filter's view over `whole` (another was loaded).
bool Replaced(const program::Program& p) { return !p.doc.Picking || p.doc.Text != p.filter.whole.Text; }

program::FilterKind NextQuickFilter(program::FilterKind k, bool haveWatchedUser) {
  switch (k) {
    case program::FilterKind::kProblems: return program::FilterKind::kLogons;
    case program::FilterKind::kLogons:
      return haveWatchedUser ? program::FilterKind::kWatchedUser : program::FilterKind::kOff;
    case program::FilterKind::kWatchedUser: return program::FilterKind::kOff;
    case program::FilterKind::kOff:
    case program::FilterKind::kText:
    case program::FilterKind::kExcluded:
    case program::FilterKind::kPattern: break;
  }
  return program::FilterKind::kProblems;
}

}  // namespace

bool ApplyFilter(program::Program& p, program::FilterKind kind, std::string_view text) {
  if (kind == program::FilterKind::kOff) {
    ClearFilter(p);
    return true;
  }
  KeepFilterWithDocument(p);
  console::KeyGiveUp giveUp(p.con.GetBackend());
  KeptLines kept = FilterLines(p.filter.On() ? p.filter.whole : p.doc, kind, text, giveUp);
  if (kept.givenUp) return false;
  if (!kept.costly.empty()) {
    p.panels.ShowMessage(console::Cp437(CostlyPatternText(kept.costly.front())));
    return false;
  }
  const int32_t bottom = RealLineAtBottom(p);
  if (!p.filter.On()) p.filter.whole = std::move(p.doc);
  p.filter.costlyTold = -1;
  ShowFiltered(p, kind, text, std::move(kept.lines), bottom, false);
  return true;
}

void ClearFilter(program::Program& p) {
  KeepFilterWithDocument(p);
  if (!p.filter.On()) return;
  const int32_t bottom = RealLineAtBottom(p);
  const uint64_t memFree = p.doc.Mem.MemFree;
  p.doc = std::move(p.filter.whole);
  p.doc.Mem.MemFree = memFree;
  Forget(p.filter);
  ShowLineAtBottom(p, bottom);
  viewer::TrackUser(p);
}

void RefilterAfterLoad(program::Program& p) {
  program::LineFilter& f = p.filter;
  if (!f.On()) return;
  if (Replaced(p)) {
    f.whole = std::move(p.doc);
    f.costlyTold = -1;  // another document: its lines are told afresh
  }
  const program::FilterKind kind = f.kind;
  const std::string text = f.text;
  // Nothing gives the refilter up: the document it filters is in place
  // already. A line the pattern gives up on is not kept, and the lines after
  // it are; the first such line not told yet is told on the status row, as
  // the follow tells its news, without a box that would hold the follow up.
  console::NeverGiveUp never;
  KeptLines kept = FilterLines(f.whole, kind, text, never, AtCostly::kGoOn);
  const auto untold = std::upper_bound(kept.costly.begin(), kept.costly.end(), f.costlyTold);
  if (untold != kept.costly.end()) {
    p.notice.text = CostlyPatternNotice(*untold);
    f.costlyTold = kept.costly.back();
  }
  ShowFiltered(p, kind, text, std::move(kept.lines), f.bottomReal, f.atEnd);
}

void KeepFilterWithDocument(program::Program& p) {
  if (!p.filter.On()) return;
  if (Replaced(p)) {
    Forget(p.filter);
    return;
  }
  NotePosition(p);
  CheckFilter(p.filter, p.doc);
}

namespace {

// f and x: the same key again clears the filter; otherwise a text is asked
// for, Esc clearing whatever filter is on and an empty text changing nothing.
void FilterByTyped(program::Program& p, program::FilterKind kind, std::string_view title) {
  KeepFilterWithDocument(p);
  if (p.filter.kind == kind) {
    ClearFilter(p);
    return;
  }
  const std::optional<std::string> text = viewer::AskText(p.con, title);
  if (!text) {
    ClearFilter(p);
  } else if (!text->empty()) {
    ApplyFilter(p, kind, *text);
  }
}

// The number typed at the context prompt: digits only, at most kMostContext.
std::optional<int32_t> ContextCount(std::string_view typed) {
  if (typed.empty() || typed.size() > 3) return std::nullopt;
  int32_t n = 0;
  for (char c : typed) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n <= kMostContext ? std::optional<int32_t>(n) : std::nullopt;
}

}  // namespace

void FilterByText(program::Program& p) { FilterByTyped(p, program::FilterKind::kText, "Show the lines holding"); }

void ExcludeByText(program::Program& p) {
  FilterByTyped(p, program::FilterKind::kExcluded, "Show the lines not holding");
}

void SetFilterContext(program::Program& p) {
  KeepFilterWithDocument(p);
  const std::optional<std::string> typed = viewer::AskText(p.con, "Lines of context (0: none)");
  if (!typed || typed->empty()) return;
  const std::optional<int32_t> n = ContextCount(*typed);
  if (!n) {
    p.panels.ShowMessage("Lines of context:\n\ra number from 0 to 99.");
    return;
  }
  const int32_t before = p.filter.context;
  p.filter.context = *n;
  // With no filter but a search on, the context is shown around the
  // search's matches: a filter of its own, which 0 takes off again.
  bool shown = true;
  if (p.filter.kind == program::FilterKind::kPattern && *n == 0) {
    ClearFilter(p);
  } else if (p.filter.On()) {
    shown = ApplyFilter(p, p.filter.kind, std::string(p.filter.text));
  } else if (*n > 0 && p.search.On()) {
    shown = ApplyFilter(p, program::FilterKind::kPattern, p.search.text);
  }
  if (!shown) p.filter.context = before;  // a pattern too costly: the view as it was
}

void CycleQuickFilter(program::Program& p) {
  KeepFilterWithDocument(p);
  const std::string& name = p.scheme.UserWatchName;
  const program::FilterKind next = NextQuickFilter(p.filter.kind, !name.empty());
  ApplyFilter(p, next, next == program::FilterKind::kWatchedUser ? std::string_view(name) : std::string_view{});
}

}  // namespace documents
