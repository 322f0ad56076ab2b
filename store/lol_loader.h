// The logon-list loader: appends the day's logon list (the log's name with
// "lol" for its extension) below a daily log, framed by a header and a ruler.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"
#include "store/document.h"

namespace store {

// Appends the list for the log at logPath and writes its one line into the
// loading panel at the cursor. The list is looked for by the path in upper
// case, as the DOS program had it; logPath itself is left as it is (a caller
// that keeps the path in upper case after a daily log turns it itself).
void AppendLogonList(Document& doc, console::Console& con, std::string_view logPath);
// The logon list beside a daily log: the log's name with "lol" for its
// extension (its last three characters replaced).
std::string LogonListPathOf(std::string_view logPath);

}  // namespace store
