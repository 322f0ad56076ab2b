// The document's path as it is found on disk, for row 3, the loading panel
// and messages; CurrentPath keeps the program's own spelling.
#pragma once

#include <string>

#include "program/program.h"

namespace viewer {

// CurrentPath as it is found on disk, in its real case (a missing file: the
// real names of the folders that exist, then the name looked for).
const std::string& ShownPath(program::Program& p);
// CurrentPath as found on disk when that is already known, else CurrentPath
// itself: nothing is looked up.
const std::string& KnownSpelling(const program::Program& p);
// Records where CurrentPath is on disk (the file just opened, or the real
// spelling to look for it by).
void RememberShownPath(program::Program& p, std::string disk);

}  // namespace viewer
