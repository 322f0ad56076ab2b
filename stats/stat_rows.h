// The rows of counts shown by the Quick Stats panel and by WFC.ANS: two
// columns of 19 rows, each a label (31 characters, leaders included), the
// count it shows, the pair of the label and the pair of a non-zero count.
// User Logons is shown in QwikSpe instead whenever it differs from the
// Modem Connection Established count.
#pragma once

#include <array>
#include <string_view>

#include "config/color_scheme.h"
#include "stats/event_counts.h"

namespace stats {

struct StatRow {
  std::string_view label;  // UTF-8; "∙" is the CP437 leader 249
  Event event;
  config::ColorPair config::ColorScheme::*labelPair;
  config::ColorPair config::ColorScheme::*countPair;
};

constexpr int kStatRows = 19;

using CS = config::ColorScheme;

inline constexpr std::array<StatRow, kStatRows> kLeftColumn = {{
    {"14.4+ to 28800 Connection ∙∙∙  ", Event::Connection28800, &CS::QwikGroup2, &CS::QwikGroup2h},
    {"14400 Connection ∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::Connection14400, &CS::QwikGroup2, &CS::QwikGroup2h},
    {"9600  Connection ∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::Connection9600, &CS::QwikGroup2, &CS::QwikGroup2h},
    {"2400  Connection ∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::Connection2400, &CS::QwikGroup2, &CS::QwikGroup2h},
    {"Modem Connection Established   ", Event::ModemConnectionEstablished, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"Modem Connection Terminated ∙  ", Event::ModemConnectionTerminated, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"Modem Connection RipScript ∙∙  ", Event::ModemConnectionRipScript, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"Modem Error ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::ModemError, &CS::QwikGroup1, &CS::QwikBigErr},
    {"User Logons ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::UserLogons, &CS::QwikGroup2, &CS::QwikGroup2h},
    {"Logon Errors ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::LogonErrors, &CS::QwikGroup2, &CS::QwikErr},
    {"New user Begins application ∙  ", Event::NewUserBegins, &CS::QwikGroup1, &CS::QwikSpe},
    {"New user Finishes application  ", Event::NewUserFinishes, &CS::QwikGroup1, &CS::QwikSpe},
    {"New user Fails application ∙∙  ", Event::NewUserFails, &CS::QwikGroup1, &CS::QwikBigErr},
    {"Sysop Enabling function ∙∙∙∙∙  ", Event::SysopEnabling, &CS::QwikGroup2, &CS::QwikSysop},
    {"Sysop Disabling function ∙∙∙∙  ", Event::SysopDisabling, &CS::QwikGroup2, &CS::QwikSysop},
    {"Sysop Security error ∙∙∙∙∙∙∙∙  ", Event::SysopSecurityError, &CS::QwikGroup2, &CS::QwikBigErr},
    {"Posted Message ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::PostedMessage, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"Posting error ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::PostingError, &CS::QwikGroup1, &CS::QwikErr},
    {"Chat Function ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::ChatFunction, &CS::QwikGroup2, &CS::QwikGroup2h},
}};

// WFC.ANS shows Removed Message in place of Posting error (row 18).
inline constexpr int kRemovedMessageRowIndex = 17;
inline constexpr StatRow kRemovedMessageRow = {"Removed Message ∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::RemovedMessage,
                                               &CS::QwikGroup1, &CS::QwikGroup1h};

inline constexpr std::array<StatRow, kStatRows> kRightColumn = {{
    {"Read E-Mail∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::ReadEmail, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"Deleted E-Mail ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::DeletedEmail, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"Sent E-Mail ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::SentEmail, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"E-Mail error ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::EmailError, &CS::QwikGroup1, &CS::QwikErr},
    {"Upload ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::Upload, &CS::QwikGroup2, &CS::QwikGroup2h},
    {"Removed Upload ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::RemovedUpload, &CS::QwikGroup2, &CS::QwikSpe},
    {"Attempted Upload ∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::AttemptedUpload, &CS::QwikGroup2, &CS::QwikErr},
    {"Download ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::Download, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"Attempted Download ∙∙∙∙∙∙∙∙∙∙  ", Event::AttemptedDownload, &CS::QwikGroup1, &CS::QwikErr},
    {"External program execution ∙∙  ", Event::ExternalProgram, &CS::QwikGroup2, &CS::QwikGroup2h},
    {"Gained credits ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::GainedCredits, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"Lost credits ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::LostCredits, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"Gained minutes ∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::GainedMinutes, &CS::QwikGroup2, &CS::QwikGroup2h},
    {"Lost minutes ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::LostMinutes, &CS::QwikGroup2, &CS::QwikGroup2h},
    {"Read file in Text section ∙∙∙  ", Event::ReadTextFile, &CS::QwikGroup1, &CS::QwikGroup1h},
    {"Node ERROR ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::NodeError, &CS::QwikGroup2, &CS::QwikBigErr},
    {"Auto deleted user ∙∙∙∙∙∙∙∙∙∙∙  ", Event::AutoDeletedUser, &CS::QwikGroup1, &CS::QwikBigErr},
    {"User Hang up ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::UserHangUp, &CS::QwikGroup2, &CS::QwikErr},
    {"User Inactive ∙∙∙∙∙∙∙∙∙∙∙∙∙∙∙  ", Event::UserInactive, &CS::QwikGroup2, &CS::QwikErr},
}};

// The pair a non-zero count of the row is shown in.
inline const config::ColorPair& CountPair(const StatRow& row, const config::ColorScheme& scheme,
                                          const EventCounts& counts) {
  if (row.event == Event::UserLogons && counts[Event::UserLogons] != counts[Event::ModemConnectionEstablished])
    return scheme.QwikSpe;
  return scheme.*row.countPair;
}

}  // namespace stats
