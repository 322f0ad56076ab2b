#include "stats/day_counter.h"

#include <utility>

#include "console/invariants.h"
#include "stats/line_view.h"
#include "store/file_loader.h"

namespace stats {

namespace {

HourCounter HoursFor(store::LogFormat format) {
  switch (format) {
    case store::LogFormat::kDos: return HourCounter(store::LogDialect::kDos);
    case store::LogFormat::kV3: return HourCounter(store::LogDialect::kV3);
    case store::LogFormat::kAuto: break;
  }
  return HourCounter(store::LogDialect::kV3, store::LogDialect::kDos);
}

}  // namespace

DayCounter::DayCounter(store::LogFormat format, std::string watched)
    : format_(format),
      watched_(std::move(watched)),
      countDos_(format != store::LogFormat::kV3),
      countV3_(format != store::LogFormat::kDos),
      hours_(HoursFor(format)) {
  ToCapitals(watched_);
}

void DayCounter::Add(std::string_view line) {
  if (atLineStart_ && !v3CodeSeen_ && store::HasV3Code(line)) {
    v3CodeSeen_ = true;
    // The 3.x rules hold for the whole log now; the DOS counts are not needed.
    if (format_ == store::LogFormat::kAuto) {
      countDos_ = false;
      hours_.DropOther();
    }
  }
  if (atLineStart_ && line.starts_with("@-")) AddLogoffLine(line, logoffs_);
  // Only a piece cut from a longer line is as long as a piece can be: the
  // piece after it goes on with the same line.
  const bool startsLine = atLineStart_;
  atLineStart_ = line.size() < store::kPieceChars;
  const LineFacts facts = FactsOf(line);
  if (countDos_) dosEvents_.Add(facts);
  if (countV3_) v3Events_.Add(facts);
  hours_.Add(line);
  if (startsLine) byNode_.Add(line);
  if (!watched_.empty() && line.starts_with("++")) AddWatched(line);
}

void DayCounter::AddWatched(std::string_view line) {
  view_.assign(line.substr(0, kLineView));
  ToCapitals(view_);
  if (view_.find(watched_) != std::string::npos) ++watchedCalls_;
}

DayCounts DayCounter::Counts() const {
  DayCounts c;
  c.dialect = store::ChooseDialect(format_, v3CodeSeen_);
  const bool v3 = c.dialect == store::LogDialect::kV3;
  LOMVIK_INVARIANT(v3 ? countV3_ : countDos_);
  // Finishing ends the call being read: a copy is finished, so the counter
  // goes on with the call where it is.
  EventCounter events = v3 ? v3Events_ : dosEvents_;
  c.events = events.Finish();
  c.hours = hours_.CountsAs(c.dialect);
  c.byNode = byNode_.Counts();
  c.watchedCalls = watchedCalls_;
  c.logoffs = logoffs_;
  return c;
}

}  // namespace stats
