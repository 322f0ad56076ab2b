// ReadIniFile on any file; what it reads must survive a write and a read back.
#include <cstdlib>

#include "config/ini_file.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteFile("exec/lomvik.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::FuzzProgram f;
  frame::Program& p = *f.program;
  config::ReadIniFile(p.con, p.panels, p.scheme, p.paths.BaseDir);
  // A name holding a key's text would set that key when read back; the
  // round trip is asked of the colours and numbers only.
  p.scheme.UserWatchName = "NIGHT OWL";
  p.scheme.TelixLog = "Vert";
  const config::ColorScheme first = p.scheme;
  if (config::WriteIniFile(p.panels, p.scheme, p.paths.BaseDir) != 0) return 0;
  config::ColorScheme again;
  config::ReadIniFile(p.con, p.panels, again, p.paths.BaseDir);
  bool same = again.ForeGround == first.ForeGround && again.BackGround == first.BackGround &&
              again.StartUpMode == first.StartUpMode && again.TimeOut == first.TimeOut &&
              again.DispErrorLog == first.DispErrorLog && again.UserWatchName == first.UserWatchName &&
              again.TelixLog == first.TelixLog;
  for (const auto& k : config::kPairKeys) {
    const config::ColorPair a = first.*(k.pair), b = again.*(k.pair);
    // Values that are no colour read back as blinking magenta.
    auto norm = [](uint8_t v) { return (v <= 15 || (v >= 128 && v <= 143)) ? v : uint8_t{133}; };
    same = same && norm(a.Fore) == b.Fore && norm(a.Back) == b.Back;
  }
  if (!same) std::abort();
  return 0;
}
