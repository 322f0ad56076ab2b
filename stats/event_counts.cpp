// The classification of daily-log lines for counting. A line whose first
// character is one of the prefix characters is classified by its first two
// characters (and, for "@" lines, by the speeds written in it); any other
// line only by the texts "Hung up" and "Inactive" anywhere in it. Every rule
// that holds adds one, so a line can add to several counts.
//
// A log in the 3.x dialect is read by the same pass with a few rules more
// and two less: the BBS appends each call as one block, from its "@ " line
// on, and a registration writes two "N " lines, so new users are counted per
// call (one begun per block with an "N " line, one failed per block with a
// failure and no "N+"). A modem call's speed is on its "@S" line.
#include "stats/event_counts.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>

#include "stats/line_view.h"

namespace stats {
namespace {

constexpr std::string_view kPrefixChars = "!$*+@CDENPSTUX";
// 3.x writes lines under three codes more: ">>", "M+" and "Q!".
constexpr std::string_view kV3PrefixChars = "!$*+@CDENPSTUX>MQ";

// Which dialects a rule is for.
enum class For : uint8_t { kBoth, kDos, kV3 };

struct PrefixRule {
  char c1;
  char c2;
  Event event;
  For dialects = For::kBoth;
};

constexpr PrefixRule kPrefixRules[] = {
    {'@', ' ', Event::ModemConnectionEstablished},
    {'@', '-', Event::ModemConnectionTerminated},
    {'@', '!', Event::ModemError},
    {'@', 'R', Event::ModemConnectionRipScript},
    {'+', '+', Event::UserLogons},
    {'+', '!', Event::LogonErrors},
    {'N', ' ', Event::NewUserBegins, For::kDos},
    {'N', '+', Event::NewUserFinishes},
    {'N', '!', Event::NewUserFails, For::kDos},
    {'S', '!', Event::SysopSecurityError},
    {'S', '-', Event::SysopDisabling},
    {'S', '+', Event::SysopEnabling},
    {'P', '!', Event::PostingError},
    {'P', '+', Event::PostedMessage},
    {'P', '-', Event::RemovedMessage},
    {'E', '!', Event::EmailError},
    {'E', '+', Event::SentEmail},
    {'E', 'N', Event::SentEmail, For::kV3},
    {'E', '-', Event::DeletedEmail},
    {'E', ' ', Event::ReadEmail},
    {'C', '!', Event::ChatFunction},
    {'C', ' ', Event::ChatFunction, For::kV3},
    {'U', '!', Event::AttemptedUpload},
    {'U', '+', Event::Upload},
    {'U', '-', Event::RemovedUpload},
    {'D', '!', Event::AttemptedDownload},
    {'D', '-', Event::Download},
    {'X', '-', Event::ExternalProgram},
    {'X', '!', Event::UserHangUp, For::kV3},
    {'$', '-', Event::LostCredits},
    {'$', '+', Event::GainedCredits},
    {'*', '+', Event::GainedMinutes},
    {'*', '-', Event::LostMinutes},
    {'>', '>', Event::LostMinutes, For::kV3},
    {'T', '-', Event::ReadTextFile},
    {'!', '!', Event::NodeError},
    {'!', '*', Event::AutoDeletedUser},
    {'!', '%', Event::AutoDeletedUser, For::kV3},
};

struct TextRule {
  std::string_view text;
  Event event;
};

// Tested in every "@" line, whatever its second character: the speed as
// written right before "bps" (so "14400bps" anywhere in the line counts, and
// "19600bps" counts as "9600bps"). Each rule adds one to a line that holds it,
// however often.
constexpr std::string_view kBps = "bps";
// clang-format off
constexpr TextRule kSpeedRules[] = {
    {"14400", Event::Connection14400}, {"9600", Event::Connection9600},
    {"2400", Event::Connection2400},   {"22000", Event::Connection28800},
    {"24000", Event::Connection28800}, {"28800", Event::Connection28800},
};
// clang-format on
static_assert(std::size(kSpeedRules) <= 32, "one bit per rule");

// Tested in every line that does not begin with a prefix character.
constexpr TextRule kTextRules[] = {
    {"Hung up", Event::UserHangUp},
    {"Inactive", Event::UserInactive},
};
// What 3.x writes for an inactive caller, as a line of its own.
constexpr TextRule kV3TextRules[] = {
    {"Maximum user input inactivity exceeded", Event::UserInactive},
};

// The speed rows of an "@S ... at N bps" line: the first whose range holds
// the speed. Slower speeds have no row.
struct SpeedRange {
  uint32_t from;
  uint32_t to;
  Event event;
};
constexpr SpeedRange kSpeedRanges[] = {
    {2400, 7200, Event::Connection2400},
    {9600, 12000, Event::Connection9600},
    {14400, 16800, Event::Connection14400},
    {19200, UINT32_MAX, Event::Connection28800},
};

// "N!" lines that warn and let the registration go on.
constexpr std::string_view kNewUserWarnings[] = {"N! Warning", "N! Rejected RLogin password"};

void AddTexts(std::string_view view, std::span<const TextRule> rules, EventCounts& counts) {
  for (const TextRule& r : rules)
    if (view.find(r.text) != std::string_view::npos) ++counts[r.event];
}

// One search for "bps" through the line; at each, the digits before it
// against the speed rules.
void AddSpeeds(std::string_view view, EventCounts& counts) {
  uint32_t held = 0;  // a bit for each rule the line holds
  for (size_t at = view.find(kBps); at != std::string_view::npos; at = view.find(kBps, at + 1)) {
    const std::string_view before = view.substr(0, at);
    for (size_t i = 0; i < std::size(kSpeedRules); ++i)
      if (before.ends_with(kSpeedRules[i].text)) held |= 1u << i;
  }
  for (size_t i = 0; i < std::size(kSpeedRules); ++i)
    if ((held >> i) & 1u) ++counts[kSpeedRules[i].event];
}

bool RuleApplies(For dialects, store::LogDialect dialect) {
  if (dialects == For::kBoth) return true;
  return (dialects == For::kV3) == (dialect == store::LogDialect::kV3);
}

// The speed of "@S <terminal> connection detected at <N> bps", if the line
// says one.
std::optional<uint32_t> DetectedSpeed(std::string_view view) {
  const size_t end = view.rfind(" bps");
  if (end == std::string_view::npos) return std::nullopt;
  size_t from = end;
  while (from > 0 && view[from - 1] >= '0' && view[from - 1] <= '9') --from;
  if (from == end || from < 4 || view.substr(from - 4, 4) != " at ") return std::nullopt;
  uint64_t speed = 0;
  for (size_t i = from; i < end; ++i)
    speed = std::min<uint64_t>(speed * 10 + static_cast<uint64_t>(view[i] - '0'), UINT32_MAX);
  return static_cast<uint32_t>(speed);
}

void AddSpeedRow(std::string_view view, EventCounts& counts) {
  const std::optional<uint32_t> speed = DetectedSpeed(view);
  if (!speed) return;
  for (const SpeedRange& r : kSpeedRanges) {
    if (*speed >= r.from && *speed <= r.to) {
      ++counts[r.event];
      return;
    }
  }
}

bool IsNewUserFailure(std::string_view view) {
  if (view.starts_with("N-")) return true;
  if (!view.starts_with("N!")) return false;
  for (std::string_view warning : kNewUserWarnings)
    if (view.starts_with(warning)) return false;
  return true;
}

}  // namespace

void CountLine(std::string_view line, EventCounts& counts) {
  EventCounter counter(store::LogDialect::kDos);
  counter.Add(line);
  const EventCounts added = counter.Finish();
  for (size_t i = 0; i < kEventCount; ++i) counts.n[i] += added.n[i];
}

void EventCounter::Add(std::string_view line) {
  const std::string_view view = line.substr(0, kLineView);
  if (view.empty()) return;
  const bool v3 = dialect_ == store::LogDialect::kV3;
  const char c1 = view[0];
  if ((v3 ? kV3PrefixChars : kPrefixChars).find(c1) == std::string_view::npos) {
    AddTexts(view, kTextRules, counts_);
    if (v3) AddTexts(view, kV3TextRules, counts_);
    return;
  }
  if (view.size() >= 2) {
    for (const PrefixRule& r : kPrefixRules)
      if (r.c1 == c1 && r.c2 == view[1] && RuleApplies(r.dialects, dialect_)) ++counts_[r.event];
  }
  if (c1 == '@') AddSpeeds(view, counts_);
  if (v3) AddToCall(view);
}

// A 3.x call: its "@ " line begins it; new users are counted when the next
// call begins, or at the end.
void EventCounter::AddToCall(std::string_view view) {
  if (view.starts_with("@ ")) {
    EndCall();
  } else if (view.starts_with("@S")) {
    AddSpeedRow(view, counts_);
  } else if (view.starts_with("N ")) {
    call_.newUser = true;
  } else if (view.starts_with("N+")) {
    call_.finished = true;
  } else if (IsNewUserFailure(view)) {
    call_.failed = true;
  }
}

void EventCounter::EndCall() {
  if (call_.newUser) ++counts_[Event::NewUserBegins];
  if (call_.failed && !call_.finished) ++counts_[Event::NewUserFails];
  call_ = {};
}

EventCounts EventCounter::Finish() {
  EndCall();
  return counts_;
}

EventCounts CountEvents(const store::Document& doc, const std::function<void(int32_t)>& progress) {
  EventCounter counter(doc.Dialect);
  for (int32_t n = 0; n < doc.FileLines; ++n) {
    if (progress) progress(n);
    counter.Add(store::LineText(doc, n));
  }
  return counter.Finish();
}

}  // namespace stats
