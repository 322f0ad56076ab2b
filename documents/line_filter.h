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

#include "console/give_up.h"
#include "program/filter_state.h"
#include "store/document.h"

namespace documents {

// A daily-log line the colouring shows as an error or a hang-up: the "!"
// forms of every prefix, node errors ("!!", "!*", "L!", "L*"), the error
// details and the hang-up, interruption and inactivity messages of the
// continuation lines (in a 3.x log also "N-", "Q!", "!%" and its inactivity
// message). The colouring decides.
bool IsProblemLine(std::string_view line, store::LogDialect dialect = store::LogDialect::kDos);
// A logon ("++") or a log-off ("@-") line.
bool IsLogonLine(std::string_view line);

// The numbers of the lines of doc (0 to LastLine) that the filter keeps; a
// line its pattern gives up on is not one of them.
std::vector<int32_t> MatchingLines(const store::Document& doc, program::FilterKind kind, std::string_view text);

// What a filter keeps, and the lines where its pattern gave up: lines whose
// match ran past the backtracking matcher's limit, which is no answer.
// givenUp: the operator gave the filter up before its end (the lines are
// then only those before it).
struct KeptLines {
  std::vector<int32_t> lines;
  std::vector<int32_t> costly;
  bool givenUp = false;
};
// At a line the pattern gives up on: stop there (the lines are then only
// those before it), or go on without it.
enum class AtCostly : uint8_t { kStop, kGoOn };
// The lines the filter keeps, giveUp asked before each line.
KeptLines FilterLines(const store::Document& doc, program::FilterKind kind, std::string_view text,
                      console::GiveUp& giveUp, AtCostly atCostly = AtCostly::kStop);

}  // namespace documents
