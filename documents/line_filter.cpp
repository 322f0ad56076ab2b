// Which lines each filter keeps. Text is compared as find compares; the
// quick filters read the daily log's line codes. A call of the watched user
// runs from its connection line ("@ ", when one opens the call) through the
// logon line naming the user to the log-off line ("@-"), as the BBS writes
// each call as one block.
#include "documents/line_filter.h"

#include <array>
#include <variant>

#include "colouring/daily_log.h"
#include "pattern/regex.h"
#include "viewer/text_match.h"

namespace documents {
namespace {

bool StartsCall(std::string_view line) { return line.starts_with("@ "); }
bool EndsCall(std::string_view line) { return line.starts_with("@-"); }
bool IsLogon(std::string_view line) { return line.starts_with("++"); }

// Marks the call around the logon line at n: back to its connection line,
// on to its log-off line, neither passing another call.
void MarkCall(const store::Document& doc, int32_t n, std::vector<bool>& keep) {
  keep[static_cast<size_t>(n)] = true;
  for (int32_t i = n - 1; i >= 0; --i) {
    const std::string_view line = store::LineText(doc, i);
    if (EndsCall(line) || IsLogon(line)) break;
    if (StartsCall(line)) {
      for (int32_t j = i; j < n; ++j) keep[static_cast<size_t>(j)] = true;
      break;
    }
  }
  for (int32_t i = n + 1; i <= doc.LastLine; ++i) {
    const std::string_view line = store::LineText(doc, i);
    if (StartsCall(line) || IsLogon(line)) break;
    keep[static_cast<size_t>(i)] = true;
    if (EndsCall(line)) break;
  }
}

KeptLines WatchedUserLines(const store::Document& doc, std::string_view name, console::GiveUp& giveUp) {
  KeptLines out;
  if (name.empty()) return out;
  const std::string wanted = viewer::UpperCase(name);
  std::vector<bool> keep(static_cast<size_t>(doc.LastLine) + 1, false);
  for (int32_t n = 0; n <= doc.LastLine; ++n) {
    if (giveUp.Asked()) return KeptLines{.lines = {}, .costly = {}, .givenUp = true};
    if (!viewer::LineHolds(doc, n, wanted)) continue;
    if (IsLogon(store::LineText(doc, n))) MarkCall(doc, n, keep);
    keep[static_cast<size_t>(n)] = true;
  }
  for (int32_t n = 0; n <= doc.LastLine; ++n)
    if (keep[static_cast<size_t>(n)]) out.lines.push_back(n);
  return out;
}

template <typename Keep>
KeptLines LinesWhere(const store::Document& doc, console::GiveUp& giveUp, Keep keep) {
  KeptLines out;
  for (int32_t n = 0; n <= doc.LastLine; ++n) {
    if (giveUp.Asked()) {
      out.givenUp = true;
      return out;
    }
    if (keep(store::LineText(doc, n))) out.lines.push_back(n);
  }
  return out;
}

// The lines the pattern matches, and those where it gave up.
KeptLines PatternLines(const store::Document& doc, std::string_view text, console::GiveUp& giveUp, AtCostly atCostly) {
  const auto compiled = pattern::Regex::Compile(text);
  const auto* regex = std::get_if<pattern::Regex>(&compiled);
  KeptLines kept;
  if (regex == nullptr) return kept;
  for (int32_t n = 0; n <= doc.LastLine; ++n) {
    if (giveUp.Asked()) {
      kept.givenUp = true;
      return kept;
    }
    switch (regex->Test(store::LineText(doc, n))) {
      case pattern::Regex::Outcome::kFound: kept.lines.push_back(n); break;
      case pattern::Regex::Outcome::kNone: break;
      case pattern::Regex::Outcome::kGaveUp:
        kept.costly.push_back(n);
        if (atCostly == AtCostly::kStop) return kept;
        break;
    }
  }
  return kept;
}

}  // namespace

bool IsProblemLine(std::string_view line, store::LogDialect dialect) { return colouring::IsProblemLine(line, dialect); }

bool IsLogonLine(std::string_view line) { return IsLogon(line) || EndsCall(line); }

std::vector<int32_t> MatchingLines(const store::Document& doc, program::FilterKind kind, std::string_view text) {
  console::NeverGiveUp never;
  return FilterLines(doc, kind, text, never, AtCostly::kGoOn).lines;
}

KeptLines FilterLines(const store::Document& doc, program::FilterKind kind, std::string_view text,
                      console::GiveUp& giveUp, AtCostly atCostly) {
  switch (kind) {
    case program::FilterKind::kText: {
      if (text.empty()) return {};
      const std::string wanted = viewer::UpperCase(text);
      return LinesWhere(doc, giveUp, [&wanted](std::string_view line) { return viewer::WholeTextHolds(line, wanted); });
    }
    case program::FilterKind::kExcluded: {
      if (text.empty()) return {};
      const std::string unwanted = viewer::UpperCase(text);
      return LinesWhere(doc, giveUp,
                        [&unwanted](std::string_view line) { return !viewer::WholeTextHolds(line, unwanted); });
    }
    case program::FilterKind::kProblems:
      return LinesWhere(doc, giveUp, [&doc](std::string_view line) { return IsProblemLine(line, doc.Dialect); });
    case program::FilterKind::kLogons: return LinesWhere(doc, giveUp, IsLogonLine);
    case program::FilterKind::kWatchedUser: return WatchedUserLines(doc, text, giveUp);
    case program::FilterKind::kPattern: return PatternLines(doc, text, giveUp, atCostly);
    case program::FilterKind::kOff: break;
  }
  return {};
}

}  // namespace documents
