// The jump to a time or a day. The day opens as the day keys open theirs,
// any day back whose log exists; the time moves the window so that the
// first line at or after it is on the bottom row, as Alt-J places its line.
#include "documents/time_jump.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "documents/doc_select.h"
#include "documents/filter_view.h"
#include "program/filter_state.h"
#include "stats/clock_time.h"
#include "stats/line_times.h"
#include "viewer/moves.h"
#include "viewer/text_prompt.h"

namespace documents {
namespace {

constexpr int kNoon = 12;
// February of a leap year
constexpr int kMostDaysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// One or two digits at the start of s, taken off it; -1 when there are none.
int TakeNumber(std::string_view& s) {
  int n = 0;
  size_t used = 0;
  while (used < s.size() && used < 2 && IsDigit(s[used])) n = n * 10 + (s[used++] - '0');
  if (used == 0) return -1;
  s.remove_prefix(used);
  return n;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The half of the day after a 12-hour time: 'a', 'p', or 0 for none; '?'
// for anything else.
char HalfOfDay(std::string_view s) {
  s = Trimmed(s);
  if (s.empty()) return 0;
  const char half = Lower(s[0]);
  if (half != 'a' && half != 'p') return '?';
  if (s.size() == 1 || (s.size() == 2 && Lower(s[1]) == 'm')) return half;
  return '?';
}

bool ValidDate(int y, int m, int d) {
  using namespace std::chrono;
  return year_month_day{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}}.ok();
}

void Notice(program::Program& p, std::string text) { p.notice.text = std::move(text); }

// Opens the day's log; false when it could not be loaded (ReadFile said why).
bool OpenDay(program::Program& p, MonthDay md) {
  const console::Date today = p.con.Today();
  const store::DocumentText* const before = p.doc.Text.get();
  OpenDailyLog(p, DaysBack(LatestDateOf(md, today), today), true);
  if (p.doc.Text.get() == before) return false;
  KeepFilterWithDocument(p);  // a filter of the previous document goes with it
  return true;
}

std::string ClockText(int minute) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minute / 60, minute % 60);
  return text;
}

void JumpToMinute(program::Program& p, int minute) {
  if (!p.kind.Is(store::Kind::kDailyLog)) {
    Notice(p, "This document has no times: @ jumps in daily logs");
    return;
  }
  const int32_t line = FirstShownLineAt(p, minute);
  if (line < 0) {
    Notice(p, "No line at or after " + ClockText(minute) + " in this log");
    return;
  }
  ShowLineAtBottom(p, line);
  viewer::TrackUser(p);
}

}  // namespace

std::optional<int> ParseTypedTime(std::string_view text) {
  std::string_view s = Trimmed(text);
  const int hour = TakeNumber(s);
  if (hour < 0 || s.empty() || s.front() != ':') return std::nullopt;
  s.remove_prefix(1);
  if (s.size() < 2 || !IsDigit(s[0]) || !IsDigit(s[1])) return std::nullopt;
  const int minute = (s[0] - '0') * 10 + (s[1] - '0');
  s.remove_prefix(2);
  const char half = HalfOfDay(s);
  if (minute > 59 || half == '?') return std::nullopt;
  if (half == 0) {
    if (hour > 23) return std::nullopt;
    return hour * 60 + minute;
  }
  if (hour < 1 || hour > kNoon) return std::nullopt;
  return (hour % kNoon + (half == 'p' ? kNoon : 0)) * 60 + minute;
}

std::optional<MonthDay> ParseMonthDay(std::string_view text) {
  std::string_view s = Trimmed(text);
  const int month = TakeNumber(s);
  if (month < 0 || s.empty() || s.front() != '-') return std::nullopt;
  s.remove_prefix(1);
  const int day = TakeNumber(s);
  if (day < 1 || !s.empty() || month < 1 || month > kNoon) return std::nullopt;
  if (day > kMostDaysIn[month - 1]) return std::nullopt;
  return MonthDay{month, day};
}

std::optional<TimeJump> ParseTimeJump(std::string_view text) {
  const std::string_view s = Trimmed(text);
  if (s.find('-') == std::string_view::npos) {
    const std::optional<int> minute = ParseTypedTime(s);
    if (!minute) return std::nullopt;
    return TimeJump{std::nullopt, minute};
  }
  const size_t blank = s.find(' ');
  const std::optional<MonthDay> day = ParseMonthDay(s.substr(0, blank));
  if (!day) return std::nullopt;
  if (blank == std::string_view::npos) return TimeJump{day, std::nullopt};
  const std::optional<int> minute = ParseTypedTime(s.substr(blank));
  if (!minute) return std::nullopt;
  return TimeJump{day, minute};
}

console::Date LatestDateOf(MonthDay md, console::Date today) {
  // February 29 comes at most eight years apart (around a century's end).
  int y = today.year;
  const bool later = md.month > today.month || (md.month == today.month && md.day > today.day);
  if (later) --y;
  while (!ValidDate(y, md.month, md.day)) --y;
  return {y, md.month, md.day};
}

int DaysBack(console::Date date, console::Date today) {
  using namespace std::chrono;
  const auto days = [](console::Date d) {
    return sys_days{year{d.year} / month{static_cast<unsigned>(d.month)} / day{static_cast<unsigned>(d.day)}};
  };
  return static_cast<int>((days(today) - days(date)).count());
}

int32_t FirstShownLineAt(const program::Program& p, int minute) {
  const store::Document& day = program::DayDocument(p);
  const std::vector<int16_t> minutes = stats::LineMinutes(day);
  for (int32_t i = 0; i <= p.doc.LastLine; ++i) {
    const int32_t real = program::RealLine(p, i);
    if (real >= static_cast<int32_t>(minutes.size())) break;  // the logon list below the log
    const int16_t at = minutes[static_cast<size_t>(real)];
    if (at != stats::kNoTime && at >= minute) return i;
  }
  return -1;
}

void JumpToTimeOrDay(program::Program& p) {
  const std::optional<std::string> text = viewer::AskText(p.con, "Time 3:10p, day 12-20, both");
  if (!text || text->empty()) return;
  const std::optional<TimeJump> jump = ParseTimeJump(*text);
  if (!jump) {
    p.panels.ShowMessage("Not a time or a day: " + console::WithoutControls(*text) +
                         "\n\rType a time (03:10, 3:10p), a day\n\r(12-20), or a day and a time.");
    return;
  }
  if (jump->day && !OpenDay(p, *jump->day)) return;
  if (jump->minute) JumpToMinute(p, *jump->minute);
}

}  // namespace documents
