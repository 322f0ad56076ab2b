#include "documents/regex_search.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "console/cp437.h"
#include "documents/filter_view.h"
#include "pattern/regex.h"
#include "store/document.h"
#include "viewer/text_prompt.h"

namespace frame {
namespace {

// The message box's rows are 35 characters wide.
constexpr size_t kBoxColumns = 35;

enum class Direction : uint8_t { kForward, kBackward };

// The bottom row's line, within the document.
int32_t BottomLine(const Program& p) { return std::min<int32_t>(p.view.CurLine, p.doc.LastLine); }

bool LineMatches(const Program& p, int32_t n) { return p.search.regex->Matches(store::LineText(p.doc, n)); }

// The first matching line from `from` on in the direction, as far as `to`
// (both included), or nothing.
std::optional<int32_t> Scan(const Program& p, int32_t from, int32_t to, Direction d) {
  if (d == Direction::kForward) {
    for (int32_t n = from; n <= to; ++n)
      if (LineMatches(p, n)) return n;
  } else {
    for (int32_t n = from; n >= to; --n)
      if (LineMatches(p, n)) return n;
  }
  return std::nullopt;
}

void Show(Program& p, int32_t n) {
  ShowLineAtBottom(p, n);
  TrackUser(p);
}

// Where ] and [ go on from: the match last gone to while it is in the window
// (near the start it may stand above the bottom row), else the bottom row's line.
int32_t CurrentMatch(const Program& p) {
  const int32_t bottom = BottomLine(p);
  const int32_t top = std::max(0, bottom - (p.view.DocRows - 1));
  const int32_t at = p.search.at;
  return at >= top && at <= bottom ? at : bottom;
}

// The match from `from` on in the direction; past the document's end (or
// start) the search goes on from the other end with the notice.
void GoToMatch(Program& p, int32_t from, Direction d) {
  if (!p.search.On()) return;
  const int32_t last = p.doc.LastLine;
  const bool forward = d == Direction::kForward;
  std::optional<int32_t> hit = forward ? Scan(p, from, last, d) : Scan(p, from, 0, d);
  if (!hit) {
    hit = forward ? Scan(p, 0, std::min(from - 1, last), d) : Scan(p, last, std::max(from + 1, 0), d);
    if (hit) p.notice.text = forward ? kWrappedToFirst : kWrappedToLast;
  }
  if (!hit) {
    p.notice.text = kNoMatch;
    p.search.at = -1;
    Show(p, BottomLine(p));  // the highlight of a new pattern shows in the window as it is
    return;
  }
  p.search.at = *hit;
  Show(p, *hit);
}

}  // namespace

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

void ClearSearch(Program& p) {
  if (p.filter.kind == FilterKind::kPattern) ClearFilter(p);
  const bool was = p.search.On();
  p.search.regex.reset();
  p.search.text.clear();
  p.search.at = -1;
  if (was) Show(p, BottomLine(p));
}

void SearchPattern(Program& p) {
  const std::optional<std::string> text = AskLongText(p.con, "Search for the pattern (PCRE2)");
  if (!text || text->empty()) {
    ClearSearch(p);
    return;
  }
  std::variant<pattern::Regex, pattern::CompileError> compiled = pattern::Regex::Compile(*text);
  if (const auto* e = std::get_if<pattern::CompileError>(&compiled)) {
    p.panels.ShowMessage(console::Cp437(BadPatternText(e->message, e->offset)));
    return;
  }
  p.search.regex = std::get<pattern::Regex>(std::move(compiled));
  p.search.text = *text;
  // The context shown around the search's matches follows the new pattern.
  if (p.filter.kind == FilterKind::kPattern) ApplyFilter(p, FilterKind::kPattern, *text);
  GoToMatch(p, BottomLine(p), Direction::kForward);
}

void NextMatch(Program& p) { GoToMatch(p, CurrentMatch(p) + 1, Direction::kForward); }
void PreviousMatch(Program& p) { GoToMatch(p, CurrentMatch(p) - 1, Direction::kBackward); }

}  // namespace frame
