/*
 * Turns a report into message boxes: the failed open first, then what came of the reading or
 * writing. One report can give two boxes: with the folder missing, the first shows no reason and
 * the second carries ENOENT.
 */
#include "config/ini_report.h"

#include <cerrno>

#include "console/cp437.h"

namespace config {

std::vector<console::Notice> IniNotices(const IniReport& r) {
  std::vector<console::Notice> notices;
  if (r.openReason) {
    notices.push_back(
        {console::Cp437("Can not open:\n\r") + r.path + console::Cp437("\n\rCreating INI file with defaults"),
         *r.openReason == ENOENT ? 0 : *r.openReason});
  }
  switch (r.outcome) {
    case IniOutcome::kTooLarge:
      notices.push_back(
          {console::Cp437("INI file larger than 64 KiB:\n\r") + r.path + console::Cp437("\n\rDefaults Loaded"),
           r.reason, false});
      break;
    case IniOutcome::kNotCreated:
      notices.push_back(
          {console::Cp437("Could not create INI file:\n\r") + r.path + console::Cp437("\n\rDefaults Loaded"),
           r.reason});
      break;
    case IniOutcome::kNotWritten:
      notices.push_back({console::Cp437("Could not creat INI file:\n\r") + r.path, r.reason});
      break;
    // Nothing is added for kCreated, since the notice for openReason above has already told of the
    // new file.
    case IniOutcome::kRead:
    case IniOutcome::kWritten:
    case IniOutcome::kCreated: break;
  }
  return notices;
}

}  // namespace config
