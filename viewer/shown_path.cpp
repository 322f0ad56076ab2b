// The path of the document as it is on disk. CurrentPath holds the name in
// the program's own spelling (upper case after a daily log or a logon list);
// what the operator sees is the real name, which can be pasted into a shell.
#include "viewer/shown_path.h"

#include <string>

#include "program/program.h"

namespace viewer {

const std::string& ShownPath(program::Program& p) {
  program::Paths& paths = p.paths;
  if (paths.ShownFor != paths.CurrentPath || (paths.Shown.empty() && !paths.CurrentPath.empty())) {
    paths.Shown = p.files.Resolve(paths.CurrentPath);
    paths.ShownFor = paths.CurrentPath;
  }
  return paths.Shown;
}

const std::string& KnownSpelling(const program::Program& p) {
  const program::Paths& paths = p.paths;
  return paths.ShownFor == paths.CurrentPath && !paths.Shown.empty() ? paths.Shown : paths.CurrentPath;
}

void RememberShownPath(program::Program& p, std::string disk) {
  p.paths.Shown = std::move(disk);
  p.paths.ShownFor = p.paths.CurrentPath;
}

}  // namespace viewer
