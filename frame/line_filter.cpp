// Which lines each filter keeps. Text is compared as find compares; the
// quick filters read the daily log's line codes. A call of the watched user
// runs from its connection line ("@ ", when one opens the call) through the
// logon line naming the user to the log-off line ("@-"), as the BBS writes
// each call as one block.
#include "frame/line_filter.h"

#include <array>

#include "frame/text_match.h"

namespace frame {
namespace {

// The two-character codes the daily-log colouring draws in an error colour.
constexpr std::array<std::string_view, 16> kProblemCodes = {
    "@!", "+!", "N!", "S!", "P!", "E!", "C!", "U!", "D!", "X!", "$!", "*!", "!!", "!*", "L!", "L*",
};

// At the fourth character of a continuation line: hung up, interrupted, inactive.
constexpr std::array<std::string_view, 3> kHangUpWords = {"Hung", "Inte", "Inac"};
constexpr std::array<std::string_view, 6> kErrorDetails = {
    "file:", "action:", "object:", "access:", "line:", "doserr:"};

bool Contains(std::string_view line, std::string_view t) { return line.find(t) != std::string_view::npos; }

bool IsContinuationProblem(std::string_view line) {
  const std::string_view from3 = line.size() > 3 ? line.substr(3) : std::string_view{};
  for (std::string_view w : kHangUpWords)
    if (from3.starts_with(w)) return true;
  if (Contains(line, ",")) return false;  // key presses, drawn in their own colours
  for (std::string_view d : kErrorDetails)
    if (Contains(line, d)) return true;
  return false;
}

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

std::vector<int32_t> WatchedUserLines(const store::Document& doc, std::string_view name) {
  std::vector<int32_t> out;
  if (name.empty()) return out;
  const std::string wanted = UpperCase(name);
  std::vector<bool> keep(static_cast<size_t>(doc.LastLine) + 1, false);
  for (int32_t n = 0; n <= doc.LastLine; ++n) {
    if (!LineHolds(doc, n, wanted)) continue;
    if (IsLogon(store::LineText(doc, n))) MarkCall(doc, n, keep);
    keep[static_cast<size_t>(n)] = true;
  }
  for (int32_t n = 0; n <= doc.LastLine; ++n)
    if (keep[static_cast<size_t>(n)]) out.push_back(n);
  return out;
}

template <typename Keep>
std::vector<int32_t> LinesWhere(const store::Document& doc, Keep keep) {
  std::vector<int32_t> out;
  for (int32_t n = 0; n <= doc.LastLine; ++n)
    if (keep(store::LineText(doc, n))) out.push_back(n);
  return out;
}

}  // namespace

bool IsProblemLine(std::string_view line) {
  if (line.size() > kLineCopyChars) line = line.substr(0, kLineCopyChars);
  if (line.starts_with(" ")) return IsContinuationProblem(line);
  for (std::string_view code : kProblemCodes)
    if (line.starts_with(code)) return true;
  return false;
}

bool IsLogonLine(std::string_view line) { return IsLogon(line) || EndsCall(line); }

std::vector<int32_t> MatchingLines(const store::Document& doc, FilterKind kind, std::string_view text) {
  switch (kind) {
    case FilterKind::kText: {
      if (text.empty()) return {};
      const std::string wanted = UpperCase(text);
      return LinesWhere(doc, [&wanted](std::string_view line) { return TextHolds(line, wanted); });
    }
    case FilterKind::kProblems: return LinesWhere(doc, IsProblemLine);
    case FilterKind::kLogons: return LinesWhere(doc, IsLogonLine);
    case FilterKind::kWatchedUser: return WatchedUserLines(doc, text);
    case FilterKind::kOff: break;
  }
  return {};
}

std::string FilterName(FilterKind kind, std::string_view text) {
  switch (kind) {
    case FilterKind::kText: return std::string(1, '"').append(text).append(1, '"');
    case FilterKind::kProblems: return "problems";
    case FilterKind::kLogons: return "logons";
    case FilterKind::kWatchedUser: return std::string("user ").append(text);
    case FilterKind::kOff: break;
  }
  return {};
}

}  // namespace frame
