// Many days' figures at once: the days are shared out in runs among threads,
// each run gathered by GatherDayFigures as one call of it would, and put back
// together in order, today first. Each thread loads into documents of its
// own; `each`, when given, is called for one log at a time.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "stats/stats_report.h"
#include "store/document.h"
#include "store/log_dialect.h"

namespace frame {

// Up to this many threads, and no thread for fewer days than this a run.
inline constexpr unsigned kMostDayThreads = 8;
inline constexpr int kLeastDaysPerThread = 8;

std::vector<stats::DayFigures> GatherDaysInParallel(std::string_view logsDir, console::Date today, int days,
                                                    store::LogFormat format = store::LogFormat::kAuto,
                                                    const std::function<void(const store::Document&)>& each = {});

}  // namespace frame
