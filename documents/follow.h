// Following the document shown while the BBS writes it: the back end watches
// the file (console::Backend::WatchFile), and the viewer's key wait, when it
// hears of a change, reloads the document quietly, without the loading panel,
// and brings the window and the status rows up to date. A panel that is open
// is never drawn over: changes are taken only by the viewer's own wait, so a
// change seen under a panel is taken once the panel has closed.
#pragma once

#include <cstdint>
#include <string>

#include "console/backend.h"
#include "program/follow_state.h"

namespace program {
struct Program;
}  // namespace program

namespace documents {

// The least time between two reloads: a change after a quiet spell is shown
// at once, the writes of a burst that follow it are gathered into the next
// reload (four reloads a second at most).
constexpr uint32_t kReloadGapMs = 250;

// Points the back end's watch at the document shown, when that changed since
// the last call (the key loop calls it before every wait).
void FollowShownDocument(program::Program& p);

// A change was reported (or a reload fell due): reloads the document, or at
// midnight moves on to the new day's log; within the gap after the last
// reload it only notes when the next falls due (FollowState::reloadDueMs),
// and returns at once. True when the screen was redrawn.
bool FollowChanges(program::Program& p);

// The file shown only grew since it was loaded (log is its stamp now, lol
// its logon list's): its new lines are read on into the document (the whole
// day's, under a filter) and the window and status rows brought up to date
// as after a reload. False, with nothing changed, when it is not the same
// file grown at its end, or its logon list changed: it is then to be
// reloaded whole.
bool QuietAppend(program::Program& p, const program::FileStamp& log, const program::FileStamp& lol);
// Reloads CurrentPath without the loading panel; true when it was loaded.
// A reload that fails keeps the document, the screen and the paths shown.
bool QuietReload(program::Program& p);

// Run after every quiet reload, the new document in place: places the
// window (at the file's new end when it followed the end, else where it
// was), redraws it and the status rows.
void AfterReload(program::Program& p);

// The stat of a path; onDisk holds the path as found on disk, resolved
// (without regard to case) again only when it no longer names a file.
program::FileStamp StampOf(std::string& onDisk, const std::string& path);

}  // namespace documents
