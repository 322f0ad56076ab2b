// Many days' figures at once: the days are shared out in runs among threads,
// each run gathered by GatherDayFigures as one call of it would, and put back
// together in order, today first. Each thread reads its days on its own;
// `top`, when given, gets the callers and downloads of every day read.
#pragma once

#include <string_view>
#include <vector>

#include "console/backend.h"
#include "stats/stats_report.h"
#include "stats/top_lists.h"
#include "store/log_dialect.h"

namespace app {

// Up to this many threads, and no thread for fewer days than this a run.
inline constexpr unsigned kMostDayThreads = 8;
inline constexpr int kLeastDaysPerThread = 8;

std::vector<stats::DayFigures> GatherDaysInParallel(std::string_view logsDir, console::Date today, int days,
                                                    store::LogFormat format = store::LogFormat::kAuto,
                                                    stats::TopCounter* top = nullptr);

}  // namespace app
