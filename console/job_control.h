// Whether the process can be stopped. The kernel discards SIGTSTP's default
// action in a process group that is orphaned: no member has a parent in
// another group of the same session, as when the BBS starts an external
// program in a session of its own, or a shell without job control starts
// it. There a stop must not give the terminal back, as nothing would come to
// continue the program and the screen would be left for nothing.
#pragma once

namespace console {

// Whether a stop of this process would hold: a member of its process group
// has a parent in another group of its session (a shell with job control).
bool StopWouldHold();

}  // namespace console
