/*
 * Prints the daily figures as a table or JSON, and holds the steps shared with the other options.
 * DaysOfOption turns SBBSNODE and the count asked for into a base folder, a logs folder, today's
 * date and a number of days. GatherDayFigures then scans one log per day, and is also what the
 * threads of GatherDaysInParallel run. Figures go to standard output, and what is wrong with
 * single days to standard error after them.
 */
#include "app/stats_option.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "app/history_option.h"
#include "app/log_days.h"
#include "app/parallel_days.h"
#include "app/startup.h"
#include "console/batch.h"
#include "console/shown_text.h"
#include "console/terminal.h"
#include "documents/doc_select.h"
#include "stats/bbs_counters.h"
#include "stats/day_scan.h"
#include "store/bbs_stats.h"
#include "store/text_file.h"

namespace app {
namespace {

constexpr std::string_view kStatsUsage = "usage: lomvik --stats [--days N] [--json]   (N from 1)\n";

struct StatsRequest {
  int days = 1;
  bool json = false;
};

// Accepts the options in any order; a repeated "--days" keeps the last number. A "--days" with
// nothing after it is refused like an unknown argument.
std::optional<StatsRequest> ParseStatsArguments(std::span<const std::string_view> args) {
  StatsRequest r;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      r.json = true;
    } else if (args[i] == "--days" && i + 1 < args.size()) {
      const std::optional<int> n = DayCountArgument(args[++i]);
      if (!n) return std::nullopt;
      r.days = *n;
    } else {
      return std::nullopt;
    }
  }
  return r;
}

// The columns the table may fill: the terminal's when standard output is
// one, else a page's 80.
int TableWidth() {
  // Output to a file or pipe gets a fixed width, so its layout does not depend on the terminal the
  // command was started from.
  if (::isatty(STDOUT_FILENO) == 0) return stats::kPlainWidth;
  const std::optional<console::TerminalSize> size = console::QueryTerminalSize(STDOUT_FILENO);
  return size ? size->columns : stats::kPlainWidth;
}

}  // namespace

// Hands over the stored counters only when StateOf finds that they belong to the given day;
// otherwise c.today keeps its initial state, so another day's counts are not passed off as
// today's.
stats::TodayCounters CountersOfToday(std::string_view baseDir, console::Date today) {
  const store::DailyStatsRead read = store::ReadDailyStats(StatsFolder(baseDir, 0) + "DSTS.INI");
  const std::chrono::year_month_day day{std::chrono::year(today.year),
                                        std::chrono::month(static_cast<unsigned>(today.month)),
                                        std::chrono::day(static_cast<unsigned>(today.day))};
  stats::TodayCounters c;
  if (stats::StateOf(read, day) == stats::CountersState::kSameDay) c.today = read.stats.today;
  return c;
}

// Returns exactly one entry for each day asked, today first, whether or not its log could be read;
// GatherDaysInParallel relies on that order when it puts the runs together.
std::vector<stats::DayFigures> GatherDayFigures(std::string_view logsDir, console::Date today, int days,
                                                store::LogFormat format, stats::TopCounter* top) {
  std::vector<stats::DayFigures> out;
  const std::string folder = store::ResolvePath(logsDir);  // once: each day's log is then one look
  // The logs' folder listed at most once for every day's names (a missing
  // logon list would list it again for each day).
  store::PathResolver paths;
  paths.Settle();
  for (int k = 0; k < days; ++k) {
    stats::DayFigures f;
    f.date = documents::DaysBefore(today, k);
    const std::string path = documents::DayLogOnDisk(folder, today, k);
    // The name kept for messages and reports; the scan below opens path itself.
    f.log = paths.Resolve(path, store::Unmatched::kLowerCase);
    // A day's lists count only once the whole day has been read.
    stats::TopCounter dayTop;
    std::function<void(std::string_view)> eachLine;
    // Without a top counter eachLine stays empty. It refers to dayTop by reference, so both live
    // for just this one day.
    if (top != nullptr) eachLine = [&dayTop](std::string_view line) { dayTop.AddLine(line); };
    const stats::DayScan scan = stats::ScanDay(path, format, {}, eachLine, &paths);
    f.reason = scan.reason;
    // A day that failed keeps its reason and default counts, and its lines seen so far are dropped
    // with dayTop instead of reaching top.
    if (f.reason == 0) {
      f.found = true;
      f.totalLines = scan.lastLine;
      f.dialect = scan.counts.dialect;
      f.counts = scan.counts.events;
      f.hours = scan.counts.hours;
      f.logoffs = scan.counts.logoffs;
      f.byNode = scan.counts.byNode;
      if (top != nullptr) top->Merge(dayTop);
    }
    out.push_back(std::move(f));
  }
  return out;
}

