// What a day written by scripts/make-v3-day.py holds, read from the
// expected.json beside it: the number of calls and the 38 figures of Quick
// Stats, named as --stats --json names them, and WFC.ANS's Removed Message.
// The names' events are written out here, not taken from the program's
// tables.
#pragma once

#include <cstdint>
#include <map>
#include <regex>
#include <string>
#include <string_view>

#include "stats/event_counts.h"

namespace testing_expected {

// The name is only a view, which holds because it points at string literals. ReadExpected's
// pattern takes lower-case letters, digits and underscores, so a name with other characters would
// find no figure.
struct JsonFigure {
  std::string_view json;
  stats::Event event;
};

// clang-format off
inline constexpr JsonFigure kJsonFigures[] = {
    {"connection_14400_to_28800", stats::Event::Connection28800}, {"connection_14400", stats::Event::Connection14400},
    {"connection_9600", stats::Event::Connection9600}, {"connection_2400", stats::Event::Connection2400},
    {"modem_connection_established", stats::Event::ModemConnectionEstablished},
    {"modem_connection_terminated", stats::Event::ModemConnectionTerminated},
    {"modem_connection_ripscript", stats::Event::ModemConnectionRipScript}, {"modem_error", stats::Event::ModemError},
    {"user_logons", stats::Event::UserLogons}, {"logon_errors", stats::Event::LogonErrors},
    {"new_user_begins", stats::Event::NewUserBegins}, {"new_user_finishes", stats::Event::NewUserFinishes},
    {"new_user_fails", stats::Event::NewUserFails}, {"sysop_enabling", stats::Event::SysopEnabling},
    {"sysop_disabling", stats::Event::SysopDisabling}, {"sysop_security_error", stats::Event::SysopSecurityError},
    {"posted_message", stats::Event::PostedMessage}, {"posting_error", stats::Event::PostingError},
    {"chat_function", stats::Event::ChatFunction}, {"read_email", stats::Event::ReadEmail},
    {"deleted_email", stats::Event::DeletedEmail}, {"sent_email", stats::Event::SentEmail},
    {"email_error", stats::Event::EmailError}, {"upload", stats::Event::Upload},
    {"removed_upload", stats::Event::RemovedUpload}, {"attempted_upload", stats::Event::AttemptedUpload},
    {"download", stats::Event::Download}, {"attempted_download", stats::Event::AttemptedDownload},
    {"external_program", stats::Event::ExternalProgram}, {"gained_credits", stats::Event::GainedCredits},
    {"lost_credits", stats::Event::LostCredits}, {"gained_minutes", stats::Event::GainedMinutes},
    {"lost_minutes", stats::Event::LostMinutes}, {"read_text_file", stats::Event::ReadTextFile},
    {"node_error", stats::Event::NodeError}, {"auto_deleted_user", stats::Event::AutoDeletedUser},
    {"user_hang_up", stats::Event::UserHangUp}, {"user_inactive", stats::Event::UserInactive},
    {"removed_message", stats::Event::RemovedMessage},
};
// clang-format on
static_assert(std::size(kJsonFigures) == 39);

// A name the file lacks has no entry in the map, and reading it with [] would add it as 0; use
// find or at where a missing figure must differ from a zero.
struct ExpectedDay {
  uint32_t calls = 0;
  std::map<std::string, uint32_t> counts;  // by JSON name
};

// Reads by pattern, not as full JSON: the first "calls" with a number, then the first "counts"
// object up to its first closing brace, so that object must hold no other. {"calls": 12, "counts":
// {"upload": 3}} gives 12 calls and an upload figure of 3.
inline ExpectedDay ReadExpected(const std::string& json) {
  ExpectedDay day;
  std::smatch m;
  if (std::regex_search(json, m, std::regex(R"re("calls"\s*:\s*(\d+))re")))
    day.calls = static_cast<uint32_t>(std::stoul(m[1]));
  // Without a counts object the day goes back with its calls and an empty map. This search
  // overwrites the match, so the calls have to be taken from it first.
  if (!std::regex_search(json, m, std::regex(R"re("counts"\s*:\s*\{([^}]*)\})re"))) return day;
  // A named copy, because the iterator below keeps positions in the text it walks and a temporary
  // would be gone by then.
  const std::string body = m[1];
  const std::regex pair(R"re("([a-z0-9_]+)"\s*:\s*(\d+))re");
  // Pairs are stored in the order they stand, so a name given twice keeps its last figure.
  for (auto it = std::sregex_iterator(body.begin(), body.end(), pair); it != std::sregex_iterator(); ++it)
    day.counts[(*it)[1]] = static_cast<uint32_t>(std::stoul((*it)[2]));
  return day;
}

}  // namespace testing_expected
