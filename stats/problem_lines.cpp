#include "stats/problem_lines.h"

#include <array>

#include "stats/line_view.h"

namespace stats {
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

}  // namespace

bool IsProblemLine(std::string_view line) {
  if (line.size() > kLineView) line = line.substr(0, kLineView);
  if (line.starts_with(" ")) return IsContinuationProblem(line);
  for (std::string_view code : kProblemCodes)
    if (line.starts_with(code)) return true;
  return false;
}

}  // namespace stats
