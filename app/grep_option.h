// lomvik --grep PATTERN [--days N] [--raw]: the lines of today's daily log and of
// the N - 1 days before it (today first, then each day back; the logon
// lists are not searched) that match a regular expression of PCRE2's
// syntax, with smart case, printed on standard output as
// "MMDDYY:N:" + the line's bytes as the file holds them + a line feed, N
// the line's number as the viewer's "Line:" gives it. On a terminal (unless
// --raw) the bytes are shown as the viewer shows them, console::ShownText in
// the run's encoding, so no control in a line acts there. The exit codes are
// grep's: 0 when a line matched, 1 when none did, 2 for a bad pattern or
// argument, a missing SBBSNODE, when no log could be read or when the
// pattern gave up on a line (told with the line and its log, after the lines
// before it).
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "console/backend.h"
#include "pattern/line_search.h"

namespace app {

// What the days' logs gave.
struct GrepResult {
  std::string out;       // the matching lines, as printed, where no sink took them
  bool matched = false;  // a line matched
  bool anyRead = false;  // a log was read
  std::string problems;  // "cannot read" lines for standard error
  // The line where the pattern gave up (past the backtracking matcher's
  // limit), which stopped the run there: "the pattern is too costly at line
  // N of MMDDYY.log" for standard error; the lines before it are printed.
  std::string costly;
};

// Where the matching lines go, in day order, a part at a time as they are
// found (a day's as soon as the days before it are done).
using GrepSink = std::function<void(std::string_view)>;

// Searches the logs of `days` days from `today` back, today first, with a
// copy of the search a day, on threads of their own for many days; the lines
// go to `sink`, or into the result's `out` without one. Each log is read from
// its file a buffer at a time, never loaded: its lines are the loader's
// pieces and numbered as the viewer numbers them.
GrepResult GrepDayLogs(const pattern::LineSearch& search, std::string_view logsDir, console::Date today, int days,
                       const GrepSink& sink = {});

// Runs the option over the arguments that follow "--grep"; returns the exit code.
int RunGrepOption(std::span<const std::string_view> args, const char* sbbsnode);

}  // namespace app
