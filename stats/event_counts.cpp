// The classification of daily-log lines for counting. A line whose first
// character is one of the fourteen prefix characters is classified by its
// first two characters (and, for "@" lines, by the speeds written in it);
// any other line only by the texts "Hung up" and "Inactive" anywhere in it.
// Every rule that holds adds one, so a line can add to several counts.
#include "stats/event_counts.h"

#include <span>

#include "stats/line_view.h"

namespace stats {
namespace {

constexpr std::string_view kPrefixChars = "!$*+@CDENPSTUX";

struct PrefixRule {
  char c1;
  char c2;
  Event event;
};

constexpr PrefixRule kPrefixRules[] = {
    {'@', ' ', Event::ModemConnectionEstablished},
    {'@', '-', Event::ModemConnectionTerminated},
    {'@', '!', Event::ModemError},
    {'@', 'R', Event::ModemConnectionRipScript},
    {'+', '+', Event::UserLogons},
    {'+', '!', Event::LogonErrors},
    {'N', ' ', Event::NewUserBegins},
    {'N', '+', Event::NewUserFinishes},
    {'N', '!', Event::NewUserFails},
    {'S', '!', Event::SysopSecurityError},
    {'S', '-', Event::SysopDisabling},
    {'S', '+', Event::SysopEnabling},
    {'P', '!', Event::PostingError},
    {'P', '+', Event::PostedMessage},
    {'P', '-', Event::RemovedMessage},
    {'E', '!', Event::EmailError},
    {'E', '+', Event::SentEmail},
    {'E', '-', Event::DeletedEmail},
    {'E', ' ', Event::ReadEmail},
    {'C', '!', Event::ChatFunction},
    {'U', '!', Event::AttemptedUpload},
    {'U', '+', Event::Upload},
    {'U', '-', Event::RemovedUpload},
    {'D', '!', Event::AttemptedDownload},
    {'D', '-', Event::Download},
    {'X', '-', Event::ExternalProgram},
    {'$', '-', Event::LostCredits},
    {'$', '+', Event::GainedCredits},
    {'*', '+', Event::GainedMinutes},
    {'*', '-', Event::LostMinutes},
    {'T', '-', Event::ReadTextFile},
    {'!', '!', Event::NodeError},
    {'!', '*', Event::AutoDeletedUser},
};

struct TextRule {
  std::string_view text;
  Event event;
};

// Tested in every "@" line, whatever its second character.
// clang-format off
constexpr TextRule kSpeedRules[] = {
    {"14400bps", Event::Connection14400}, {"9600bps", Event::Connection9600},
    {"2400bps", Event::Connection2400},   {"22000bps", Event::Connection28800},
    {"24000bps", Event::Connection28800}, {"28800bps", Event::Connection28800},
};
// clang-format on

// Tested in every line that does not begin with a prefix character.
constexpr TextRule kTextRules[] = {
    {"Hung up", Event::UserHangUp},
    {"Inactive", Event::UserInactive},
};

void AddTexts(std::string_view view, std::span<const TextRule> rules, EventCounts& counts) {
  for (const TextRule& r : rules)
    if (view.find(r.text) != std::string_view::npos) ++counts[r.event];
}

}  // namespace

void CountLine(std::string_view line, EventCounts& counts) {
  const std::string_view view = line.substr(0, kLineView);
  if (view.empty()) return;
  const char c1 = view[0];
  if (kPrefixChars.find(c1) == std::string_view::npos) {
    AddTexts(view, kTextRules, counts);
    return;
  }
  if (view.size() >= 2) {
    for (const PrefixRule& r : kPrefixRules)
      if (r.c1 == c1 && r.c2 == view[1]) ++counts[r.event];
  }
  if (c1 == '@') AddTexts(view, kSpeedRules, counts);
}

EventCounts CountEvents(const store::Document& doc, const std::function<void(int32_t)>& progress) {
  EventCounts counts;
  for (int32_t n = 0; n < doc.FileLines; ++n) {
    if (progress) progress(n);
    CountLine(store::LineText(doc, n), counts);
  }
  return counts;
}

}  // namespace stats
