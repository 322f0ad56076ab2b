// Helpers that read the headless screen back as text and attributes, so that
// a screen expectation is one readable line.
#pragma once

#include <string>

#include "console/console.h"
#include "console/cp437.h"

namespace testing_screen {

// The characters of a row, columns left to right, as CP437 bytes.
inline std::string RowBytes(const console::Console& con, int row, int left = 1, int right = 80) {
  return con.ReadChars(row, left, right);
}
// The same as UTF-8, so that box characters read as written in the source.
inline std::string RowText(const console::Console& con, int row, int left = 1, int right = 80) {
  return console::Cp437ToUtf8(con.ReadChars(row, left, right));
}
// The same of a screen as it was presented (HeadlessBackend::LastShown).
inline std::string RowText(const console::CellBuffer& cells, int row, int left = 1, int right = 80) {
  std::string bytes;
  for (int x = left; x <= right; ++x) bytes += static_cast<char>(cells.At(x, row).ch);
  return console::Cp437ToUtf8(bytes);
}
// The attributes of a row, each as two hex digits and a blank.
inline std::string RowAttrs(const console::CellBuffer& cells, int row, int left = 1, int right = 80) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (int x = left; x <= right; ++x) {
    const uint8_t a = cells.At(x, row).attr;
    out += hex[a >> 4];
    out += hex[a & 15];
    if (x < right) out += ' ';
  }
  return out;
}
inline std::string RowAttrs(const console::Console& con, int row, int left = 1, int right = 80) {
  return RowAttrs(con.Screen().Cells(), row, left, right);
}
inline uint8_t Attr(const console::Console& con, int x, int y) { return con.Screen().At(x, y).attr; }
inline uint8_t Char(const console::Console& con, int x, int y) { return con.Screen().At(x, y).ch; }

}  // namespace testing_screen
