/*
 * Builds the HTML statistics page and sends it to standard output or a file. RunReportOption
 * parses the request, gathers the days with their top lists, adds the BBS's name and its stored
 * statistics, and passes the whole to HtmlReport. Nothing is emitted unless at least one day's log
 * was read.
 */
#include "app/report_option.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "app/history_option.h"
#include "app/log_days.h"
#include "app/parallel_days.h"
#include "app/startup.h"
#include "app/stats_option.h"
#include "console/shown_text.h"
#include "report/bbs_name.h"
#include "report/html_report.h"
#include "stats/top_lists.h"
#include "store/bbs_stats.h"
#include "store/text_file.h"
#include "store/whole_write.h"

namespace app {
namespace {

constexpr std::string_view kReportUsage = "usage: lomvik --report html [--days N] [-o FILE]   (N from 1)\n";

struct ReportRequest {
  int days = kReportDefaultDays;
  std::optional<std::string> out;
};

// Gives nothing for any argument it cannot use, and the caller then prints the usage. An option
// given twice keeps its last value.
std::optional<ReportRequest> ParseReportArguments(std::span<const std::string_view> args) {
  if (args.empty() || args[0] != "html") return std::nullopt;
  ReportRequest r;
  for (size_t i = 1; i < args.size(); ++i) {
    // The bound check makes a trailing "--days" without a number fall through to the refusal at
    // the end; the ++i below consumes the number.
    if (args[i] == "--days" && i + 1 < args.size()) {
      const std::optional<int> n = DayCountArgument(args[++i]);
      if (!n) return std::nullopt;
      r.days = *n;
    } else if (args[i] == "-o" && i + 1 < args.size() && !args[i + 1].empty()) {
      // The next argument is taken as the file name whatever it looks like, even "--days"; only an
      // empty one is refused.
      r.out = std::string(args[++i]);
    } else {
      return std::nullopt;
    }
  }
  return r;
}

// Returns the exit code. On standard output a failed flush gives 1, since a write error may not
// show before the buffer is emptied.
int Emit(const std::string& page, const std::optional<std::string>& out, std::string_view base) {
  if (!out) {
    std::fwrite(page.data(), 1, page.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  const store::FileResult written = store::WriteFileWhole(base, *out, page, {store::WriteKind::kUserFile});
  if (written) return 0;
  console::Tell("Lomvik: %s not written: %s; the old file is as it was.\n", out->c_str(), std::strerror(written.error));
  return 1;
}

// Whether a day's log was read; when none was, says why: each log there
// that could not be read with the system's reason, else that none is there.
bool AnyDayRead(std::span<const stats::DayFigures> days, std::string_view logsDir) {
  bool unreadable = false;
  for (const stats::DayFigures& d : days) {
    // The days come today first and the search ends at the first one read, so an unreadable log
    // newer than that day has been told by now, and an older one is not.
    if (d.found) return true;
    if (d.Status() != stats::DayStatus::kUnreadable) continue;
    console::Tell("Lomvik: cannot read %s: %s.\n", d.log.c_str(), store::ReadReason(d.reason).c_str());
    unreadable = true;
  }
  console::Tell("Lomvik: no daily log %s in %s; no page made.\n", unreadable ? "could be read" : "found",
                store::ResolvePath(logsDir).c_str());
  return false;
}

// Now, by the local clock, with its zone.
std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  return local;
}

}  // namespace

int RunReportOption(std::span<const std::string_view> args, const char* sbbsnode, store::LogFormat format) {
  const std::optional<ReportRequest> request = ParseReportArguments(args);
  if (!request) {
    std::fwrite(kReportUsage.data(), 1, kReportUsage.size(), stderr);
    return 2;
  }
  const std::optional<OptionDays> run = DaysOfOption(sbbsnode, request->days);
  if (!run) return 1;
  const std::string& base = run->base;
  const std::string& logsDir = run->logsDir;
  // Filled while the days are gathered, so the lists below can be taken only after that call.
  stats::TopCounter top;
  report::ReportData data;
  data.days = GatherDaysInParallel(logsDir, run->today, run->days, format, &top);
  // Tested before the page is built, so that a run without any log leaves an existing output file
  // untouched.
  if (!AnyDayRead(data.days, logsDir)) return 1;
  data.bbsName = report::BbsName(base + "CTRL/");
  data.topCallers = top.TopCallers(report::kTopCount);
  data.topDownloads = top.TopDownloads(report::kTopCount);
  data.qwkPackets = top.QwkPackets();
  // The number asked for, not the number gathered: with "--days 400" and the oldest log 29 days
  // back, 30 days are gathered and this still says 400.
  data.daysAsked = request->days;
  // The BBS's own records: a file missing is told in its section, not here.
  data.bbs.daily = store::ReadDailyStats(StatsFolder(base, 0) + "DSTS.INI");
  data.bbs.history = store::ReadCumulativeStats(StatsFolder(base, 0) + "CSTS.TAB");
  data.generated = LocalTimeNow();
  return Emit(report::HtmlReport(data), request->out, base);
}

}  // namespace app
