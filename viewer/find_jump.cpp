// Find text and jump to line: the two ways to move the viewport other than
// scrolling. FindText searches the document forward, without regard to case,
// puts each matching line on the top row of the document window and offers
// the next one; its panels sit in the middle of the screen over saved cells.
// JumpToLine reads a line number in a fixed panel and redraws the window so
// that the line is on the bottom row.
#include "viewer/find_jump.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "console/cells.h"
#include "console/overlay.h"
#include "console/pc_keys.h"
#include "program/filter_state.h"
#include "program/program.h"
#include "store/document.h"
#include "viewer/document_window.h"
#include "viewer/text_match.h"
#include "viewer/text_prompt.h"

namespace viewer {
namespace {

constexpr int kFindInputChars = 26;
constexpr size_t kPanelInside = 28;  // the columns between the find panel's borders

// The document window cleared and drawn from line `top` down; CurLine ends
// on the bottom row.
void RedrawFrom(program::Program& p, int32_t top) {
  p.con.ClearWindow();
  DrawWindowFrom(p, top);
}

// --- FindText ---

// The find panel's place: 31 x 7 around the screen's middle.
console::Rect FindPanelRect(const console::Console& con) { return console::CentredRect(con, 15, 3); }

// Takes the find panel away: the document window again, on background 0.
void Uncover(console::Console& con, console::Overlay& panel) {
  panel.Close(con.DocumentRect());
  con.TextBackground(console::kBlack);
}

// Reads the text to find in the input panel.
std::string AskSearchText(console::Console& con) {
  DrawPromptBox(con, "Enter text to find");
  con.GotoXY(3, 5);
  con.TextColor(console::kLightCyan);
  con.SetCursorShape(console::CursorShape::kSolid);
  std::string text = con.ReadLine(kFindInputChars);
  con.SetCursorShape(console::CursorShape::kHidden);
  return text;
}

// C starts the search at the bottom row's line, any other key at line 0.
int32_t AskStartLine(console::Console& con, int32_t curLine) {
  con.TextColor(console::kWhite);
  con.GotoXY(2, 4);
  con.Text("C - Search from current line");
  con.GotoXY(2, 6);
  con.Text("Any key - To search global");
  const uint8_t key = con.ReadWholeKey();
  con.GotoXY(2, 4);
  con.Print("%-28c", ' ');
  con.GotoXY(2, 6);
  con.Print("%-28c", ' ');
  con.TextColor(console::kBlink | console::kWhite);
  con.GotoXY(3, 4);
  con.Text("Searching...");
  return (key == 'C' || key == 'c') ? curLine : 0;
}

void DrawFoundPanel(console::Console& con, int32_t line) {
  con.TextBackground(console::kLightGray);
  con.TextColor(console::kBlue);
  con.GotoXY(1, 1);
  con.Text("┌────────────────────────────┐\n\r");
  for (int i = 0; i < 3; ++i) con.Text("│                            │\n\r");
  con.Text("├────────────────────────────┤\n\r");
  con.Text("│                            │\n\r");
  con.Text("└────────────────────────────┘");
  con.GotoXY(2, 2);
  con.Text(FoundText(line));
  con.GotoXY(2, 3);
  con.Text(" Displayed at top of screen.");
  con.TextColor(console::kYellow);
  con.GotoXY(2, 4);
  con.Text("    ENTER to find again ");
  con.GotoXY(2, 6);
  con.Text("      Any key to Quit   ");
}

// Written over whatever panel is up; without one (the user watch) on the
// current background.
void ShowNotFound(console::Console& con) {
  con.TextColor(console::kWhite);
  con.GotoXY(3, 4);
  con.Print("%-27s", "Searching...");
  con.TextColor(console::kBlink | console::kLightRed);
  con.GotoXY(8, 6);
  con.Text(" Text Not Found  ");
  con.ReadWholeKey();
}

// --- JumpToLine ---

// The DOS program's five digits, or as many as the document's last line
// number has: every line of a long document can be reached.
constexpr int kJumpMaxDigits = 5;
int JumpDigits(int32_t lastLine) {
  int digits = 1;
  for (int32_t n = lastLine; n >= 10; n /= 10) ++digits;
  return std::max(kJumpMaxDigits, digits);
}

void DrawJumpPanel(console::Console& con) {
  con.Window(30, 9, 51, 14);  // the same place in every text mode
  con.TextBackground(console::kBlue);
  con.TextColor(console::kYellow);
  con.GotoXY(1, 1);
  con.BoxRow("┌", "─", 19, "┐\n\r");
  for (int i = 0; i < 3; ++i) con.BoxRow("│", " ", 19, "│\n\r");
  con.Text("│");
  con.SetColors(console::kBlack, console::kLightGray);
  con.Text(" Enter Line number ");
  con.SetColors(console::kYellow, console::kBlue);
  con.Text("│\n\r");
  con.BoxRow("└", "─", 19, "┘");
}

// Reads the digits typed into the block field, at most `most` of them. One
// digit more is shown, and the next key, whatever it is, takes it away
// again. Returns the number, 0 when no digit was typed, or -1 for Esc.
int32_t ReadLineNumber(console::Console& con, int most) {
  con.GotoXY(8, 3);
  con.SetColors(console::kWhite, console::kBlue);
  con.Repeat("█", most + 1);
  con.GotoXY(8, 3);
  std::array<char, 11> digits;
  digits.fill(' ');
  int n = 0;
  uint8_t key = 0;
  while (key != console::kKeyEnter) {
    key = con.ReadWholeKey();
    if (n == most + 1) {
      con.Text("\b█\b");
      digits[static_cast<size_t>(--n)] = ' ';
    } else if (key >= '0' && key <= '9') {
      digits[static_cast<size_t>(n++)] = static_cast<char>(key);
      con.PutChar(key);
    } else if (key == console::kKeyBackspace && n > 0) {
      con.Text("\b█\b");
      digits[static_cast<size_t>(--n)] = ' ';
    } else if (key == console::kKeyEsc) {
      return -1;
    }
  }
  int64_t number = 0;
  for (char d : digits) {
    if (d == ' ') break;
    number = number * 10 + (d - '0');
  }
  // past every line: the page stays
  return number > INT32_MAX ? INT32_MAX : static_cast<int32_t>(number);
}

// The new top line; x is the number of rows above the bottom one. Numbers
// beyond the document, and small ones whose window would start at line 0 or
// before, leave the page where it is.
int32_t ChooseTopLine(int32_t number, int32_t curLine, int32_t lastLine, int32_t x) {
  const int32_t stay = curLine - x;
  int32_t top = stay;  // also for a negative number
  if (number < 0) {
    // the page stays
  } else if (number < curLine) {
    top = number - x > 0 ? number - x : stay;
  } else if (number > curLine) {
    top = number <= lastLine ? number - x : stay;
  } else {
    top = number - x;
  }
  return top < 0 ? 0 : top;
}

}  // namespace

std::string FoundText(int32_t line) {
  const std::string n = std::to_string(line);
  const std::string forms[] = {" Text found at line " + n + ".", "Text found at line " + n + ".",
                               "Text found at line " + n};
  for (const std::string& text : forms)
    if (text.size() <= kPanelInside) return text;
  return "Found at line " + n;  // 24 columns for the largest number
}

void FindText(program::Program& p, FindMode mode) {
  console::Console& con = p.con;
  console::Overlay covered(con, FindPanelRect(con));
  std::string text;
  int32_t start = 0;
  if (mode == FindMode::kAsk) {
    text = AskSearchText(con);
    start = AskStartLine(con, p.view.CurLine);
  } else {
    text = p.scheme.UserWatchName;
  }

  bool quit = false;
  if (!text.empty()) {
    const std::string wanted = UpperCase(text);
    for (int32_t i = start; !quit && i <= p.doc.LastLine; ++i) {
      if (!LineHolds(p.doc, i, wanted)) continue;
      Uncover(con, covered);
      p.view.DocRows = static_cast<uint16_t>(con.Rows() - 3);
      RedrawFrom(p, i);
      covered.Open(FindPanelRect(con));
      // Its number in the whole document, as the file numbers it.
      DrawFoundPanel(con, RealLine(p, i));
      quit = con.ReadWholeKey(true) != console::kKeyEnter;
    }
  }
  if (!quit) ShowNotFound(con);
  Uncover(con, covered);
}

void JumpToLine(program::Program& p) {
  console::Console& con = p.con;
  DrawJumpPanel(con);
  int32_t number = ReadLineNumber(con, JumpDigits(p.doc.LastLine));
  const console::TextInfo info = con.Info();
  const int32_t x = info.screenHeight - 4;
  const int32_t top = ChooseTopLine(number, p.view.CurLine, p.doc.LastLine, x);
  con.DocumentWindow();
  con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
  RedrawFrom(p, top);
}

}  // namespace viewer
