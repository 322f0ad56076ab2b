// Start-up's seam for the way the program ends on a break request (Ctrl-C,
// SIGINT): the handler releases the document memory and then hands its
// closing text to `abort`, which puts the terminal back, writes the text
// there so that it stays visible, and ends the process with exit code 0.
// Tests pass one that returns control.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "program/program.h"
#include "store/text_file.h"

namespace app {

using AbortRun = std::function<void(std::string_view message)>;

// The text OnBreak leaves behind.
inline constexpr std::string_view kBreakMessage = "\nUser Abort: Shuting Down... - Done.";

// The whole run: the argument (if any) and the value of SBBSNODE (null when
// unset). Returns the exit code.
int RunLomvik(program::Program& p, std::optional<std::string_view> argument, const char* sbbsnode);
// RunLomvik with the way a break request ends the process.
int RunLomvik(program::Program& p, std::optional<std::string_view> argument, const char* sbbsnode,
              const AbortRun& abort);

// BaseDir from SBBSNODE: a relative value made absolute against cwd, the
// node directory cut off (found in upper case, the text keeps its case),
// ending in "/"; nothing when the folder so named holds no "NODE".
std::optional<std::string> DeriveBaseDir(std::string_view sbbsnode, std::string_view cwd = {});
// DeriveBaseDir against the current folder, then found on disk (the exact
// name, else case-blind): the BaseDir of every mode, viewer, BUILD.WFC and
// --stats alike.
std::optional<std::string> FindBaseDir(std::string_view sbbsnode, store::PathResolver& files);

// When the base folder SBBSNODE leads to is not there (or is no folder),
// the one line that says so, naming the folder as looked for and the value:
// a tree that is not there is told once, not file by file.
std::optional<std::string> MissingTree(const std::string& base, std::string_view sbbsnode);

// Releases the blocks, writes "----= DONE! =----" at the cursor and shows the
// normal cursor: the end of every ordinary run.
void OnExit(program::Program& p);
// Releases the blocks, shows the normal cursor and calls abort with the
// break text.
void OnBreak(program::Program& p, const AbortRun& abort);

}  // namespace app
