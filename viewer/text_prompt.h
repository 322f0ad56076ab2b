// The prompt of the filter and of the ten-day search: a panel like find's
// (31 x 7 in the middle of the screen, yellow on blue) with a title and one
// line of input. The cells under it come back when it closes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace viewer {

constexpr int kPromptChars = 26;
constexpr int kLongPromptChars = 60;

// Reads a text of at most 26 characters: Enter ends it, Backspace and Left
// take the last character away, Esc gives nothing. title is UTF-8, at most
// 28 characters. The input starts as `initial` (its first 26 characters),
// which the typing goes on from.
std::optional<std::string> AskText(console::Console& con, std::string_view title, std::string_view initial = {});

// The same in a wider box (64 x 7) for a text of at most 60 characters: the
// pattern of the regular-expression search, the name of the file the shown
// lines are written to.
std::optional<std::string> AskLongText(console::Console& con, std::string_view title, std::string_view initial = {});

// A question in the wide box: the title (UTF-8) over a line of CP437 text
// (its first 60 characters), answered by one key. Y or y is yes; N, Esc and
// any other key, an extended one too, are no.
bool AskYesNo(console::Console& con, std::string_view title, std::string_view cp437Line);

// The prompt's box in the output window (a panel of 30 x 7, yellow on blue)
// with its title centred on the second row; find draws its own input panel
// with it too.
void DrawPromptBox(console::Console& con, std::string_view title);

}  // namespace viewer
