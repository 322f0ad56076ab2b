// The BBS's own counters, read as getstats.c writes them.
//
// ctrl/dsts.ini (fwrite_dstats): the root's Date, the day Today began, as
// iniSetDateTime writes a date ("Jan  3 2027"), then the sections [Today]
// and [Total], each a tab-indented Key=value line a figure; byte counts are
// written by iniSetBytes, exact, with a K/M/G/T/P suffix where they divide
// by its power of 1024 ("%g", so "1.5M", and past six digits "1.23457e+06K").
//
// ctrl/csts.tab (fwrite_cstats): a header line of the columns, then a row at
// each roll-over: the roll-over's date as YYYYMMDD and the ten figures of
// the period it ends, tab-separated and padded with tabs to 128 bytes. The
// same two files stand in each node's folder for that node alone.
//
// Both are opened as every file of the BBS is (store/text_reader.h): without
// blocking, and only when the descriptor is a regular file.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/bbs_figures.h"

namespace store {

struct DailyStats {
  std::optional<std::chrono::year_month_day> date;  // none: "Never", missing or unreadable
  BbsFigures today;
  BbsFigures total;
};

// A byte count as the BBS's parse_byte_count reads it: a number (a decimal
// point and an exponent allowed), then blanks, then an optional K, M, G, T,
// P or E in either case.
uint64_t ParseByteCount(std::string_view value);
// dsts.ini's Date as iniSetDateTime writes it ("Mon DD YYYY", a time after
// it allowed); nothing for "Never" or anything else.
std::optional<std::chrono::year_month_day> ParseStatsDate(std::string_view value);
DailyStats ParseDailyStats(std::string_view text);

struct HistoryRow {
  std::chrono::year_month_day date;  // the roll-over's date: the figures are of the days before it
  BbsFigures figures;
};

struct CumulativeStats {
  std::vector<HistoryRow> rows;  // in the file's order
  int32_t badRows = 0;           // rows without a valid date or with fewer than eleven fields
};
CumulativeStats ParseCumulativeStats(std::string_view text);

// A whole small file read at once: its bytes, or the reason (an errno
// value; EINVAL for what is not a regular file, EFBIG past `most` bytes).
struct WholeFile {
  int reason = 0;
  std::string bytes;
};
WholeFile ReadWholeFile(std::string_view path, uint64_t most);

inline constexpr uint64_t kMostDailyStatsBytes = 64 * 1024;
// some 5,700 years of rows
inline constexpr uint64_t kMostCumulativeStatsBytes = 256ull * 1024 * 1024;

struct DailyStatsRead {
  int reason = 0;
  DailyStats stats;
};
DailyStatsRead ReadDailyStats(std::string_view path);

struct CumulativeStatsRead {
  int reason = 0;
  CumulativeStats stats;
};
CumulativeStatsRead ReadCumulativeStats(std::string_view path);

}  // namespace store
