// The user watch over a daily log as it is opened and as it grows. Opening
// a log raises the alert (stats/user_watch.h) when it holds calls of the watched
// user; opening the same log again raises it only for calls since the last
// alert or notice. A call that arrives while the log is followed gives one
// bell and a notice on the first status row instead, which stays until the
// next key and does not take that key.
#pragma once

#include "program/program.h"

namespace documents {

// The alert for the daily log just loaded, as above.
void WatchDayLog(program::Program& p);

// After a quiet reload of a followed daily log: the bell, and the notice
// set to stand, when the watched user has called since last told.
void NoticeNewCalls(program::Program& p);

// The notice again, while it stands (a redraw of the status rows put the
// usual first row back).
void DrawWatchNotice(program::Program& p);

}  // namespace documents
