/*
 * Gives each line of a log the time of the latest stamped line at or before it, in minutes of the
 * day. All stamps are read first, then call starts are moved back a day where needed, and only
 * then are times carried down to the lines between. The order matters, because a start can be
 * judged only once its call's end is read.
 */
#include "stats/line_times.h"

#include <algorithm>

#include "stats/clock_time.h"
#include "stats/line_view.h"

namespace stats {
namespace {

enum class StampKind : uint8_t { kNone, kCallStart, kCallEnd, kOther };

// The stamped lines: the code, whether its time is the short clock after the
// code (else a long date), and the stamp's part in a call.
struct StampCode {
  std::string_view code;
  bool clock;
  StampKind kind;
};
constexpr StampCode kStampCodes[] = {
    {"@ ", true, StampKind::kCallStart},
    {"@-", true, StampKind::kCallEnd},
    {"L!", true, StampKind::kOther},
    {"!:", false, StampKind::kOther},
};

struct Stamp {
  StampKind kind = StampKind::kNone;
  int16_t minute = kNoTime;
};

Stamp ReadStamp(std::string_view line) {
  const std::string_view view = line.substr(0, kLineView);
  for (const StampCode& s : kStampCodes) {
    if (!view.starts_with(s.code) || view.size() < 4 || view[2] != ' ') continue;
    const std::string_view rest = view.substr(3);
    const std::optional<int> minute = s.clock ? ClockMinute(rest) : LongDateMinute(rest);
    // A line with a code but no readable time counts as unstamped, so LineMinutes gives it the
    // time before it.
    if (minute) return {s.kind, static_cast<int16_t>(*minute)};
  }
  return {};
}

// A call's "@ " time later than its "@-" time was the day before.
void MoveCallsBegunTheDayBefore(std::vector<Stamp>& stamps) {
  // An index equal to the size means no open call; a second "@ " before any "@-" replaces the
  // first.
  size_t start = stamps.size();
  for (size_t i = 0; i < stamps.size(); ++i) {
    if (stamps[i].kind == StampKind::kCallStart) {
      start = i;
    } else if (stamps[i].kind == StampKind::kCallEnd && start < stamps.size()) {
      // A call from 23:50 (1430) to 00:10 (10) gets the start -10, so times stay in order.
      if (stamps[start].minute > stamps[i].minute)
        stamps[start].minute = static_cast<int16_t>(stamps[start].minute - kMinutesInDay);
      start = stamps.size();
    }
  }
}

}  // namespace

std::optional<int> StampMinute(std::string_view line) {
  const Stamp s = ReadStamp(line);
  if (s.kind == StampKind::kNone) return std::nullopt;
  return s.minute;
}

std::vector<int16_t> LineMinutes(const store::Document& doc) {
  std::vector<Stamp> stamps;
  stamps.reserve(static_cast<size_t>(std::max(doc.FileLines, 0)));
  store::ForEachFileLine(doc, [&stamps](std::string_view line) { stamps.push_back(ReadStamp(line)); });
  MoveCallsBegunTheDayBefore(stamps);
  std::vector<int16_t> minutes;
  minutes.reserve(stamps.size());
  // Lines before the first stamp keep kNoTime.
  int16_t last = kNoTime;
  for (size_t i = 0; i < stamps.size(); ++i) {
    if (stamps[i].kind != StampKind::kNone) last = stamps[i].minute;
    minutes.push_back(last);
  }
  return minutes;
}

}  // namespace stats
