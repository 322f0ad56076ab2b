/*
 * Tells whether the BBS's counters belong to the log's day, and sets the log's figures beside them
 * row by row. CompareCounters takes its log side from LogFigures and looks at no date, so its
 * result means something only where StateOf gives kSameDay. No state is kept between calls.
 */
#include "stats/bbs_counters.h"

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
    // The smaller is taken from the larger, as an unsigned difference below zero would wrap to a
    // huge gap.
    const uint64_t gap = r.log > r.bbs ? r.log - r.bbs : r.bbs - r.log;
    // Figures other than bytes have no slack and must match exactly; with a slack of 10, a log of
    // 1000 agrees with 1010 but differs from 1011.
    r.differs = gap > r.slack;
    c.differing += r.differs ? 1 : 0;
  }
  return c;
}

}  // namespace stats
