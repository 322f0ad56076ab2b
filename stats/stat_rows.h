// The figures of a day: one row per count, in the order Quick Stats shows
// them (its left column's 19 rows, then its right column's), then Removed
// Message, which only WFC.ANS shows, in place of Posting error. A row holds
// everything said of its figure: the count it shows, its label as the
// panel prints it (31 characters, leaders included), its name in
// --stats --json, the pair of the label and the pair of a non-zero count
// (User Logons is shown in QwikSpe instead whenever it differs from the
// Modem Connection Established count). Quick Stats, WFC.ANS, --stats and
// the event labels are all read from this one table.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "config/color_scheme.h"
#include "stats/event_counts.h"

namespace stats {

struct StatRow {
  Event event;
  std::string_view label;  // UTF-8; "∙" is the CP437 leader 249
  std::string_view json;
  config::ColorPair config::ColorScheme::*labelPair;
  config::ColorPair config::ColorScheme::*countPair;
};

constexpr int kStatRows = 19;

using CS = config::ColorScheme;

// clang-format off
inline constexpr StatRow kStatTable[] = {
    // Quick Stats' left column.
    {Event::Connection28800, "14.4+ to 28800 Connection ∙∙∙  ", "connection_14400_to_28800", &CS::QwikGroup2, &CS::QwikGroup2h},
    {Event::Connection14400, "14400 Connection ∙∙∙∙∙∙∙∙∙∙∙∙  ", "connection_14400", &CS::QwikGroup2, &CS::QwikGroup2h},
    {Event::Connection9600, "9600  Connection ∙∙∙∙∙∙∙∙∙∙∙∙  ", "connection_9600", &CS::QwikGroup2, &CS::QwikGroup2h},
    {Event::Connection2400, "2400  Connection ∙∙∙∙∙∙∙∙∙∙∙∙  ", "connection_2400", &CS::QwikGroup2, &CS::QwikGroup2h},
    {Event::ModemConnectionEstablished, "Modem Connection Established   ", "modem_connection_established", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::ModemConnectionTerminated, "Modem Connection Terminated ∙  ", "modem_connection_terminated", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::ModemConnectionRipScript, "Modem Connection RipScript ∙∙  ", "modem_connection_ripscript", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::ModemError, "Modem Error ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "modem_error", &CS::QwikGroup1, &CS::QwikBigErr},
    {Event::UserLogons, "User Logons ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "user_logons", &CS::QwikGroup2, &CS::QwikGroup2h},
    {Event::LogonErrors, "Logon Errors ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "logon_errors", &CS::QwikGroup2, &CS::QwikErr},
    {Event::NewUserBegins, "New user Begins application ∙  ", "new_user_begins", &CS::QwikGroup1, &CS::QwikSpe},
    {Event::NewUserFinishes, "New user Finishes application  ", "new_user_finishes", &CS::QwikGroup1, &CS::QwikSpe},
    {Event::NewUserFails, "New user Fails application ∙∙  ", "new_user_fails", &CS::QwikGroup1, &CS::QwikBigErr},
    {Event::SysopEnabling, "Sysop Enabling function ∙∙∙∙∙  ", "sysop_enabling", &CS::QwikGroup2, &CS::QwikSysop},
    {Event::SysopDisabling, "Sysop Disabling function ∙∙∙∙  ", "sysop_disabling", &CS::QwikGroup2, &CS::QwikSysop},
    {Event::SysopSecurityError, "Sysop Security error ∙∙∙∙∙∙∙∙  ", "sysop_security_error", &CS::QwikGroup2, &CS::QwikBigErr},
    {Event::PostedMessage, "Posted Message ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "posted_message", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::PostingError, "Posting error ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "posting_error", &CS::QwikGroup1, &CS::QwikErr},
    {Event::ChatFunction, "Chat Function ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "chat_function", &CS::QwikGroup2, &CS::QwikGroup2h},
    // Quick Stats' right column.
    {Event::ReadEmail, "Read E-Mail∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "read_email", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::DeletedEmail, "Deleted E-Mail ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "deleted_email", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::SentEmail, "Sent E-Mail ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "sent_email", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::EmailError, "E-Mail error ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "email_error", &CS::QwikGroup1, &CS::QwikErr},
    {Event::Upload, "Upload ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "upload", &CS::QwikGroup2, &CS::QwikGroup2h},
    {Event::RemovedUpload, "Removed Upload ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "removed_upload", &CS::QwikGroup2, &CS::QwikSpe},
    {Event::AttemptedUpload, "Attempted Upload ∙∙∙∙∙∙∙∙∙∙∙∙  ", "attempted_upload", &CS::QwikGroup2, &CS::QwikErr},
    {Event::Download, "Download ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "download", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::AttemptedDownload, "Attempted Download ∙∙∙∙∙∙∙∙∙∙  ", "attempted_download", &CS::QwikGroup1, &CS::QwikErr},
    {Event::ExternalProgram, "External program execution ∙∙  ", "external_program", &CS::QwikGroup2, &CS::QwikGroup2h},
    {Event::GainedCredits, "Gained credits ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "gained_credits", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::LostCredits, "Lost credits ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "lost_credits", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::GainedMinutes, "Gained minutes ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "gained_minutes", &CS::QwikGroup2, &CS::QwikGroup2h},
    {Event::LostMinutes, "Lost minutes ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "lost_minutes", &CS::QwikGroup2, &CS::QwikGroup2h},
    {Event::ReadTextFile, "Read file in Text section ∙∙∙  ", "read_text_file", &CS::QwikGroup1, &CS::QwikGroup1h},
    {Event::NodeError, "Node ERROR ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "node_error", &CS::QwikGroup2, &CS::QwikBigErr},
    {Event::AutoDeletedUser, "Auto deleted user ∙∙∙∙∙∙∙∙∙∙∙  ", "auto_deleted_user", &CS::QwikGroup1, &CS::QwikBigErr},
    {Event::UserHangUp, "User Hang up ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "user_hang_up", &CS::QwikGroup2, &CS::QwikErr},
    {Event::UserInactive, "User Inactive ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "user_inactive", &CS::QwikGroup2, &CS::QwikErr},
    // WFC.ANS only, in the left column's row 18.
    {Event::RemovedMessage, "Removed Message ∙∙∙∙∙∙∙∙∙∙∙∙∙  ", "removed_message", &CS::QwikGroup1, &CS::QwikGroup1h},
};
// clang-format on

// Every count has its row, and only one.
constexpr bool EachEventOnce() {
  std::array<int, kEventCount> seen{};
  for (const StatRow& r : kStatTable) ++seen[static_cast<size_t>(r.event)];
  for (int n : seen)
    if (n != 1) return false;
  return true;
}
static_assert(std::size(kStatTable) == kEventCount && EachEventOnce(), "one row for each count");

inline constexpr std::span<const StatRow, kStatRows> kLeftColumn{kStatTable, kStatRows};
inline constexpr std::span<const StatRow, kStatRows> kRightColumn{kStatTable + kStatRows, kStatRows};
// The figures Quick Stats and --stats show: both columns.
inline constexpr std::span<const StatRow, 2 * kStatRows> kShownFigures{kStatTable, 2 * kStatRows};
// WFC.ANS shows Removed Message in place of Posting error (row 18).
inline constexpr int kRemovedMessageRowIndex = 17;
inline constexpr const StatRow& kRemovedMessageRow = kStatTable[2 * kStatRows];
static_assert(kLeftColumn[kRemovedMessageRowIndex].event == Event::PostingError);

// A count's row.
constexpr const StatRow& RowOf(Event e) {
  for (const StatRow& r : kStatTable)
    if (r.event == e) return r;
  return kStatTable[0];  // not reached: every count has a row
}

// A label without its leaders and the blanks after it: "User Logons".
constexpr std::string_view PlainLabel(std::string_view label) {
  constexpr std::string_view kLeader = "∙";
  for (;;) {
    if (label.ends_with(' ')) label.remove_suffix(1);
    else if (label.ends_with(kLeader)) label.remove_suffix(kLeader.size());
    else return label;
  }
}
constexpr std::string_view EventLabel(Event e) { return PlainLabel(RowOf(e).label); }

// The pair a non-zero count of the row is shown in.
inline const config::ColorPair& CountPair(const StatRow& row, const config::ColorScheme& scheme,
                                          const EventCounts& counts) {
  if (row.event == Event::UserLogons && counts[Event::UserLogons] != counts[Event::ModemConnectionEstablished])
    return scheme.QwikSpe;
  return scheme.*row.countPair;
}

}  // namespace stats
