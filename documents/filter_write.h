// w: the lines a filtered view shows written to a file, as the file holds
// them (no colours), each ended with a line feed; context lines too when
// they are shown, with "--" between two groups as grep -C writes it. The
// file is named at a prompt; a name without a leading "/" is in the current
// folder, which is the base folder of the safe write's walk
// (store/whole_write.h): a link on the way is followed only when it is
// trusted, and a failed write leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

#include "console/backend.h"
#include "program/program.h"

namespace documents {

// "lomvik-MMDDYY-filter.txt": MMDDYY of the daily log at path (its name's
// six digits), or today's for any other document.
std::string DefaultWriteName(std::string_view path, console::Date today);

// The bytes written for the shown lines of a filtered view.
std::string ShownLinesText(const program::Program& p);

// In a filtered view, asks for the file's name (the default given) and
// writes the shown lines, telling in a message box how many or why not.
// Without a filter, a notice on the status row says there is nothing to write.
void WriteShownLines(program::Program& p);

}  // namespace documents
