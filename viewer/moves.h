// The viewer's moves through the loaded document: one line on or back, a page
// on or back, the first and the last page. Each works on the viewport of
// the program (CurLine, DocRows, UserLine) in 32-bit signed arithmetic, the
// same for a document of any length, and keeps UserLine on the logon line of
// the caller in view while a daily log is shown.
#pragma once

#include <cstdint>

#include "program/program.h"

namespace viewer {

void LineDown(program::Program& p);   // Down arrow, P
void LineUp(program::Program& p);     // Up arrow, H
void FirstPage(program::Program& p);  // Home, G
void LastPage(program::Program& p);   // End, O
void PageUp(program::Program& p);     // PgUp, I
void PageDown(program::Program& p);   // PgDn, Q

// UserLine for a window placed anew by anything but the moves above (a
// filter put on or off, a reload, a search, a jump): the line that names the
// caller in view, as the move that shows the same window names it. A window
// ending on the document's last line is End's, and names the logon line End
// finds; any other is named as after a page move, by the logon line at or
// above its top row. Every such window is named here, so the "User:" row
// shows what a viewer brought to that window by its keys shows.
void TrackUser(program::Program& p);

// Moves UserLine back to the nearest line above it that begins with "+"
// (or to line 0); it first steps back one line when above `floor`. A user
// line past the end starts from just past the last line.
void UserSearchBack(program::Program& p, int32_t floor);

}  // namespace viewer
