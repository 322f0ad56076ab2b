// Document kinds and their selection: the kind flags, the daily log's name
// for a day, and the key loop's document commands.
#pragma once

#include <string>
#include <string_view>

#include "console/backend.h"
#include "program/program.h"

namespace documents {

// Switches to the kind; kNone puts the previous kind and path back.
void SetDocKind(program::Program& p, store::Kind kind);
// The date `back` days before today, over months, years and leap days.
console::Date DaysBefore(console::Date today, int back);
// The daily log's path for today's date minus daysBack (0-9), upper case.
std::string DayLogName(std::string_view logsDir, console::Date today, int daysBack);
// A day's log in a logs folder given as found on disk, by the name the BBS
// gives it (mmddyy.log): found by that name at once, and by any other case
// as every path is.
std::string DayLogOnDisk(std::string_view folderOnDisk, console::Date today, int daysBack);
// The day's log as the viewer loads it: by the BBS's name for it, in the
// logs folder as Synchronet spells it, found on disk.
std::string DayLogOnDisk(program::Program& p, int daysBack);
void LoadDayLog(program::Program& p, int daysBack);
// The key loop's document commands.
void OpenDocument(program::Program& p, store::Kind kind);      // e, g, h, l, o and F2
void OpenTelixOrNewFiles(program::Program& p, bool newFiles);  // v (false) and n (true)
void OpenDailyLog(program::Program& p, int daysBack, bool recordPrevious);

}  // namespace documents
