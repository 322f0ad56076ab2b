// CheckErrorLog looks once, at start-up, for Synchronet's error log and
// tells the operator; the status row then keeps the notice up.
#include "documents/error_log_notice.h"

#include <string>

#include "store/text_file.h"

namespace documents {

void CheckErrorLog(program::Program& p) {
  const std::string path = p.paths.BaseDir + "data/error.log";
  p.run.ErrorLogFound = 0;
  if (store::ProbeRegularFile(p.files.Resolve(path)) != 0) return;
  p.run.ErrorLogFound = 1;
  p.panels.ShowMessage("Synchronet:  ..SBBS\\DATA\\ERROR.LOG found. Press the 'E' key at anytimeto view it.");
}

}  // namespace documents
