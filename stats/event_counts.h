// Counting the events of a daily log: 39 counts, one per kind of event, over
// the lines the file itself supplied. A count is named by the Event it counts
// and reached as counts[Event::Upload]; stat_rows.h says how each is shown.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "store/document.h"
#include "store/log_dialect.h"

namespace stats {

enum class Event : uint8_t {
  ModemConnectionEstablished,
  ModemConnectionTerminated,
  ModemError,
  ModemConnectionRipScript,
  Connection14400,
  Connection9600,
  Connection2400,
  Connection28800,  // "14.4+ to 28800 Connection"
  UserLogons,
  LogonErrors,
  NewUserBegins,
  NewUserFinishes,
  NewUserFails,
  SysopSecurityError,
  SysopDisabling,
  SysopEnabling,
  PostingError,
  PostedMessage,
  RemovedMessage,
  EmailError,
  SentEmail,
  DeletedEmail,
  ReadEmail,
  ChatFunction,
  AttemptedUpload,
  Upload,
  RemovedUpload,
  AttemptedDownload,
  Download,
  ExternalProgram,
  LostCredits,
  GainedCredits,
  GainedMinutes,
  LostMinutes,
  ReadTextFile,
  NodeError,
  AutoDeletedUser,
  UserHangUp,
  UserInactive,
};

constexpr size_t kEventCount = 39;
static_assert(static_cast<size_t>(Event::UserInactive) + 1 == kEventCount);

// 32 bits a count: a day of the current BBS can hold millions of lines, and
// a line adds at most three to one count.
struct EventCounts {
  std::array<uint32_t, kEventCount> n{};
  uint32_t& operator[](Event e) { return n[static_cast<size_t>(e)]; }
  uint32_t operator[](Event e) const { return n[static_cast<size_t>(e)]; }
  bool operator==(const EventCounts&) const = default;
};

// Adds the events of one line (its first 78 characters) of a DOS-dialect
// log to the counts.
void CountLine(std::string_view line, EventCounts& counts);

// What a line holds that the rules look for past its first two characters,
// found once for the counters of both dialects: the speeds written in an
// "@" line, and the texts in a line that begins with no prefix character of
// the DOS dialect (whose prefix characters the 3.x dialect's include).
struct LineFacts {
  std::string_view view;  // the line's first 78 characters
  uint32_t speeds = 0;    // a bit for each speed rule it holds
  uint8_t texts = 0;      // a bit for each text rule it holds
};
LineFacts FactsOf(std::string_view line);

// Counts a log's lines in order, in its dialect. A 3.x log's new users are
// counted per call, so a call's counts are complete only when the next call
// begins or at Finish.
class EventCounter {
 public:
  explicit EventCounter(store::LogDialect dialect) : dialect_(dialect) {}
  void Add(std::string_view line) { Add(FactsOf(line)); }
  void Add(const LineFacts& facts);
  EventCounts Finish();

 private:
  // What the call being read showed of a registration.
  struct Call {
    bool newUser = false;   // an "N " line
    bool finished = false;  // an "N+" line
    bool failed = false;    // a failing "N!" or an "N-"
  };
  void AddToCall(std::string_view view);
  void EndCall();

  store::LogDialect dialect_;
  EventCounts counts_;
  Call call_;
};

// Counts every line the file supplied (store::ForEachFileLine) in the
// document's dialect; progress, when given, is told each line's number in
// the file before the line is classified.
EventCounts CountEvents(const store::Document& doc, const std::function<void(int32_t)>& progress = {});

}  // namespace stats
