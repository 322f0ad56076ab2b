#include "stats/bbs_counters.h"

#include <cstdio>

namespace stats {

using store::BbsFigure;

CountersState StateOf(const store::DailyStatsRead& counters, std::chrono::year_month_day logDay) {
  if (counters.reason != 0) return CountersState::kMissing;
  const std::optional<std::chrono::year_month_day>& date = counters.stats.date;
  if (!date) return CountersState::kNoDate;
  if (*date == logDay) return CountersState::kSameDay;
  return std::chrono::sys_days(*date) < std::chrono::sys_days(logDay) ? CountersState::kNotRolledOver
                                                                      : CountersState::kLaterDay;
}

store::BbsFigures LogFigures(const DayCounts& day) {
  store::BbsFigures f;
  f[BbsFigure::kLogons] = day.events[Event::UserLogons];
  f[BbsFigure::kNewUsers] = day.events[Event::NewUserFinishes];
  const LogoffSums& s = day.logoffs;
  f[BbsFigure::kTimeon] = s.minutes;
  f[BbsFigure::kPosts] = s.posts;
  f[BbsFigure::kEmail] = s.email;
  f[BbsFigure::kFeedback] = s.feedback;
  f[BbsFigure::kUploads] = s.uploads;
  f[BbsFigure::kUploadBytes] = s.uploadBytes;
  f[BbsFigure::kDownloads] = s.downloads;
  f[BbsFigure::kDownloadBytes] = s.downloadBytes;
  return f;
}

CountersComparison CompareCounters(const DayCounts& day, const store::BbsFigures& today) {
  const store::BbsFigures log = LogFigures(day);
  CountersComparison c;
  for (const store::BbsFigureName& name : store::kBbsFigures) {
    CounterRow& r = c.rows[static_cast<size_t>(name.figure)];
    r.figure = name.figure;
    r.log = log[name.figure];
    r.bbs = today[name.figure];
    if (name.figure == BbsFigure::kUploadBytes) r.slack = day.logoffs.uploadSlack;
    if (name.figure == BbsFigure::kDownloadBytes) r.slack = day.logoffs.downloadSlack;
    const uint64_t gap = r.log > r.bbs ? r.log - r.bbs : r.bbs - r.log;
    r.differs = gap > r.slack;
    c.differing += r.differs ? 1 : 0;
  }
  return c;
}

std::string BbsDate(std::chrono::year_month_day d) {
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char s[16];
  std::snprintf(s, sizeof s, "%s %2u %04d", kMonths[static_cast<unsigned>(d.month()) - 1],
                static_cast<unsigned>(d.day()), static_cast<int>(d.year()));
  return s;
}

std::string StateSentence(CountersState state, const store::DailyStatsRead& counters) {
  switch (state) {
    case CountersState::kSameDay:
    case CountersState::kMissing: return {};
    case CountersState::kNoDate: return "The counters' Date is no day: the BBS has not rolled over yet.";
    case CountersState::kNotRolledOver:
      return "The counters are of " + BbsDate(*counters.stats.date) + ": the BBS has not rolled over yet.";
    case CountersState::kLaterDay:
      return "The counters are of " + BbsDate(*counters.stats.date) + ", a later day than the log's.";
  }
  return {};
}

}  // namespace stats
