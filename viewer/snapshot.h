// The screen snapshot taken before every document switch, and put back by the
// file loader when the new file cannot be opened or does not fit into memory.
#pragma once

#include <cstdint>
#include <vector>

#include "console/cells.h"
#include "program/screen_snapshot.h"

namespace frame {

struct Program;

void SaveScreen(Program& p);
void RestoreScreen(Program& p);
// Whether the last snapshot was taken of the document now loaded, on a
// screen of the present size.
bool SnapshotShowsDocument(const Program& p);

}  // namespace frame
