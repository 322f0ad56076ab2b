// What the activity panel's pages share: where the panel stands, its
// colours, and how a row of text is written inside its frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/cells.h"
#include "console/console.h"

namespace search {

inline constexpr int kActivityTop = 4;  // the panel covers the document window
// The frame's right border is column 79: a glyph in the last column of the
// last row would scroll the screen.
inline constexpr int kActivityRight = 79;
inline constexpr int kActivityInside = kActivityRight - 2;

inline constexpr uint8_t kActivityFrameFore = console::kWhite, kActivityBack = console::kBlue;
// The day's figures and bars, and the means of the days before.
inline constexpr uint8_t kActivityDayFore = console::kYellow, kActivityMeanFore = console::kLightCyan;
inline constexpr uint8_t kActivityTextFore = console::kLightGray;

// Row y inside the frame cleared in the colours given and `text` (CP437)
// written from its first column; the last column stays free, so nothing wraps.
inline void ActivityRow(console::Console& con, int y, uint8_t fore, uint8_t back, std::string_view text) {
  con.Window(2, y, kActivityRight - 1, y);
  con.SetColors(fore, back);
  con.ClearWindow();
  con.GotoXY(1, 1);
  con.WriteGlyphs(text.substr(0, kActivityInside - 1));
}

}  // namespace search
