// lomvik --report html [--days N] [-o FILE]: the statistics page of the BBS's
// web folder (report/html_report.h), from today's log and the days before it,
// on standard output or written whole to FILE (atomically, through the safe
// write: never through another user's link). No terminal is needed.
#pragma once

#include <span>
#include <string_view>

#include "store/log_dialect.h"

namespace app {

inline constexpr int kReportDefaultDays = 10;

// Runs the option over the arguments that follow "--report". Returns the exit
// code: 0 when the page was made from at least one day's log, 1 when no day
// could be read, SBBSNODE is unusable or FILE could not be written, 2 for an
// argument it does not know.
int RunReportOption(std::span<const std::string_view> args, const char* sbbsnode,
                    store::LogFormat format = store::LogFormat::kAuto);

}  // namespace app
