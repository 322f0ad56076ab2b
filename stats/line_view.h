// How the statistics read a document line: its first 78 characters (the
// width of the viewer's line buffer), and names and lines compared in
// capitals, where only the letters a-z change.
#pragma once

#include <cstddef>
#include <string>

namespace stats {

inline constexpr size_t kLineView = 78;

// Written without a branch, so that the compiler does a line at a time in
// vector registers.
inline void ToCapitals(std::string& text) {
  for (char& c : text) {
    const bool small = static_cast<unsigned char>(c - 'a') < 26;
    c = static_cast<char>(c - (small ? 'a' - 'A' : 0));
  }
}

}  // namespace stats
