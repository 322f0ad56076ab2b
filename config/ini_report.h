// What reading or writing exec/lomvik.ini came to. config/ shows nothing:
// its caller tells the report's notices in the message box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/notice.h"

namespace config {

enum class IniOutcome : uint8_t {
  kRead,        // the file was read
  kWritten,     // the file was written whole
  kCreated,     // it could not be opened, and was written from the values in memory
  kTooLarge,    // longer than 64 KiB: left unread and as it is
  kNotCreated,  // it could not be opened, nor made: no folder, or a non-file in its place
  kNotWritten,  // the write failed: the file on disk is as it was
};

struct IniReport {
  IniReport() = default;
  IniReport(IniOutcome what, std::string shownPath, int why = 0)
      : outcome(what), path(std::move(shownPath)), reason(why) {}

  IniOutcome outcome = IniOutcome::kRead;
  std::string path;               // the file, as found on disk
  std::optional<int> openReason;  // the reader could not open it: why (an errno value)
  int reason = 0;                 // why it could not be made or written; EFBIG when too large
};

// The message boxes that tell a report, in order; none for a file read or
// written. A file that was not there gives no reason beside "Can not open:".
std::vector<console::Notice> IniNotices(const IniReport& report);

}  // namespace config
