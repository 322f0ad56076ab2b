#include "stats/stats_report.h"

#include <cstdio>

#include "stats/stat_rows.h"

namespace stats {
namespace {

constexpr int kLabelWidth = 30;
constexpr int kDayWidth = 10;

// The JSON name of each count, in the order of Event.
// clang-format off
constexpr std::array<std::string_view, kEventCount> kJsonKeys = {
    "modem_connection_established", "modem_connection_terminated", "modem_error",
    "modem_connection_ripscript", "connection_14400", "connection_9600", "connection_2400",
    "connection_14400_to_28800", "user_logons", "logon_errors", "new_user_begins",
    "new_user_finishes", "new_user_fails", "sysop_security_error", "sysop_disabling",
    "sysop_enabling", "posting_error", "posted_message", "removed_message", "email_error",
    "sent_email", "deleted_email", "read_email", "chat_function", "attempted_upload", "upload",
    "removed_upload", "attempted_download", "download", "external_program", "lost_credits",
    "gained_credits", "gained_minutes", "lost_minutes", "read_text_file", "node_error",
    "auto_deleted_user", "user_hang_up", "user_inactive",
};
// clang-format on

constexpr std::array<ReportFigure, 38> MakeFigures() {
  std::array<ReportFigure, 38> out{};
  size_t i = 0;
  for (const StatRow& r : kLeftColumn) out[i++] = {r.event, kJsonKeys[static_cast<size_t>(r.event)]};
  for (const StatRow& r : kRightColumn) out[i++] = {r.event, kJsonKeys[static_cast<size_t>(r.event)]};
  return out;
}

std::string Padded(std::string_view text, int width, bool right) {
  std::string s(text);
  if (static_cast<int>(s.size()) >= width) return s;
  const std::string pad(static_cast<size_t>(width) - s.size(), ' ');
  return right ? pad + s : s + pad;
}

std::string TableRow(std::string_view label, std::span<const DayFigures> days,
                     std::string (*cell)(const DayFigures&, Event), Event e) {
  std::string row = Padded(label, kLabelWidth, false);
  for (const DayFigures& d : days) row += Padded(cell(d, e), kDayWidth, true);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row + "\n";
}

std::string CountCell(const DayFigures& d, Event e) {
  return d.found ? std::to_string(d.counts[e]) : std::string("missing");
}
std::string LinesCell(const DayFigures& d, Event) {
  return d.found ? std::to_string(d.totalLines) : std::string("missing");
}
std::string DateCell(const DayFigures& d, Event) {
  char s[16];
  std::snprintf(s, sizeof s, "%02d/%02d/%02d", d.date.month, d.date.day, d.date.year % 100);
  return s;
}

std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7F) {
      // Paths are bytes; anything outside printable ASCII goes as an escape.
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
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

const std::array<ReportFigure, 38> kReportFigures = MakeFigures();

std::string StatsTable(std::span<const DayFigures> days) {
  std::string out = TableRow("Day", days, DateCell, Event::UserLogons);
  out += TableRow("Total Lines", days, LinesCell, Event::UserLogons);
  for (const ReportFigure& f : kReportFigures)
    out += TableRow(kEventLabels[static_cast<size_t>(f.event)], days, CountCell, f.event);
  return out;
}

std::string StatsJson(std::span<const DayFigures> days) {
  std::string out;
  for (const DayFigures& d : days) {
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.date.year, d.date.month, d.date.day);
    out += "{\"date\":\"";
    out += date;
    out.append("\",\"log\":").append(JsonString(d.log)).append(",\"found\":").append(d.found ? "true" : "false");
    if (d.found) {
      out.append(",\"dialect\":\"").append(store::DialectName(d.dialect)).append("\"");
      out.append(",\"total_lines\":").append(std::to_string(d.totalLines)).append(",\"counts\":{");
      bool first = true;
      for (const ReportFigure& f : kReportFigures) {
        if (!first) out += ",";
        first = false;
        out.append(1, '"').append(f.key).append("\":").append(std::to_string(d.counts[f.event]));
      }
      out += "},";
      out += HoursJson(d.hours);
    }
    out += "}\n";
  }
  return out;
}

}  // namespace stats
