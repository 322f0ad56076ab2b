// The file loader with the logon-list loader: the input is split at its first
// 0xFF byte into a daily log and its logon list; the log is loaded, scrolled
// to its end and back, and counted. A log must come back whole: its lines,
// joined, are the file's text without its line ends (zero bytes and all).
#include <cstdlib>

#include "documents/doc_select.h"
#include "documents/read_file.h"
#include "fuzz/fuzz_common.h"
#include "program/program.h"
#include "stats/event_counts.h"
#include "viewer/document_window.h"

namespace {

// The text as DOS text reading gives it, line feeds taken out.
std::string WithoutLineEnds(std::string_view file) {
  std::string out;
  for (size_t i = 0; i < file.size(); ++i) {
    if (file[i] == '\n') continue;
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
    out += file[i];
  }
  return out;
}

bool LoadedWhole(const store::Document& doc, std::string_view log) {
  if (doc.Truncated) return true;
  std::string joined;
  for (int32_t n = 0; n < doc.FileLines; ++n) {
    const std::string_view text = store::LineText(doc, n);
    if (!store::IsEmptyLine(text)) joined += text;
  }
  return joined == WithoutLineEnds(log);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const size_t cut = in.find('\xFF');
  const std::string_view log = in.substr(0, cut);
  fuzzing::WriteFile("data/logs/010296.log", log);
  if (cut == std::string_view::npos) {
    fuzzing::RemoveFile("data/logs/010296.lol");
  } else {
    fuzzing::WriteFile("data/logs/010296.lol", in.substr(cut + 1));
  }
  fuzzing::FuzzProgram f;
  program::Program& p = *f.program;
  p.paths.CurrentPath = p.paths.LogsDir + "010296.LOG";
  documents::SetDocKind(p, store::Kind::kDailyLog);
  documents::ReadFile(p);
  // unless the load was refused
  if (p.kind.Is(store::Kind::kDailyLog) && !LoadedWhole(p.doc, log)) std::abort();
  for (int32_t n = 0; n <= p.doc.LastLine + 1; ++n) viewer::ShowLine(p, n, colouring::LineEnd::kBreak);
  stats::CountEvents(p.doc);
  return 0;
}
