// Text for an HTML page: the logs' CP437 bytes as UTF-8, and every text
// escaped so that nothing in it can be markup.
#pragma once

#include <string>
#include <string_view>

namespace report {

// UTF-8 text escaped for HTML: & < > " and ' as character references.
std::string HtmlEscape(std::string_view utf8);

// A log's CP437 text as escaped UTF-8: each byte its CP437 glyph, the BBS's
// Ctrl-A colour codes (Ctrl-A and the character after it) and other control
// bytes dropped.
std::string HtmlText(std::string_view cp437);

}  // namespace report
