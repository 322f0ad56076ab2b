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

constexpr bool RuleApplies(For dialects, store::LogDialect dialect) {
  if (dialects == For::kBoth) return true;
  return (dialects == For::kV3) == (dialect == store::LogDialect::kV3);
}

// The prefix rules of one dialect, looked up by a line's first two
// characters: its first character's place among the prefix characters (0:
// none of them), and for that place and the second character, 1 + the count
// it adds (0: none).
struct PrefixTable {
  std::array<uint8_t, 256> place{};
  std::array<std::array<uint8_t, 256>, kV3PrefixChars.size() + 1> event{};
};

constexpr PrefixTable MakePrefixTable(store::LogDialect dialect) {
  PrefixTable t;
  const std::string_view chars = dialect == store::LogDialect::kV3 ? kV3PrefixChars : kPrefixChars;
  for (size_t i = 0; i < chars.size(); ++i) t.place[static_cast<unsigned char>(chars[i])] = static_cast<uint8_t>(i + 1);
  for (const PrefixRule& r : kPrefixRules) {
    if (!RuleApplies(r.dialects, dialect)) continue;
    uint8_t& e = t.event[t.place[static_cast<unsigned char>(r.c1)]][static_cast<unsigned char>(r.c2)];
    // A prefix character of the dialect, and one rule a pair of characters.
    if (t.place[static_cast<unsigned char>(r.c1)] == 0 || e != 0) throw "a prefix rule the table cannot hold";
    e = static_cast<uint8_t>(static_cast<size_t>(r.event) + 1);
  }
  return t;
}
constexpr PrefixTable kDosPrefixes = MakePrefixTable(store::LogDialect::kDos);
constexpr PrefixTable kV3Prefixes = MakePrefixTable(store::LogDialect::kV3);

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

// Tested in every line that does not begin with a prefix character; the
// last is what 3.x writes for an inactive caller, as a line of its own.
struct DialectTextRule {
  std::string_view text;
  Event event;
  For dialects = For::kBoth;
};
constexpr DialectTextRule kTextRules[] = {
    {"Hung up", Event::UserHangUp},
    {"Inactive", Event::UserInactive},
    {store::kV3InactivityText, Event::UserInactive, For::kV3},
};
static_assert(std::size(kTextRules) <= 8, "one bit per rule");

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

uint8_t TextsHeld(std::string_view view) {
  uint8_t held = 0;
  for (size_t i = 0; i < std::size(kTextRules); ++i)
    if (view.find(kTextRules[i].text) != std::string_view::npos) held = static_cast<uint8_t>(held | 1u << i);
  return held;
}

void AddTexts(uint8_t held, store::LogDialect dialect, EventCounts& counts) {
  for (size_t i = 0; i < std::size(kTextRules); ++i)
    if (((held >> i) & 1u) != 0 && RuleApplies(kTextRules[i].dialects, dialect)) ++counts[kTextRules[i].event];
}

// One search for "bps" through the line; at each, the digits before it
// against the speed rules.
uint32_t SpeedsHeld(std::string_view view) {
  uint32_t held = 0;  // a bit for each rule the line holds
  for (size_t at = view.find(kBps); at != std::string_view::npos; at = view.find(kBps, at + 1)) {
    const std::string_view before = view.substr(0, at);
    for (size_t i = 0; i < std::size(kSpeedRules); ++i)
      if (before.ends_with(kSpeedRules[i].text)) held |= 1u << i;
  }
  return held;
}

void AddSpeeds(uint32_t held, EventCounts& counts) {
  for (size_t i = 0; i < std::size(kSpeedRules); ++i)
    if ((held >> i) & 1u) ++counts[kSpeedRules[i].event];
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

LineFacts FactsOf(std::string_view line) {
  LineFacts f;
  f.view = line.substr(0, kLineView);
  if (f.view.empty()) return f;
  const char c1 = f.view[0];
  if (c1 == '@') f.speeds = SpeedsHeld(f.view);
  if (kDosPrefixes.place[static_cast<unsigned char>(c1)] == 0) f.texts = TextsHeld(f.view);
  return f;
}

void EventCounter::Add(const LineFacts& facts) {
  const std::string_view view = facts.view;
  if (view.empty()) return;
  const bool v3 = dialect_ == store::LogDialect::kV3;
  const PrefixTable& prefixes = v3 ? kV3Prefixes : kDosPrefixes;
  const char c1 = view[0];
  const uint8_t place = prefixes.place[static_cast<unsigned char>(c1)];
  if (place == 0) {
    AddTexts(facts.texts, dialect_, counts_);
    return;
  }
  if (view.size() >= 2) {
    if (const uint8_t e = prefixes.event[place][static_cast<unsigned char>(view[1])]; e != 0) ++counts_.n[e - 1u];
  }
  if (c1 == '@') AddSpeeds(facts.speeds, counts_);
  if (v3) AddToCall(view);
}

// A 3.x call: its "@ " line begins it; new users are counted when the next
// call begins, or at the end.
void EventCounter::AddToCall(std::string_view view) {
  if (view.size() < 2) return;
  const char c2 = view[1];
  if (view[0] == '@') {
    if (c2 == ' ') EndCall();
    if (c2 == 'S') AddSpeedRow(view, counts_);
  } else if (view[0] == 'N') {
    if (c2 == ' ') call_.newUser = true;
    if (c2 == '+') call_.finished = true;
    if (IsNewUserFailure(view)) call_.failed = true;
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
  // Every line the file supplied, numbered as the file numbers them.
  int32_t n = 0;
  store::ForEachFileLine(doc, [&](std::string_view line) {
    if (progress) progress(n);
    ++n;
    counter.Add(line);
  });
  return counter.Finish();
}

}  // namespace stats
