/*
 * Splits the days into consecutive runs, gathers each on its own thread and joins the results in
 * day order. Each worker writes only to its own slot of two vectors sized beforehand, so no lock
 * is needed; the slots are read after the threads have joined.
 */
#include "app/parallel_days.h"

#include <algorithm>
#include <string>
#include <thread>

#include "app/stats_option.h"
#include "documents/doc_select.h"
#include "store/parallel_jobs.h"

namespace app {

std::vector<stats::DayFigures> GatherDaysInParallel(std::string_view logsDir, console::Date today, int days,
                                                    store::LogFormat format, stats::TopCounter* top) {
  // 30 days allow 30 / 8 = 3 threads if JobThreads grants them; 15 days give 1, and the plain call
  // below does the work.
  const int threads = static_cast<int>(
      std::min(store::JobThreads(kMostDayThreads), static_cast<unsigned>(std::max(1, days / kLeastDaysPerThread))));
  if (threads <= 1) return GatherDayFigures(logsDir, today, days, format, top);

  const std::string dir(logsDir);
  std::vector<std::vector<stats::DayFigures>> runs(static_cast<size_t>(threads));
  // a run's lists, added up once joined
  std::vector<stats::TopCounter> tops(static_cast<size_t>(threads));
  {
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t) {
      // Multiplying before dividing spreads the remainder without gap or overlap: 25 days on 3
      // threads start at 0, 8 and 16, with 8, 8 and 9 days.
      const int first = days * t / threads, count = days * (t + 1) / threads - first;
      workers.emplace_back([&, t, first, count] {
        const auto i = static_cast<size_t>(t);
        runs[i] = GatherDayFigures(dir, documents::DaysBefore(today, first), count, format,
                                   top != nullptr ? &tops[i] : nullptr);
      });
    }
  }  // the workers are joined here
  if (top != nullptr)
    for (const stats::TopCounter& t : tops) top->Merge(t);
  std::vector<stats::DayFigures> out;
  out.reserve(static_cast<size_t>(days));
  for (std::vector<stats::DayFigures>& run : runs)
    for (stats::DayFigures& d : run) out.push_back(std::move(d));
  return out;
}

}  // namespace app
