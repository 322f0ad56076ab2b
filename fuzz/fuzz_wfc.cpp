// CountEvents and the WFC.ANS builder, with its user watch, over any daily log.
#include "documents/read_file.h"
#include "fuzz/fuzz_common.h"
#include "program/program.h"
#include "stats/event_counts.h"
#include "stats/wfc_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteFile("data/logs/010296.log", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::FuzzProgram f;
  program::Program& p = *f.program;
  p.paths.CurrentPath = p.paths.LogsDir + "010296.LOG";
  p.scheme.UserWatchName = "JOHN DOE";  // a user the seeds call in
  documents::ReadFile(p);               // no kind set: nothing is appended, as in a BUILD.WFC run
  stats::CountEvents(p.doc);
  // either result is fine
  static_cast<void>(stats::BuildWfcScreen(p.con, p.panels, p.scheme, p.doc, p.paths.BaseDir));
  return 0;
}
