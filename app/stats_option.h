// lomvik --stats [--days N] [--json]: the Quick Stats figures of today's
// daily log and of the N - 1 days before it (past the tenth day, none older
// than the oldest log in the folder), printed on standard output without a terminal.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/log_days.h"
#include "console/backend.h"
#include "stats/stats_report.h"
#include "stats/top_lists.h"
#include "store/text_file.h"

namespace app {

// Reads each day's log once through, every line of it, and counts it as
// Quick Stats counts it (its Total Lines those of the viewer's document,
// logon list appended); today first. `top`, when given, also counts the
// callers and downloads of every log read.
std::vector<stats::DayFigures> GatherDayFigures(std::string_view logsDir, console::Date today, int days,
                                                store::LogFormat format = store::LogFormat::kAuto,
                                                stats::TopCounter* top = nullptr);

// Runs the option over the arguments that follow "--stats". Returns the exit
// code: 0 when a day was read, 1 when none could be (or SBBSNODE is unusable),
// 2 for an argument it does not know.
// The base folder for a run without the viewer (--stats, --report), found
// as the viewer finds it; nothing, after the reason on standard error, when
// SBBSNODE is missing, names no node folder, or leads to no tree.
std::optional<std::string> BaseDirOfOption(const char* sbbsnode, store::PathResolver& files);

// The days a run without the viewer reads: the tree's base folder, its logs
// folder, today, and how many of the `asked` days back to read
// (DaysWithLogs); nothing when BaseDirOfOption finds no tree.
struct OptionDays {
  std::string base;
  std::string logsDir;
  console::Date today;
  int days = 0;
};
std::optional<OptionDays> DaysOfOption(const char* sbbsnode, int asked);

// The BBS's counters of `today` (ctrl/dsts.ini's Today), none where the
// file is missing or its Date is another day.
stats::TodayCounters CountersOfToday(std::string_view baseDir, console::Date today);

int RunStatsOption(std::span<const std::string_view> args, const char* sbbsnode,
                   store::LogFormat format = store::LogFormat::kAuto);

}  // namespace app
