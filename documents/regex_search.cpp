#include "documents/regex_search.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "console/cp437.h"
#include "console/give_up.h"
#include "console/key_give_up.h"
#include "documents/filter_view.h"
#include "pattern/regex.h"
#include "program/filter_state.h"
#include "store/document.h"
#include "viewer/moves.h"
#include "viewer/text_prompt.h"

namespace documents {
namespace {

// The message box's rows are 35 characters wide.
constexpr size_t kBoxColumns = 35;

constexpr std::string_view kCostlyPattern = "The pattern is too costly";
std::string AtLine(int64_t line) { return "at line " + std::to_string(line) + "."; }

enum class Direction : uint8_t { kForward, kBackward };

// The bottom row's line, within the document.
int32_t BottomLine(const program::Program& p) { return std::min<int32_t>(p.view.CurLine, p.doc.LastLine); }

// The first matching line from `from` on in the direction, as far as `to`
// (both included): its number, none, the first line where the pattern
// gave up, or the scan given up by the operator.
struct ScanEnd {
  std::optional<int32_t> hit;
  std::optional<int32_t> costly;
  bool givenUp = false;
};
ScanEnd Scan(const program::Program& p, const pattern::Regex& regex, int32_t from, int32_t to, Direction d,
             console::GiveUp& giveUp) {
  const int32_t step = d == Direction::kForward ? 1 : -1;
  for (int32_t n = from; d == Direction::kForward ? n <= to : n >= to; n += step) {
    if (giveUp.Asked()) return ScanEnd{.hit = std::nullopt, .costly = std::nullopt, .givenUp = true};
    switch (regex.Test(store::LineText(p.doc, n))) {
      case pattern::Regex::Outcome::kFound: return ScanEnd{n, std::nullopt};
      case pattern::Regex::Outcome::kNone: break;
      case pattern::Regex::Outcome::kGaveUp: return ScanEnd{std::nullopt, n};
    }
  }
  return ScanEnd{};
}

void Show(program::Program& p, int32_t n) {
  ShowLineAtBottom(p, n);
  viewer::TrackUser(p);
}

// Where ] and [ go on from: the match last gone to while it is in the window
// (near the start it may stand above the bottom row), else the bottom row's line.
int32_t CurrentMatch(const program::Program& p) {
  const int32_t bottom = BottomLine(p);
  const int32_t top = std::max(0, bottom - (p.view.DocRows - 1));
  const int32_t at = p.search.at;
  return at >= top && at <= bottom ? at : bottom;
}

// Where a search from `from` on in the direction ends; past the document's
// end (or start) it goes on from the other end, and says it wrapped.
struct Found {
  ScanEnd end;
  bool wrapped = false;
};
Found FindMatch(const program::Program& p, const pattern::Regex& regex, int32_t from, Direction d,
                console::GiveUp& giveUp) {
  const int32_t last = p.doc.LastLine;
  const bool forward = d == Direction::kForward;
  Found f{forward ? Scan(p, regex, from, last, d, giveUp) : Scan(p, regex, from, 0, d, giveUp)};
  if (f.end.hit || f.end.costly || f.end.givenUp) return f;
  f.end = forward ? Scan(p, regex, 0, std::min(from - 1, last), d, giveUp)
                  : Scan(p, regex, last, std::max(from + 1, 0), d, giveUp);
  f.wrapped = f.end.hit.has_value();
  return f;
}

// Tells a line the pattern gave up on (shown line n), the view left alone.
void TellCostly(program::Program& p, int32_t n) {
  p.panels.ShowMessage(console::Cp437(CostlyPatternText(RealLine(p, n))));
}

// Goes to where a search that did not give up ended, with its notice.
void GoTo(program::Program& p, const Found& f, Direction d) {
  if (!f.end.hit) {
    p.notice.text = kNoMatch;
    p.search.at = -1;
    Show(p, BottomLine(p));  // the highlight of a new pattern shows in the window as it is
    return;
  }
  if (f.wrapped) p.notice.text = d == Direction::kForward ? kWrappedToFirst : kWrappedToLast;
  p.search.at = *f.end.hit;
  Show(p, *f.end.hit);
}

// The match from `from` on in the direction, with the search that is on.
void GoToMatch(program::Program& p, int32_t from, Direction d) {
  if (!p.search.On()) return;
  console::KeyGiveUp giveUp(p.con.GetBackend());
  const Found f = FindMatch(p, *p.search.regex, from, d, giveUp);
  if (f.end.givenUp) return;  // the view and the search as they were
  if (f.end.costly) {
    TellCostly(p, *f.end.costly);
    return;
  }
  GoTo(p, f, d);
}

}  // namespace

std::string CostlyPatternText(int64_t line) { return std::string(kCostlyPattern) + "\n\r" + AtLine(line); }

std::string CostlyPatternNotice(int64_t line) { return std::string(kCostlyPattern) + " " + AtLine(line); }

std::string BadPatternText(std::string_view message, size_t offset) {
  std::string text = "Bad pattern at offset " + std::to_string(offset) + ":";
  std::string row;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find(' ', start);
    if (end == std::string_view::npos) end = message.size();
    const std::string_view word = message.substr(start, end - start);
    if (!row.empty() && row.size() + 1 + word.size() > kBoxColumns) {
      text += "\n\r" + row;
      row.clear();
    }
    if (!row.empty()) row += ' ';
    row += word;
    start = end + 1;
  }
  if (!row.empty()) text += "\n\r" + row;
  return text;
}

void ClearSearch(program::Program& p) {
  if (p.filter.kind == program::FilterKind::kPattern) ClearFilter(p);
  const bool was = p.search.On();
  p.search.regex.reset();
  p.search.text.clear();
  p.search.at = -1;
  if (was) Show(p, BottomLine(p));
}

void SearchPattern(program::Program& p) {
  const std::optional<std::string> text = viewer::AskLongText(p.con, "Search for the pattern (PCRE2)");
  if (!text || text->empty()) {
    ClearSearch(p);
    return;
  }
  std::variant<pattern::Regex, pattern::CompileError> compiled = pattern::Regex::Compile(*text);
  if (const auto* e = std::get_if<pattern::CompileError>(&compiled)) {
    p.panels.ShowMessage(console::Cp437(BadPatternText(e->message, e->offset)));
    return;
  }
  // The context shown around the search's matches follows the new pattern;
  // a line it gives up on there, or on the way to its first match, leaves
  // the view and the search before it.
  const bool filtered = p.filter.kind == program::FilterKind::kPattern;
  if (filtered && !ApplyFilter(p, program::FilterKind::kPattern, *text)) return;
  // In the new filter's view a match lies within its context of every line,
  // so the way to it is short: once that view is shown, nothing gives it up.
  console::KeyGiveUp keys(p.con.GetBackend());
  console::NeverGiveUp never;
  console::GiveUp& giveUp = filtered ? static_cast<console::GiveUp&>(never) : keys;
  const pattern::Regex& regex = std::get<pattern::Regex>(compiled);
  const Found f = FindMatch(p, regex, BottomLine(p), Direction::kForward, giveUp);
  if (f.end.givenUp) return;
  if (f.end.costly) {
    TellCostly(p, *f.end.costly);
    return;
  }
  p.search.regex = std::get<pattern::Regex>(std::move(compiled));
  p.search.text = *text;
  GoTo(p, f, Direction::kForward);
}

void NextMatch(program::Program& p) { GoToMatch(p, CurrentMatch(p) + 1, Direction::kForward); }
void PreviousMatch(program::Program& p) { GoToMatch(p, CurrentMatch(p) - 1, Direction::kBackward); }

}  // namespace documents
