// The search over the last ten days: today's daily log and the nine before
// it (the days the day keys reach), each with its logon list appended as the
// viewer appends it, searched as find compares, and a panel of the matches,
// newest first, from which Enter opens that day with the line at the bottom.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "program/program.h"
#include "store/document.h"

namespace frame {

constexpr int kSearchDays = 10;

struct DayHit {
  int daysBack;  // 0 is today
  int32_t line;  // the line's number in that day's document
};

// The days read and what matched in them.
struct DaySearch {
  std::string text;
  std::vector<store::Document> days = std::vector<store::Document>(kSearchDays);
  std::vector<bool> found = std::vector<bool>(kSearchDays, false);
  // Why a day was not read (an errno value: ENOENT, EACCES, EINVAL for a
  // FIFO or device, ENOMEM when memory ran out); 0 for a day read.
  std::vector<int> reason = std::vector<int>(kSearchDays, 0);
  std::vector<console::Date> dates = std::vector<console::Date>(kSearchDays);
  std::vector<DayHit> hits;  // today's last line first, back to the oldest day's first
};

// Reads the ten days below logsDir and collects the lines holding the text.
DaySearch SearchDays(std::string_view logsDir, console::Date today, std::string_view text,
                     store::LogFormat format = store::LogFormat::kAuto);

// s: asks for a text, searches the ten days and shows the panel of matches.
void SearchTenDays(Program& p);

}  // namespace frame
