/*
 * A daily log's lines reach a counter through the sink during the load, and the counter then moves
 * into p.tally under the document's serial. Later requests use it only while that serial matches,
 * and otherwise count the lines again.
 */
#include "documents/day_figures.h"

#include <string>
#include <utility>

#include "stats/user_watch.h"
#include "store/document.h"

namespace documents {

std::optional<stats::DayCounter> CounterFor(const program::Program& p) {
  if (!p.kind.Is(store::Kind::kDailyLog)) return std::nullopt;
  return stats::DayCounter(p.run.LogFormat, p.scheme.UserWatchName);
}

store::LineSink CountingSink(std::optional<stats::DayCounter>& counter) {
  if (!counter) return {};
  // The sink holds a reference, so the optional must outlive it and keep its value until the last
  // line is told.
  return [&counter](int32_t, std::string_view text) { counter->Add(text); };
}

void KeepTally(program::Program& p, const store::Document& doc, std::optional<stats::DayCounter> counter) {
  p.tally.serial = counter ? doc.Serial : 0;
  p.tally.counter = std::move(counter);
  p.tally.watched = p.scheme.UserWatchName;
  if (!p.tally.counter) return;
  // The watch's count of the lines told, as its own count would give it.
  const int32_t ended = doc.FileLines - (doc.End.open ? 1 : 0);
  // With 10 lines and the last still open, 9 are recorded as counted.
  p.watch.counted =
      program::WatchState::Counted{doc.Serial, p.scheme.UserWatchName, ended, p.tally.counter->Counts().watchedCalls};
}

stats::DayCounts DayFigures(const program::Program& p) {
  const store::Document& doc = program::DayDocument(p);
  const std::string& name = p.scheme.UserWatchName;
  if (p.tally.counter && p.tally.serial == doc.Serial) {
    // A copy takes the unfinished line, so the kept counter holds none of it.
    stats::DayCounter day = *p.tally.counter;
    // The line the file has not ended is a line of the day as it stands.
    if (doc.End.open && doc.FileLines > 0) day.Add(store::LineText(doc, doc.FileLines - 1));
    stats::DayCounts counts = day.Counts();
    // A name changed since the tally makes only this figure stale.
    if (name != p.tally.watched) counts.watchedCalls = stats::CountWatchedCalls(name, doc);
    return counts;
  }
  stats::DayCounter day(doc.Format, name);
  store::ForEachFileLine(doc, [&day](std::string_view text) { day.Add(text); });
  return day.Counts();
}

}  // namespace documents
