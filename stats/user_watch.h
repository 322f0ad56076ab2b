// The user watch: the calls of the watched user (UserWatchName) counted in
// the loaded log, the alert that tells them, and the Alt-W dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/color_scheme.h"
#include "console/console.h"
#include "console/dialogs.h"
#include "store/document.h"

namespace stats {

// What the user watch's alert is asked to do.
struct WatchOptions {
  bool quiet = false;  // the alert removed at once, unanswered (the WFC.ANS run)
  int toldBefore = 0;  // calls already told for this log: the alert only for more
};

// The calls of the user named in the document (its "++" logon lines), as
// the alert counts them; nothing is drawn.
int CountWatchedCalls(std::string name, const store::Document& doc);
// The same over the file's lines from..to - 1 only, numbered as the file
// numbers them (store::ForEachFileLine's order: the lines left out of the
// index first).
int CountWatchedCalls(std::string name, const store::Document& doc, int32_t from, int32_t to);

// The user watch over the document: counts the logons of the watched user
// (scheme.UserWatchName, left in capitals), raises the alert as
// AlertWatchedCalls does and returns the count.
int WatchUser(console::Console& con, console::Dialogs& dialogs, config::ColorScheme& scheme, const store::Document& doc,
              WatchOptions options, const std::function<void()>& findUser);
// The Alt-W dialog: asks for the name to watch and, once the change is
// confirmed, keeps it in the scheme and writes the INI file below baseDir.
void EditWatchName(console::Console& con, console::Dialogs& dialogs, config::ColorScheme& scheme,
                   std::string_view baseDir);
// The alert for `count` calls of the watched user (scheme.UserWatchName),
// counted elsewhere: shown when they are more than options.toldBefore and
// the run has a terminal; findUser runs when the answer is "Y".
void AlertWatchedCalls(console::Console& con, console::Dialogs& dialogs, const config::ColorScheme& scheme, int count,
                       WatchOptions options, const std::function<void()>& findUser);

}  // namespace stats
