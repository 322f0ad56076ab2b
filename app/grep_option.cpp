#include "app/grep_option.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/log_days.h"
#include "app/parallel_days.h"
#include "app/stats_option.h"
#include "documents/doc_select.h"
#include "store/document.h"
#include "store/parallel_jobs.h"
#include "store/quiet_load.h"
#include "store/text_file.h"

namespace frame {
namespace {

constexpr std::string_view kGrepUsage = "usage: lomvik --grep PATTERN [--days N]   (N from 1)\n";
constexpr int kUsageCode = 2;

struct GrepRequest {
  std::string_view pattern;
  int days = 1;
};

// The pattern is the one argument that is not "--days N"; one that begins
// with "-" is taken as the pattern only after "--".
std::optional<GrepRequest> ParseGrepArguments(std::span<const std::string_view> args) {
  GrepRequest r;
  bool havePattern = false, endOfOptions = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (!endOfOptions && a == "--days" && i + 1 < args.size()) {
      const std::optional<int> n = DayCountArgument(args[++i]);
      if (!n) return std::nullopt;
      r.days = *n;
    } else if (!endOfOptions && a == "--") {
      endOfOptions = true;
    } else if (!havePattern && (endOfOptions || !a.starts_with('-'))) {
      r.pattern = a;
      havePattern = true;
    } else {
      return std::nullopt;
    }
  }
  if (!havePattern) return std::nullopt;
  return r;
}

// "MMDDYY" of the day `back` days before today.
std::string DayStamp(console::Date today, int back) {
  const console::Date d = DaysBefore(today, back);
  char stamp[16];
  std::snprintf(stamp, sizeof stamp, "%02d%02d%02d", d.month % 100, d.day % 100, d.year % 100);
  return stamp;
}

// One day: its matching lines appended to r.out.
void GrepDay(const pattern::Regex& regex, const std::string& folder, console::Date today, int back, GrepResult& r) {
  const std::string path = DayLogOnDisk(folder, today, back);
  store::Document doc;
  const int reason = store::LoadQuietly(path, false, doc);
  if (reason != 0) {
    if (reason != ENOENT) {
      r.problems += "Lomvik: cannot read " + store::ResolvePath(path, store::Unmatched::kLowerCase) + ": " +
                    store::ReadReason(reason) + ".\n";
    }
    return;
  }
  r.anyRead = true;
  const std::string prefix = DayStamp(today, back) + ":";
  int32_t n = 0;
  store::ForEachFileLine(doc, [&](std::string_view line) {
    if (regex.Matches(line)) {
      r.matched = true;
      r.out += prefix;
      r.out += std::to_string(n);
      r.out += ':';
      r.out += line;
      r.out += '\n';
    }
    ++n;
  });
}

}  // namespace

GrepResult GrepDayLogs(const pattern::Regex& regex, std::string_view logsDir, console::Date today, int days) {
  const std::string folder = store::ResolvePath(logsDir);
  std::vector<GrepResult> runs(static_cast<size_t>(std::max(days, 0)));
  store::RunJobs(days, store::JobThreads(kMostDayThreads), [&](int back) {
    // A copy: match data of its own over the one compiled code, as the days
    // run on several threads at once.
    const pattern::Regex mine = regex;  // NOLINT(performance-unnecessary-copy-initialization)
    GrepDay(mine, folder, today, back, runs[static_cast<size_t>(back)]);
  });
  GrepResult all;
  for (GrepResult& r : runs) {
    all.out += r.out;
    all.matched = all.matched || r.matched;
    all.anyRead = all.anyRead || r.anyRead;
    all.problems += r.problems;
  }
  return all;
}

int RunGrepOption(std::span<const std::string_view> args, const char* sbbsnode) {
  const std::optional<GrepRequest> request = ParseGrepArguments(args);
  if (!request) {
    std::fwrite(kGrepUsage.data(), 1, kGrepUsage.size(), stderr);
    return kUsageCode;
  }
  std::variant<pattern::Regex, pattern::CompileError> compiled = pattern::Regex::Compile(request->pattern);
  if (const auto* e = std::get_if<pattern::CompileError>(&compiled)) {
    std::fprintf(stderr, "Lomvik: bad pattern: %s.\n", pattern::DescribeError(*e).c_str());
    return kUsageCode;
  }
  const std::optional<OptionDays> run = DaysOfOption(sbbsnode, request->days);
  if (!run) return kUsageCode;
  const std::string& logsDir = run->logsDir;
  const GrepResult r = GrepDayLogs(std::get<pattern::Regex>(compiled), logsDir, run->today, run->days);
  std::fwrite(r.out.data(), 1, r.out.size(), stdout);
  const bool written = std::fflush(stdout) == 0;
  std::fwrite(r.problems.data(), 1, r.problems.size(), stderr);
  if (!r.anyRead) {
    std::fprintf(stderr, "Lomvik: no daily log could be read in %s.\n", logsDir.c_str());
    return kUsageCode;
  }
  if (!written) return kUsageCode;
  return r.matched ? 0 : 1;
}

}  // namespace frame
