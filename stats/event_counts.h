// Counting the events of a daily log: 39 counts, one per kind of event, over
// the lines the file itself supplied.
#pragma once

#include <cstdint>
#include <functional>

#include "store/document.h"

namespace stats {

struct EventCounts {
  uint16_t ModemConnectionEstablished = 0;
  uint16_t ModemConnectionTerminated = 0;
  uint16_t ModemError = 0;
  uint16_t ModemConnectionRipScript = 0;
  uint16_t Connection14400 = 0;
  uint16_t Connection9600 = 0;
  uint16_t Connection2400 = 0;
  uint16_t Connection28800 = 0;  // "14.4+ to 28800 Connection"
  uint16_t UserLogons = 0;
  uint16_t LogonErrors = 0;
  uint16_t NewUserBegins = 0;
  uint16_t NewUserFinishes = 0;
  uint16_t NewUserFails = 0;
  uint16_t SysopSecurityError = 0;
  uint16_t SysopDisabling = 0;
  uint16_t SysopEnabling = 0;
  uint16_t PostingError = 0;
  uint16_t PostedMessage = 0;
  uint16_t RemovedMessage = 0;
  uint16_t EmailError = 0;
  uint16_t SentEmail = 0;
  uint16_t DeletedEmail = 0;
  uint16_t ReadEmail = 0;
  uint16_t ChatFunction = 0;
  uint16_t AttemptedUpload = 0;
  uint16_t Upload = 0;
  uint16_t RemovedUpload = 0;
  uint16_t AttemptedDownload = 0;
  uint16_t Download = 0;
  uint16_t ExternalProgram = 0;
  uint16_t LostCredits = 0;
  uint16_t GainedCredits = 0;
  uint16_t GainedMinutes = 0;
  uint16_t LostMinutes = 0;
  uint16_t ReadTextFile = 0;
  uint16_t NodeError = 0;
  uint16_t AutoDeletedUser = 0;
  uint16_t UserHangUp = 0;
  uint16_t UserInactive = 0;
  bool operator==(const EventCounts&) const = default;
};

// Counts lines 0 to FileLines - 1; progress, when given, is told each line's
// number before the line is classified.
EventCounts CountEvents(const store::Document& doc, const std::function<void(int32_t)>& progress = {});

}  // namespace stats
