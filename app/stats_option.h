// lomvik --stats [--days N] [--json]: the Quick Stats figures of today's
// daily log and of the N - 1 days before it (past the tenth day, none older
// than the oldest log in the folder), printed on standard output without a terminal.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "stats/stats_report.h"

namespace frame {

// Any number of days back (see DaysWithLogs for how far they are read).
constexpr int kMaxStatsDays = 99999;
constexpr size_t kMaxStatsDigits = 5;

// Loads each day's log as the viewer loads it (logon list appended) and
// counts it as Quick Stats counts it; today first. `each`, when given, is
// shown every log read.
std::vector<stats::DayFigures> GatherDayFigures(std::string_view logsDir, console::Date today, int days,
                                                store::LogFormat format = store::LogFormat::kAuto,
                                                const std::function<void(const store::Document&)>& each = {});

// Runs the option over the arguments that follow "--stats". Returns the exit
// code: 0 when a day was read, 1 when none could be (or SBBSNODE is unusable),
// 2 for an argument it does not know.
int RunStatsOption(std::span<const std::string_view> args, const char* sbbsnode,
                   store::LogFormat format = store::LogFormat::kAuto);

}  // namespace frame
