// Text of the BBS's files and of the environment as a terminal is sent it:
// every byte taken as CP437, as the viewer takes it, and every one the
// terminal would obey (C0, DEL, and the C1 bytes where they act) sent as
// what the viewer shows for it. Used by the line options on a terminal and
// by every message, so that no log line, path or variable's value can move
// the cursor, set a title or reset the terminal.
#pragma once

#include <string>
#include <string_view>

#include "console/charset.h"

namespace console {

// The text's bytes as shown in the encoding: glyphs in UTF-8, stand-ins in
// CP437 (0x80-0x9F too in kCp437NoC1), and in ASCII caret notation for the
// controls ("^[" for ESC, "^?" for DEL) and the ASCII stand-ins from 0x80 up.
// A line feed stays one where `keepLineFeeds`.
std::string ShownText(std::string_view text, Charset charset, bool keepLineFeeds = false);

// The encoding the environment names for this run, as the viewer chooses it
// (LOMVIK_CHARSET, else TERM and the locale), where an unknown
// LOMVIK_CHARSET counts as unset: a message must be shown whatever it says.
Charset EnvironmentCharset();

// The text's bytes as a pipe or a file is written them in the encoding:
// every character in UTF-8 or as its ASCII stand-in, but the control bytes
// (below 32, and 127) as they are; in either CP437 the bytes as they are.
std::string WrittenText(std::string_view text, Charset charset);

// The encoding of what the line options (--grep) print: LOMVIK_CHARSET
// when it names one; else a PC or BBS terminal type's CP437, UTF-8 in a
// UTF-8 locale, and otherwise the bytes as the BBS's files hold them (CP437;
// on a terminal without the C1 bytes, which it might obey).
Charset LineOptionCharset(std::string_view term, bool utf8Locale, const char* lomvikCharset, bool onTerminal);

// Writes a message (printf's format) to standard error, its line feeds kept
// and every other control shown in the environment's encoding.
[[gnu::format(printf, 1, 2)]] void Tell(const char* format, ...);

// Writes a message's text as Tell does.
void TellText(std::string_view text);

}  // namespace console
