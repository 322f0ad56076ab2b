// A day's events hour by hour: calls (the "@ " connection lines), logons,
// downloads, uploads and errors (the problem lines) in each of the 24 hours.
// The BBS writes a call's lines when the call ends, so every event of a call
// counts in the hour of the call's "@ " line, whenever it happened; a line
// outside any call (before the first "@ " line or after an "@-" line) counts
// in the hour its own time gives, if it gives one, or else in the hour
// counted last (the first hour before any time is known).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "store/document.h"
#include "store/log_dialect.h"

namespace stats {

enum class HourSeries : uint8_t { kCalls, kLogons, kDownloads, kUploads, kErrors };

inline constexpr size_t kSeriesCount = 5;
inline constexpr size_t kHoursInDay = 24;

// Each series' name in the JSON of --stats and on the activity panel, in the
// order of HourSeries.
inline constexpr std::array<std::string_view, kSeriesCount> kSeriesKeys = {"calls", "logons", "downloads", "uploads",
                                                                           "errors"};
inline constexpr std::array<std::string_view, kSeriesCount> kSeriesNames = {"Calls", "Logons", "Downloads", "Uploads",
                                                                            "Errors"};

using HourRow = std::array<uint32_t, kHoursInDay>;

struct HourlyCounts {
  std::array<HourRow, kSeriesCount> n{};
  HourRow& operator[](HourSeries s) { return n[static_cast<size_t>(s)]; }
  const HourRow& operator[](HourSeries s) const { return n[static_cast<size_t>(s)]; }
  bool operator==(const HourlyCounts&) const = default;
};

// The hour of a time written "hh:mm" (24-hour) or "hh:mma" / "hh:mmp"
// (12-hour) at the start of text; nothing when text does not begin with one.
std::optional<int> ClockHour(std::string_view text);

// Counts a log's lines in order, its errors as the colouring of its dialect
// shows them.
class HourCounter {
 public:
  explicit HourCounter(store::LogDialect dialect = store::LogDialect::kDos) : dialect_(dialect) {}
  // For a log whose dialect its lines have not shown yet: the errors are also
  // counted as `other` shows them (the hours and the other series are the
  // same in both), until DropOther.
  HourCounter(store::LogDialect dialect, store::LogDialect other) : dialect_(dialect), other_(other) {}
  void DropOther() { other_.reset(); }
  void Add(std::string_view line);
  const HourlyCounts& Counts() const { return counts_; }
  // The counts with the errors as `dialect` shows them: the counter's own
  // dialect, or the other while it is counted.
  HourlyCounts CountsAs(store::LogDialect dialect) const;

 private:
  store::LogDialect dialect_;
  std::optional<store::LogDialect> other_;
  HourlyCounts counts_;
  HourRow otherErrors_{};
  size_t hour_ = 0;
  bool inCall_ = false;
};

// Counts lines 0 to FileLines - 1 of a daily log.
HourlyCounts CountHours(const store::Document& doc);

}  // namespace stats
