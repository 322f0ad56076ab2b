// ReadFile with a look at the loading panel: `panelDone` runs once the panel
// is complete (sizes, bar, line count, logon list), just before the first
// screen of the new document replaces it.
#pragma once

#include <functional>

#include "program/program.h"

namespace documents {

// Loads CurrentPath: the loading panel, the new document beside the shown
// one, then its first screen.
void ReadFile(program::Program& p);
void ReadFile(program::Program& p, const std::function<void()>& panelDone);

// Puts a complete new document in place of the one shown, whose blocks go.
void PutInPlace(store::Document& doc, store::Document& next);

}  // namespace documents
