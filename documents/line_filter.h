// The filtered view's state and its rules. While a filter is on, the
// document the viewer shows is a second index over the loaded document's
// blocks holding only the matching lines, in order; the whole document waits
// beside it (`whole`), and `real` gives each shown line its number in the
// whole document. Moves, find and the zoom need nothing of their own: they
// work on the shown index as on any document.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/filter_state.h"
#include "store/document.h"

namespace frame {

// A daily-log line the colouring shows as an error or a hang-up: the "!"
// forms of every prefix, node errors ("!!", "!*", "L!", "L*"), the error
// details and the hang-up, interruption and inactivity messages of the
// continuation lines (in a 3.x log also "N-", "Q!", "!%" and its inactivity
// message). The colouring decides.
bool IsProblemLine(std::string_view line, store::LogDialect dialect = store::LogDialect::kDos);
// A logon ("++") or a log-off ("@-") line.
bool IsLogonLine(std::string_view line);

// The numbers of the lines of doc (0 to LastLine) that the filter keeps.
std::vector<int32_t> MatchingLines(const store::Document& doc, FilterKind kind, std::string_view text);

// What a filter keeps, or where its pattern gave up: the first line whose
// match ran past the backtracking matcher's limit, which is no answer (and
// then the lines are only those before it).
struct KeptLines {
  std::vector<int32_t> lines;
  std::optional<int32_t> costly;
};
KeptLines FilterLines(const store::Document& doc, FilterKind kind, std::string_view text);

}  // namespace frame
