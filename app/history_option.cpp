/*
 * Prints the BBS's cumulative statistics by day, week or month, as a table or as JSON. The
 * arguments are parsed whole before a file is touched, so a bad one costs only the usage text and
 * code 2. After that the base folder is found, the table read, its rows made into days and the
 * days grouped into periods for the report.
 */
#include "app/history_option.h"

#include <charconv>
#include <cstdio>

#include "app/stats_option.h"
#include "console/shown_text.h"
#include "stats/bbs_history.h"
#include "stats/history_report.h"
#include "store/bbs_stats.h"
#include "store/text_file.h"

namespace app {
namespace {

constexpr std::string_view kHistoryUsage =
    "usage: lomvik --history [--by day|week|month] [--json] [--node N]   (N from 1)\n";
constexpr int kMostNode = 250;  // the BBS's most nodes

struct HistoryRequest {
  stats::Period period = stats::Period::kDay;
  bool json = false;
  int node = 0;  // 0: the whole BBS's
};

std::optional<stats::Period> PeriodArgument(std::string_view s) {
  for (stats::Period p : stats::kPeriods)
    if (s == stats::PeriodName(p)) return p;
  return std::nullopt;
}

// The number must fill the whole argument: "12x" stops short of the end, an empty text fails to
// convert, and "0", "-1" and "251" are out of range.
std::optional<int> NodeArgument(std::string_view s) {
  int n = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || n < 1 || n > kMostNode) return std::nullopt;
  return n;
}

// An option given twice keeps its last value; "--by" or "--node" as the last argument has no value
// and is refused like an unknown word.
std::optional<HistoryRequest> ParseHistoryArguments(std::span<const std::string_view> args) {
  HistoryRequest r;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      r.json = true;
    } else if (args[i] == "--by" && i + 1 < args.size()) {
      const std::optional<stats::Period> p = PeriodArgument(args[++i]);
      if (!p) return std::nullopt;
      r.period = *p;
    } else if (args[i] == "--node" && i + 1 < args.size()) {
      const std::optional<int> n = NodeArgument(args[++i]);
      if (!n) return std::nullopt;
      r.node = *n;
    } else {
      return std::nullopt;
    }
  }
  return r;
}

}  // namespace

// baseDir must end with its slash, as none is added: "/sbbs/" with node 3 gives "/sbbs/NODE3/",
// with 0 "/sbbs/CTRL/".
std::string StatsFolder(std::string_view baseDir, int node) {
  std::string folder(baseDir);
  return node > 0 ? folder + "NODE" + std::to_string(node) + "/" : folder + "CTRL/";
}

int RunHistoryOption(std::span<const std::string_view> args, const char* sbbsnode) {
  const std::optional<HistoryRequest> request = ParseHistoryArguments(args);
  if (!request) {
    std::fwrite(kHistoryUsage.data(), 1, kHistoryUsage.size(), stderr);
    return 2;
  }
  store::PathResolver files;
  const std::optional<std::string> base = BaseDirOfOption(sbbsnode, files);
  if (!base) return 1;
  const std::string path = StatsFolder(*base, request->node) + "CSTS.TAB";
  const store::CumulativeStatsRead read = store::ReadCumulativeStats(path);
  // Used in messages only; the read above was given the path as built.
  const std::string shown = files.Resolve(path, store::Unmatched::kLowerCase);
  if (read.reason != 0) {
    console::Tell("Lomvik: cannot read %s: %s.\n", shown.c_str(), store::ReadReason(read.reason).c_str());
    return 1;
  }
  const std::vector<stats::HistoryDay> days = stats::HistoryDays(read.stats.rows);
  const std::vector<stats::PeriodFigures> periods = stats::PeriodsOf(days, request->period);
  const std::string text =
      request->json ? stats::HistoryJson(periods) : stats::HistoryTable(days, periods, request->period);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Rows left out are told after the report and do not change the exit code.
  if (read.stats.badRows > 0)
    console::Tell("Lomvik: %s: %d row%s without a date or all the figures left out.\n", shown.c_str(),
                  read.stats.badRows, read.stats.badRows == 1 ? "" : "s");
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace app
