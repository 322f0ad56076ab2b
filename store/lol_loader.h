// The logon-list loader: appends the day's logon list (the log's name with
// "lol" for its extension) below a daily log, framed by a header and a ruler.
#pragma once

#include <string>

#include "console/console.h"
#include "store/document.h"

namespace store {

// Appends the list for the log at currentPath (which it turns to upper case)
// and writes its one line into the loading panel at the cursor.
void Lol(Document& doc, console::Console& con, std::string& currentPath);

}  // namespace store
