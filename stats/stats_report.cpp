#include "stats/stats_report.h"

#include <cerrno>
#include <cstdio>

#include "console/cp437.h"
#include "stats/history_report.h"
#include "stats/stat_rows.h"
#include "store/text_file.h"

namespace stats {
namespace {

constexpr int kLabelWidth = 30;
constexpr int kDayWidth = 10;

std::string Padded(std::string_view text, int width, bool right) {
  std::string s(text);
  if (static_cast<int>(s.size()) >= width) return s;
  const std::string pad(static_cast<size_t>(width) - s.size(), ' ');
  return right ? pad + s : s + pad;
}

std::string TableRow(std::string_view label, std::span<const DayFigures> days,
                     std::string (*cell)(const DayFigures&, Event), Event e) {
  std::string row = Padded(label, kLabelWidth, false);
  // A cell right-aligned in its column after one blank at least, so that no
  // figure runs into the one before it.
  for (const DayFigures& d : days) row += ' ' + Padded(cell(d, e), kDayWidth - 1, true);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row + "\n";
}

// A day not read, as its cells say it: short enough for the column
// ("unreadable" is the JSON's word).
std::string NotReadCell(const DayFigures& d) {
  const DayStatus s = d.Status();
  return std::string(s == DayStatus::kUnreadable ? "unread" : StatusName(s));
}

std::string CountCell(const DayFigures& d, Event e) { return d.found ? std::to_string(d.counts[e]) : NotReadCell(d); }
std::string LinesCell(const DayFigures& d, Event) { return d.found ? std::to_string(d.totalLines) : NotReadCell(d); }
std::string DateCell(const DayFigures& d, Event) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%02d", d.date.month, d.date.day, d.date.year % 100);
  return s;
}

// The length of the well-formed UTF-8 sequence at the start of s, or 0.
size_t Utf8Length(std::string_view s) {
  const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  if (c >= 0xF5) n = 0;
  if (n == 0 || s.size() < n) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((b(i) & 0xC0) != 0x80) return 0;
  // No overlong forms, surrogates or code points past U+10FFFF.
  if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) >= 0xA0) || (c == 0xF0 && b(1) < 0x90) ||
      (c == 0xF4 && b(1) >= 0x90))
    return 0;
  return n;
}

void AppendEscape(std::string& out, char32_t c) {
  char esc[8];
  std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
  out += esc;
}

// A path is bytes: well-formed UTF-8 goes as it is; any other byte from
// 0x80 up is taken as CP437, the BBS's own character set, and written as
// the escape of its glyph, so the string is always valid UTF-8 JSON.
std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      AppendEscape(out, c);
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else if (const size_t n = Utf8Length(s.substr(i)); n > 0) {
      out.append(s.substr(i, n));
      i += n;
    } else {
      AppendEscape(out, console::Cp437Glyph(c));
      ++i;
    }
  }
  return out + "\"";
}

// "hours":{"calls":[24 numbers],"logons":[...],...}
std::string HoursJson(const HourlyCounts& hours) {
  std::string out = "\"hours\":{";
  for (size_t s = 0; s < kSeriesCount; ++s) {
    if (s > 0) out += ",";
    out.append(1, '"').append(kSeriesKeys[s]).append("\":[");
    for (size_t h = 0; h < kHoursInDay; ++h) {
      if (h > 0) out += ",";
      out += std::to_string(hours.n[s][h]);
    }
    out += "]";
  }
  return out + "}";
}

}  // namespace

DayStatus DayFigures::Status() const {
  if (found) return DayStatus::kOk;
  return reason == ENOENT || reason == ENOTDIR ? DayStatus::kMissing : DayStatus::kUnreadable;
}

std::string_view StatusName(DayStatus status) {
  constexpr std::string_view kNames[] = {"ok", "missing", "unreadable"};
  return kNames[static_cast<size_t>(status)];
}

std::string StatsTable(std::span<const DayFigures> days) {
  std::string out = TableRow("Day", days, DateCell, Event::UserLogons);
  out += TableRow("Total Lines", days, LinesCell, Event::UserLogons);
  for (const StatRow& f : kShownFigures) out += TableRow(PlainLabel(f.label), days, CountCell, f.event);
  return out;
}

std::string StatsJson(std::span<const DayFigures> days, const TodayCounters* todayCounters) {
  std::string out;
  for (const DayFigures& d : days) {
    const bool today = todayCounters != nullptr && &d == &days.front();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.date.year, d.date.month, d.date.day);
    out += "{\"date\":\"";
    out += date;
    out.append("\",\"log\":").append(JsonString(d.log)).append(",\"found\":").append(d.found ? "true" : "false");
    out.append(",\"status\":\"").append(StatusName(d.Status())).append("\"");
    out.append(",\"reason\":").append(JsonString(d.found ? std::string() : store::ReadReason(d.reason)));
    if (d.found) {
      out.append(",\"dialect\":\"").append(store::DialectName(d.dialect)).append("\"");
      out.append(",\"total_lines\":").append(std::to_string(d.totalLines)).append(",\"counts\":{");
      bool first = true;
      for (const StatRow& f : kShownFigures) {
        if (!first) out += ",";
        first = false;
        out.append(1, '"').append(f.json).append("\":").append(std::to_string(d.counts[f.event]));
      }
      out += "},";
      out += HoursJson(d.hours);
    }
    if (today) {
      out += ",\"bbs_counters\":";
      out += todayCounters->today ? "{" + FiguresJsonMembers(*todayCounters->today) + "}" : std::string("null");
    }
    out += "}\n";
  }
  return out;
}

}  // namespace stats
