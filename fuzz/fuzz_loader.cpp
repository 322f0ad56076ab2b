// The file loader with the logon-list loader: the input is split at its first
// 0xFF byte into a daily log and its logon list; the log is loaded, scrolled
// to its end and back, and counted.
#include "fuzz/fuzz_common.h"
#include "stats/event_counts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t cut = in.find('\xFF');
  fuzzing::WriteFile("data/logs/010296.log", in.substr(0, cut));
  if (cut == std::string_view::npos) {
    fuzzing::RemoveFile("data/logs/010296.lol");
  } else {
    fuzzing::WriteFile("data/logs/010296.lol", in.substr(cut + 1));
  }
  fuzzing::FuzzProgram f;
  frame::Program& p = *f.program;
  p.paths.CurrentPath = p.paths.LogsDir + "010296.LOG";
  frame::SetDocKind(p, 'B');
  frame::ReadFile(p);
  for (int32_t n = 0; n <= p.doc.LastLine + 1; ++n) frame::ShowLine(p, static_cast<uint16_t>(n));
  stats::CountEvents(p.doc);
  return 0;
}
