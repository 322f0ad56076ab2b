// ReadIniFile on any file; what it reads must survive a write and a read
// back: every colour (a value that is no colour reads back as blinking
// magenta), every number and both names.
#include <cstdlib>

#include "config/ini_file.h"
#include "fuzz/fuzz_common.h"
#include "program/program.h"
#include "viewer/ini_panel.h"

namespace {

uint8_t AsWritten(uint8_t colour) { return (colour <= 15 || (colour >= 128 && colour <= 143)) ? colour : uint8_t{133}; }

bool SameAfterWriting(const config::ColorScheme& a, const config::ColorScheme& b) {
  bool same = AsWritten(a.ForeGround) == b.ForeGround && AsWritten(a.BackGround) == b.BackGround &&
              a.StartUpMode == b.StartUpMode && a.TimeOut == b.TimeOut && a.DispErrorLog == b.DispErrorLog &&
              a.UserWatchName == b.UserWatchName && a.TelixLog == b.TelixLog;
  for (const auto& k : config::kPairKeys) {
    const config::ColorPair x = a.*(k.pair), y = b.*(k.pair);
    same = same && AsWritten(x.Fore) == y.Fore && AsWritten(x.Back) == y.Back;
  }
  return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteFile("exec/lomvik.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::FuzzProgram f;
  program::Program& p = *f.program;
  viewer::ReadIniFileShown(p.con, p.panels, p.scheme, p.paths.BaseDir);
  const config::ColorScheme first = p.scheme;
  if (config::WriteIniFile(p.scheme, p.paths.BaseDir).outcome != config::IniOutcome::kWritten) std::abort();
  config::ColorScheme again;
  viewer::ReadIniFileShown(p.con, p.panels, again, p.paths.BaseDir);
  if (!SameAfterWriting(first, again)) std::abort();
  return 0;
}
