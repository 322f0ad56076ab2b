// The screen snapshot taken before every document switch, and put back by the
// file loader when the new file cannot be opened or does not fit into memory.
#pragma once

#include <cstdint>
#include <vector>

#include "console/cells.h"
#include "program/screen_snapshot.h"

namespace program {
struct Program;
}  // namespace program

namespace viewer {

void SaveScreen(program::Program& p);
void RestoreScreen(program::Program& p);
// Whether the last snapshot was taken of the document now loaded, on a
// screen of the present size.
bool SnapshotShowsDocument(const program::Program& p);

}  // namespace viewer
