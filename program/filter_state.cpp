/*
 * Names a filter for display, translates a shown line's number into the whole document's, and
 * asserts that the view and the filter agree. With no filter on the two numbers are the same, so a
 * caller can ask for the real line without testing for a filter first.
 */
#include "program/filter_state.h"

#include <algorithm>

#include "console/invariants.h"
#include "program/program.h"

namespace program {

std::string FilterName(FilterKind kind, std::string_view text) {
  switch (kind) {
    case FilterKind::kText: return std::string(1, '"').append(text).append(1, '"');
    case FilterKind::kExcluded: return std::string("not \"").append(text).append(1, '"');
    case FilterKind::kProblems: return "problems";
    case FilterKind::kLogons: return "logons";
    case FilterKind::kWatchedUser: return std::string("user ").append(text);
    case FilterKind::kPattern: return std::string(1, '/').append(text).append(1, '/');
    case FilterKind::kOff: break;
  }
  return {};
}

const store::Document& DayDocument(const Program& p) { return p.filter.On() ? p.filter.whole : p.doc; }

int32_t RealLine(const Program& p, int32_t n) {
  if (!p.filter.On() || n < 0 || n >= static_cast<int32_t>(p.filter.real.size())) return n;
  return p.filter.real[static_cast<size_t>(n)];
}

void CheckFilter(const LineFilter& f, const store::Document& shown) {
  if (!f.On()) {
    LOMVIK_INVARIANT(f.real.empty() && f.marks.empty());
    return;
  }
  LOMVIK_INVARIANT(shown.Picking && shown.Text == f.whole.Text);
  LOMVIK_INVARIANT(shown.Picked.size() == f.real.size());
  LOMVIK_INVARIANT(f.marks.empty() || f.marks.size() == f.real.size());
  if constexpr (console::kCheckWholeStructures) {
    LOMVIK_INVARIANT(shown.Picked == f.real);
    for (size_t i = 0; i < f.real.size(); ++i) {
      LOMVIK_INVARIANT(f.real[i] >= 0 && f.real[i] <= f.whole.LastLine);
      LOMVIK_INVARIANT(i == 0 || f.real[i - 1] < f.real[i]);
    }
  }
}

int32_t RealLineAtBottom(const Program& p) {
  // No kept line is there to translate, so the place remembered after the last command answers.
  if (p.filter.On() && p.filter.real.empty()) return p.filter.bottomReal;
  // CurLine may stand past the last line, so it is clamped before the lookup.
  return RealLine(p, std::min<int32_t>(p.view.CurLine, p.doc.LastLine));
}

}  // namespace program
