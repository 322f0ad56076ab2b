// The kind of the loaded document: nine one-byte flags B, E, G, L, O, V, F,
// H, N (daily log, error log, guru log, logon list, QWK hello, Telix log, QWK
// new files, help file, hang-up log). Normally exactly one is set; the n
// command sets V for a moment on top of the kind in force.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace store {

inline constexpr std::string_view kKindLetters = "BEGLOVFHN";

struct DocKind {
  std::array<uint8_t, 9> flags{};

  static int Slot(char letter) {
    const auto p = kKindLetters.find(letter);
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
  }
  bool Is(char letter) const {
    const int s = Slot(letter);
    return s >= 0 && flags[static_cast<size_t>(s)] != 0;
  }
  void Set(char letter) {
    const int s = Slot(letter);
    if (s >= 0) flags[static_cast<size_t>(s)] = 1;
  }
  void ClearAll() { flags.fill(0); }
};

}  // namespace store
