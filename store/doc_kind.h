// The kind of the loaded document: nine one-byte flags (daily log, error log,
// guru log, logon list, QWK hello, Telix log, QWK new files, help file,
// hang-up log), each named by the DOS program's letter for it. Normally
// exactly one is set; the n command sets kTelixLog for a moment on top of the
// kind in force.
#pragma once

#include <array>
#include <cstdint>

namespace store {

enum class Kind : char {
  kNone = 0,
  kDailyLog = 'B',
  kErrorLog = 'E',
  kGuruLog = 'G',
  kLogonList = 'L',
  kQwkHello = 'O',
  kTelixLog = 'V',
  kNewFiles = 'F',
  kHelpFile = 'H',
  kHangUpLog = 'N',
};

// Every kind but kNone, in the order of the flags.
inline constexpr std::array<Kind, 9> kKinds = {Kind::kDailyLog,  Kind::kErrorLog, Kind::kGuruLog,
                                               Kind::kLogonList, Kind::kQwkHello, Kind::kTelixLog,
                                               Kind::kNewFiles,  Kind::kHelpFile, Kind::kHangUpLog};

struct DocKind {
  std::array<uint8_t, kKinds.size()> flags{};

  static int Slot(Kind kind) {
    for (size_t i = 0; i < kKinds.size(); ++i)
      if (kKinds[i] == kind) return static_cast<int>(i);
    return -1;
  }
  bool Is(Kind kind) const {
    const int s = Slot(kind);
    return s >= 0 && flags[static_cast<size_t>(s)] != 0;
  }
  void Set(Kind kind) {
    const int s = Slot(kind);
    if (s >= 0) flags[static_cast<size_t>(s)] = 1;
  }
  void ClearAll() { flags.fill(0); }
};

}  // namespace store
