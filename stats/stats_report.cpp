#include "stats/stats_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <vector>

#include "console/cp437.h"
#include "console/invariants.h"
#include "stats/history_report.h"
#include "stats/stat_rows.h"
#include "store/text_file.h"

namespace stats {
namespace {

constexpr int kLabelWidth = 30;
constexpr int kDayWidth = 10;

// Measures in bytes, which equals columns because PlainLabel has removed the multi-byte leaders
// from the labels. Width is a minimum: longer text is returned whole and widens its row.
std::string Padded(std::string_view text, int width, bool right) {
  std::string s(text);
  if (static_cast<int>(s.size()) >= width) return s;
  const std::string pad(static_cast<size_t>(width) - s.size(), ' ');
  return right ? pad + s : s + pad;
}

// One column of the table: its cell in each row (the day, Total Lines, then
// the figures in Quick Stats' order).
using Column = std::vector<std::string>;

// A day not read, as its cells say it: short enough for the column
// ("unreadable" is the JSON's word).
std::string NotReadCell(const DayFigures& d) {
  const DayStatus s = d.Status();
  return std::string(s == DayStatus::kUnreadable ? "unread" : StatusName(s));
}

std::string DateCell(const DayFigures& d) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%02d", d.date.month, d.date.day, d.date.year % 100);
  return s;
}

Column DayColumn(const DayFigures& d) {
  Column c{DateCell(d), d.found ? std::to_string(d.totalLines) : NotReadCell(d)};
  for (const StatRow& f : kShownFigures) c.push_back(d.found ? std::to_string(d.counts[f.event]) : NotReadCell(d));
  return c;
}

// The sums over the days read, row by row (Total Lines first).
std::vector<uint64_t> SumsOfDaysRead(std::span<const DayFigures> days) {
  std::vector<uint64_t> sums(1 + kShownFigures.size(), 0);
  for (const DayFigures& d : days) {
    if (!d.found) continue;
    sums[0] += static_cast<uint64_t>(d.totalLines);
    for (size_t i = 0; i < kShownFigures.size(); ++i) sums[1 + i] += d.counts[kShownFigures[i].event];
  }
  return sums;
}

std::string MeanCell(uint64_t sum, size_t daysRead) {
  char s[32];
  std::snprintf(s, sizeof s, "%.1f", static_cast<double>(sum) / static_cast<double>(daysRead));
  return s;
}

// Total and Mean: the sums over the days that had a log, and their mean
// over those days alone (a missing day is no quiet day).
std::array<Column, 2> TotalAndMean(std::span<const DayFigures> days, size_t daysRead) {
  LOMVIK_INVARIANT(daysRead > 0);
  std::array<Column, 2> tm{Column{"Total"}, Column{"Mean"}};
  for (const uint64_t sum : SumsOfDaysRead(days)) {
    tm[0].push_back(std::to_string(sum));
    tm[1].push_back(MeanCell(sum, daysRead));
  }
  return tm;
}

// The row labels, in the columns' order.
std::vector<std::string_view> RowLabels() {
  std::vector<std::string_view> labels{"Day", "Total Lines"};
  for (const StatRow& f : kShownFigures) labels.push_back(PlainLabel(f.label));
  return labels;
}

// The columns side by side after the labels, each cell right-aligned in its
// column after one blank at least, so that no figure runs into the one
// before it.
std::string Block(std::span<const std::string_view> labels, std::span<const Column> columns) {
  std::string out;
  for (size_t r = 0; r < labels.size(); ++r) {
    std::string row = Padded(labels[r], kLabelWidth, false);
    for (const Column& c : columns) row += ' ' + Padded(c[r], kDayWidth - 1, true);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  }
  return out;
}

// The columns cut into blocks of `perBlock`. Total and Mean, which stay
// together where a block has room for both, join the last block where they
// fit and open one of their own where not.
std::vector<std::vector<Column>> Blocks(std::vector<Column> days, std::vector<Column> closing, size_t perBlock) {
  LOMVIK_INVARIANT(perBlock > 0);
  std::vector<std::vector<Column>> blocks;
  const auto add = [&blocks, perBlock](Column& c) {
    if (blocks.empty() || blocks.back().size() == perBlock) blocks.emplace_back();
    blocks.back().push_back(std::move(c));
  };
  for (Column& c : days) add(c);
  if (!blocks.empty() && blocks.back().size() + closing.size() > perBlock) blocks.emplace_back();
  for (Column& c : closing) add(c);
  return blocks;
}

// The length of the well-formed UTF-8 sequence at the start of s, or 0.
size_t Utf8Length(std::string_view s) {
  const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  // The 0xE0 test also catches 0xF5 and up, which the next line sets back to 0; stray continuation
  // bytes, 0xC0 and 0xC1 get 0 here.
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

// Four hex digits hold a code point only up to 0xFFFF, which covers the control characters and the
// CP437 glyphs; six characters and the terminator fit in esc.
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
  // Each branch advances i by the bytes it consumed. Line feeds are escaped with the other control
  // characters, which keeps a day's object on one line.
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
  // ENOTDIR means a part of the path is not a directory, so no file can be there either; every
  // other reason counts as unreadable.
  return reason == ENOENT || reason == ENOTDIR ? DayStatus::kMissing : DayStatus::kUnreadable;
}

std::string_view StatusName(DayStatus status) {
  // Indexed by the enum's value, so the order must follow DayStatus.
  constexpr std::string_view kNames[] = {"ok", "missing", "unreadable"};
  return kNames[static_cast<size_t>(status)];
}

std::string StatsTable(std::span<const DayFigures> days, int width) {
  const size_t perBlock = static_cast<size_t>(std::max(1, (width - kLabelWidth) / kDayWidth));
  std::vector<Column> dayColumns;
  size_t daysRead = 0;
  for (const DayFigures& d : days) {
    dayColumns.push_back(DayColumn(d));
    if (d.found) ++daysRead;
  }
  std::vector<Column> closing;
  if (days.size() > 1 && daysRead > 0) {
    std::array<Column, 2> tm = TotalAndMean(days, daysRead);
    closing.assign(std::make_move_iterator(tm.begin()), std::make_move_iterator(tm.end()));
  }
  const std::vector<std::string_view> labels = RowLabels();
  std::string out;
  for (const std::vector<Column>& block : Blocks(std::move(dayColumns), std::move(closing), perBlock)) {
    if (!out.empty()) out += "\n";
    out += Block(labels, block);
  }
  if (days.empty()) out = Block(labels, {});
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
