// How the statistics read a document line: its first 78 characters (the
// width of the viewer's line buffer), and names and lines compared in
// capitals, where only the letters a-z change.
#pragma once

#include <cstddef>
#include <string>

namespace stats {

inline constexpr size_t kLineView = 78;

inline void ToCapitals(std::string& text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace stats
