/*
 * Turns text into a form that can stand in HTML content and quoted attributes, one byte at a time.
 */
#include "report/html_text.h"

#include <array>

#include "console/cp437.h"

namespace report {
namespace {

constexpr char kCtrlA = '\x01';

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default: out += c; break;
  }
}

}  // namespace

std::string HtmlEscape(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) AppendEscaped(out, c);
  return out;
}

std::string HtmlText(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (size_t i = 0; i < cp437.size(); ++i) {
    const auto c = static_cast<uint8_t>(cp437[i]);
    if (cp437[i] == kCtrlA) {
      // Together with the loop's own step this passes two bytes: Ctrl-A, "h", "Tom" gives "Tom". A
      // Ctrl-A at the very end just ends the loop.
      ++i;  // the code's letter
      continue;
    }
    if (c < 0x20 || c == 0x7F) continue;
    // The characters that need escaping are all ASCII, so higher glyphs are appended directly.
    if (c < 0x80) {
      AppendEscaped(out, static_cast<char>(c));
      continue;
    }
    std::array<char, 4> bytes{};
    out.append(bytes.data(), console::EncodeUtf8(console::Cp437Glyph(c), bytes.data()));
  }
  return out;
}

}  // namespace report
