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
#include "console/give_up.h"
#include "program/program.h"
#include "store/document.h"
#include "store/log_dialect.h"

namespace search {

constexpr int kSearchDays = 10;
// The most threads that read days at once. Each holds a reader (16 KiB) and
// a heap of its own: three bring the panel in about a third of one thread's
// time for a few hundred kilobytes more.
constexpr unsigned kMostSearchThreads = 3;
// How much of a matching line the panel keeps: as much as its row shows.
constexpr size_t kKeptLineChars = 64;

struct DayHit {
  int daysBack;  // 0 is today
  int32_t line;  // the line's number in that day's document
  // The line's start (kKeptLineChars at most) in that day's DayRead::shown.
  uint32_t at = 0;
  uint32_t length = 0;
};

// What is kept of a day once it has been searched: what the line drawer
// reads of the day's document to colour its lines as the viewer does, and
// the start of each matching line, one after another. The day's blocks and
// index go as soon as it has been searched; Enter loads the day again.
struct DayRead {
  int32_t lastLine = 0;
  uint8_t lolLoaded = 0;
  int32_t lolStart = 0;
  store::LogFormat format = store::LogFormat::kAuto;
  store::LogDialect dialect = store::LogDialect::kDos;
  std::string shown;
};

// The days read and what matched in them.
struct DaySearch {
  std::string text;
  std::vector<DayRead> days = std::vector<DayRead>(kSearchDays);
  std::vector<bool> found = std::vector<bool>(kSearchDays, false);
  // Why a day was not read (an errno value: ENOENT, EACCES, EINVAL for a
  // FIFO or device, ENOMEM when memory ran out); 0 for a day read.
  std::vector<int> reason = std::vector<int>(kSearchDays, 0);
  std::vector<console::Date> dates = std::vector<console::Date>(kSearchDays);
  std::vector<DayHit> hits;  // today's last line first, back to the oldest day's first
  bool givenUp = false;      // the operator gave the search up: nothing else holds
};

// The kept start of a match's line.
std::string_view HitText(const DaySearch& s, const DayHit& hit);

// The threads the search reads days on: one a core this process may use,
// kMostSearchThreads at most; one on one core (and under an address-space
// limit, store::JobThreads).
unsigned SearchThreads();

// Reads the ten days below logsDir and collects the lines holding the text,
// the days read and searched on `threads` threads at once (0: SearchThreads).
// The result is the same whatever the number of threads. With giveUp, this
// thread asks it while the days are read (between lines on one thread, else
// every kGiveUpPollMs while the others read) and the search stops when it
// says so (DaySearch::givenUp).
DaySearch SearchDays(std::string_view logsDir, console::Date today, std::string_view text,
                     store::LogFormat format = store::LogFormat::kAuto, unsigned threads = 0,
                     console::GiveUp* giveUp = nullptr);
constexpr unsigned kGiveUpPollMs = 5;

// s: asks for a text, searches the ten days and shows the panel of matches.
// Esc, F10 or a break during the search gives it up, the view as it was
// (F10 and the break then do what they always do).
void SearchTenDays(program::Program& p);

}  // namespace search
