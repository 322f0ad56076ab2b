// The BBS's history for scripts and the terminal (lomvik --history): one
// JSON object a period with figures, one a line, dated the period's first
// day, or a table with a line a period, the gaps and the days a row covers
// told, and the totals, the means and the busiest days at its foot.
#pragma once

#include <span>
#include <string>

#include "stats/bbs_history.h"
#include "store/bbs_figures.h"

namespace stats {

// "YYYY-MM-DD".
std::string IsoDay(sys_days day);
// The ten figures as JSON members: "logons":N,...,"new_users":N.
std::string FiguresJsonMembers(const store::BbsFigures& f);

std::string HistoryJson(std::span<const PeriodFigures> periods);
std::string HistoryTable(std::span<const HistoryDay> days, std::span<const PeriodFigures> periods, Period period);

// "day", "week" or "month".
std::string_view PeriodName(Period period);

}  // namespace stats
