// The loaded day's figures from the one pass that reads its file: a load
// tells its lines to a counter (CountingSink), which is kept beside the
// document once the load is in place (KeepTally) and grown by the follow;
// DayFigures gives the figures of the whole day, the line the file has not
// ended yet included, and counts the document afresh only when no pass
// counted it (a document built another way).
#pragma once

#include "program/program.h"
#include "stats/day_counter.h"
#include "store/file_loader.h"

namespace documents {

// A counter for a load of the shown kind: daily logs are counted, other
// documents not (none).
std::optional<stats::DayCounter> CounterFor(const program::Program& p);
// The sink that tells a load's lines to `counter` (empty for none).
store::LineSink CountingSink(std::optional<stats::DayCounter>& counter);
// Keeps the counter of `doc`, the load just put in place, and the user
// watch's count of it.
void KeepTally(program::Program& p, const store::Document& doc, std::optional<stats::DayCounter> counter);
// The figures of the day loaded (DayDocument: the whole day under a filter).
stats::DayCounts DayFigures(const program::Program& p);

}  // namespace documents