// Gives the base folder, or nothing after telling one line that says why: SBBSNODE unset, no node
// directory in it, or no folder at the place it leads to.
std::optional<std::string> BaseDirOfOption(const char* sbbsnode, store::PathResolver& files) {
  if (sbbsnode == nullptr) {
    console::Tell("SBBSNODE environment variable not found.\n");
    return std::nullopt;
  }
  std::optional<std::string> base = FindBaseDir(sbbsnode, files);
  if (!base) {
    console::Tell("SBBSNODE does not name a node directory (no \"NODE\" in %s).\n", sbbsnode);
  } else if (const std::optional<std::string> missing = MissingTree(*base, sbbsnode)) {
    console::TellText(*missing + "\n");
    return std::nullopt;
  }
  return base;
}

std::optional<OptionDays> DaysOfOption(const char* sbbsnode, int asked) {
  store::PathResolver files;
  std::optional<std::string> base = BaseDirOfOption(sbbsnode, files);
  if (!base) return std::nullopt;
  OptionDays d;
  d.logsDir = *base + "data/logs/";  // the BBS's spelling; found without regard to case
  // Moved from only now, because logsDir above is built from the same string.
  d.base = std::move(*base);
  d.today = console::BatchBackend().Today();
  // May be fewer than asked: with 400 asked and the oldest log 29 days back, this is 30.
  d.days = DaysWithLogs(d.logsDir, d.today, asked);
  return d;
}

// Exit code 0 needs only one day read and printed; missing or unreadable days beside it are told
// but do not change the code.
int RunStatsOption(std::span<const std::string_view> args, const char* sbbsnode, store::LogFormat format) {
  const std::optional<StatsRequest> request = ParseStatsArguments(args);
  if (!request) {
    std::fwrite(kStatsUsage.data(), 1, kStatsUsage.size(), stderr);
    return 2;
  }
  const std::optional<OptionDays> run = DaysOfOption(sbbsnode, request->days);
  if (!run) return 1;
  const std::vector<stats::DayFigures> days = GatherDaysInParallel(run->logsDir, run->today, run->days, format);
  // With no day read there are no figures: nothing is printed, so a file
  // the output goes to keeps the last run's figures when appended to.
  const bool any = std::ranges::any_of(days, [](const stats::DayFigures& d) { return d.found; });
  if (any) {
    const stats::TodayCounters counters = CountersOfToday(run->base, run->today);
    // Only the JSON form is handed today's counters; the table is fitted to the output's width
    // instead.
    const std::string text = request->json ? stats::StatsJson(days, &counters) : stats::StatsTable(days, TableWidth());
    std::fwrite(text.data(), 1, text.size(), stdout);
    // A failed flush ends the run here, before the lines about single days are told.
    if (std::fflush(stdout) != 0) return 1;
  }
  // Remembers whether some log was there but could not be read, which picks the wording of the
  // closing line when no day gave figures.
  bool unreadable = false;
  for (const stats::DayFigures& d : days) {
    switch (d.Status()) {
      case stats::DayStatus::kOk: break;
      case stats::DayStatus::kMissing: console::Tell("Lomvik: %s missing.\n", d.log.c_str()); break;
      case stats::DayStatus::kUnreadable:
        console::Tell("Lomvik: cannot read %s: %s.\n", d.log.c_str(), store::ReadReason(d.reason).c_str());
        unreadable = true;
        break;
    }
  }
  if (any) return 0;
  console::Tell("Lomvik: no daily log %s in %s; nothing printed.\n", unreadable ? "could be read" : "found",
                store::ResolvePath(run->logsDir, store::Unmatched::kLowerCase).c_str());
  return 1;
}

}  // namespace app
