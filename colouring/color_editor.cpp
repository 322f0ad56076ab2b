// The colour editor. It takes the line on the document window's top row,
// asks FindSubFields which pairs of the scheme that line is drawn with, and
// edits one of them at a time as a colour F on B, which a pointer marks on a
// palette of all 128 combinations. Every arrow key stores F and B in the
// field at once and redraws the top row in them. Screen rows while it runs:
//   4 the line, previewed       5 the frame's top edge   6 " Sub Fields: "
//   7 the pointer for backgrounds 0-3     8-9 the palette
//   10 the pointer for backgrounds 4-7    11 the keys
//   12-13 the frame's foot, with the field count and number on 13
#include "colouring/color_editor.h"

#include <string>

#include "colouring/sub_fields.h"
#include "console/pc_keys.h"
#include "store/text_file.h"

namespace colouring {
namespace {

constexpr uint8_t kPaletteCell = 251;  // "√"
constexpr uint8_t kPointerDown = 25;   // "↓", above the upper palette row
constexpr uint8_t kPointerUp = 24;     // "↑", below the lower one
constexpr int kPaletteLeft = 7;
constexpr int kPaletteTop = 8;

struct Editor {
  const LineContext& ctx;
  config::ColorScheme& scheme;
  std::string line;
  SubFields fields;
  int field = 1;  // 1 to fields.count
  uint8_t F = console::kLightGray;
  uint8_t B = 0;
  int pointerX = 0;  // 0 while no pointer is drawn
  int pointerY = 0;

  console::Console& Con() const { return ctx.con; }
  const SubField& Current() const { return fields.fields[static_cast<size_t>(field - 1)]; }
};

// The characters of row 4, columns 1 to 79, at most 78 of them, trimmed.
std::string TopRowLine(const console::Console& con) {
  std::string line = con.ReadChars(4, 1, 79);
  if (line.size() > store::kLineBufferSize) line.resize(store::kLineBufferSize);
  store::TrimLine(line);
  return line;
}

// Foreground f on background b at column 7 + 16 (b mod 4) + f of rows 8 and 9.
void DrawPalette(console::Console& con) {
  con.Window(kPaletteLeft, kPaletteTop, kPaletteLeft + 63, kPaletteTop + 2);
  for (uint8_t b = 0; b < 8; ++b) {
    for (uint8_t f = 0; f < 16; ++f) {
      con.SetColors(f, b);
      con.PutChar(kPaletteCell);
    }
  }
}

void DrawFrameTop(console::Console& con) {
  con.Window(1, 5, 79, 14);
  con.SetColors(console::kBlue, console::kBlack);
  con.Repeat("▄", 79);
  con.Text("\n\r");
  con.SetColors(console::kLightGray, console::kLightGray);
  con.Repeat("─", 77);
}

void DrawNameLine(const Editor& ed) {
  console::Console& con = ed.Con();
  con.Window(5, 6, 75, 6);
  con.SetColors(console::kBlue, console::kLightGray);
  con.Text(" Sub Fields: ");
  con.SetColors(console::kYellow, console::kLightGray);
  con.Print("%s           ", std::string(ed.Current().name).c_str());
}

void DrawKeyLineAndFoot(console::Console& con) {
  con.Window(1, 5, 79, 14);
  con.GotoXY(2, 6);
  con.SetColors(console::kYellow, console::kBlue);
  con.Text("\n\rMove: Arrow Keys  | Field: Tab  | SAVE: Enter  | Blink: Space  |  Quit: Esc  \n\r");
  con.SetColors(console::kBlue, console::kLightGray);
  con.Repeat("─", 77);
  con.Text("\n\r");
  con.Repeat("▄", 77);
}

void DrawStatus(const Editor& ed) {
  console::Console& con = ed.Con();
  con.Window(18, 13, 62, 13);
  con.SetColors(console::kBlue, console::kLightGray);
  con.Text(" -= Total Fields ");
  con.SetColors(console::kYellow, console::kLightGray);
  con.Print("%i", static_cast<int>(ed.fields.count));
  con.SetColors(console::kBlue, console::kLightGray);
  con.Text("    Current Field is ");
  con.SetColors(console::kYellow, console::kLightGray);
  con.Print("%i", ed.field);
  con.SetColors(console::kBlue, console::kLightGray);
  con.Text(" =-");
}

// The pointer, in F on B, at the palette cell of the colour as the screen
// shows it; the old one is blanked first.
void MovePointer(Editor& ed) {
  console::Console& con = ed.Con();
  con.Window(1, 1, console::kScreenWidth, con.Rows());
  if (ed.pointerX != 0) {
    con.GotoXY(ed.pointerX, ed.pointerY);
    con.SetColors(console::kBlack, console::kBlack);
    con.PutChar(' ');
  }
  const int back = ed.B & 7;
  ed.pointerX = kPaletteLeft + 16 * (back % 4) + (ed.F & 15);
  ed.pointerY = back < 4 ? kPaletteTop - 1 : kPaletteTop + 2;
  con.GotoXY(ed.pointerX, ed.pointerY);
  con.SetColors(ed.F, ed.B);
  con.PutChar(back < 4 ? kPointerDown : kPointerUp);
}

// The line on row 4 in the colours as they now are.
void Preview(const Editor& ed) {
  ed.Con().Window(1, 4, 79, 4);
  DrawLine(ed.ctx, ed.line, LineEnd::kNone);
}

void TakeFieldColours(Editor& ed) {
  ed.F = *ed.Current().fore;
  ed.B = *ed.Current().back;
}

void Store(Editor& ed) {
  *ed.Current().fore = ed.F;
  *ed.Current().back = ed.B;
  Preview(ed);
}

void NextField(Editor& ed) {
  ed.field = ed.field % ed.fields.count + 1;
  DrawNameLine(ed);
  DrawStatus(ed);
  TakeFieldColours(ed);
}

// Blink on or off in the scheme; F keeps no blink of its own.
void ToggleBlink(Editor& ed) {
  *ed.Current().fore = static_cast<uint8_t>(*ed.Current().fore + console::kBlink);
  Preview(ed);
}

// The arrows walk the palette; each takes the blink away.
void MoveUp(Editor& ed) {
  ed.F &= ~console::kBlink;
  if (ed.B >= 4) ed.B = static_cast<uint8_t>(ed.B - 4);
  Store(ed);
}

void MoveDown(Editor& ed) {
  ed.F &= ~console::kBlink;
  if (ed.B <= 3) ed.B = static_cast<uint8_t>(ed.B + 4);
  Store(ed);
}

void MoveLeft(Editor& ed) {
  ed.F &= ~console::kBlink;
  if (ed.F == 0) {
    ed.F = 15;
    ed.B = ed.B == 0 ? 7 : static_cast<uint8_t>(ed.B - 1);
  } else {
    --ed.F;
  }
  Store(ed);
}

void MoveRight(Editor& ed) {
  ed.F &= ~console::kBlink;
  if (ed.F >= 15) {
    ed.F = 0;
    ed.B = ed.B >= 7 ? 0 : static_cast<uint8_t>(ed.B + 1);
  } else {
    ++ed.F;
  }
  Store(ed);
}

struct KeyAction {
  uint16_t key;
  void (*act)(Editor&);
};

// The editing keys; Enter, Esc, D and the time-out end the editor instead.
// clang-format off
constexpr KeyAction kKeyActions[] = {
    {console::kKeyTab, NextField},     {console::kKeySpace, ToggleBlink}, {console::kScanUp, MoveUp},
    {console::kScanDown, MoveDown},    {console::kScanLeft, MoveLeft},    {console::kScanRight, MoveRight},
};
// clang-format on

void Open(Editor& ed) {
  console::Console& con = ed.Con();
  ed.line = TopRowLine(con);
  con.Window(1, 5, console::kScreenWidth, 13);
  con.SetColors(console::kBlack, console::kBlack);
  con.ClearWindow();
  DrawPalette(con);
  ed.fields = FindSubFields(ed.line, ed.scheme, ed.ctx.doc.Dialect);
  DrawFrameTop(con);
  DrawNameLine(ed);
  DrawKeyLineAndFoot(con);
  DrawStatus(ed);
  TakeFieldColours(ed);
  MovePointer(ed);
}

// Redraws the document window from the line that was on its top row.
void Leave(const Editor& ed, store::Document& doc) {
  console::Console& con = ed.Con();
  store::Viewport& view = ed.ctx.view;
  con.DocumentWindow();
  con.SetColors(ed.scheme.ForeGround, ed.scheme.BackGround);
  con.ClearWindow();
  const int32_t above = view.DocRows - 1;
  DrawWindowFrom(ed.ctx, doc, view.CurLine >= above ? view.CurLine - above : 0);
}

}  // namespace

void EditColors(const LineContext& ctx, console::Dialogs& dialogs, config::ColorScheme& scheme, store::Document& doc,
                SchemeKeeper& keeper) {
  console::Console& con = ctx.con;
  const int cursorX = con.WhereX(), cursorY = con.WhereY();
  Editor ed{ctx, scheme, {}, {}};
  Open(ed);

  uint8_t first = 0;
  while (first != console::kKeyEsc && first != console::kKeyEnter && first != store::kQuitCode) {
    uint16_t key = store::kQuitCode;
    if (dialogs.WaitKey(console::WaitMode::kPeek) == store::kQuitCode) {
      first = store::kQuitCode;  // the idle time-out
    } else {
      // An extended key acts by its scan code, but its first byte is 0, so
      // F10 (0, 68) does not end the editor as the letter D does.
      first = con.ReadKey();
      key = first == 0 ? con.ReadKey() : first;
    }
    if (key == console::kKeyEnter) {
      keeper.Save(scheme);
    } else if (key == console::kKeyEsc) {
      keeper.Restore(scheme);
    } else {
      for (const KeyAction& a : kKeyActions)
        if (a.key == key) a.act(ed);
    }
    MovePointer(ed);
  }

  Leave(ed, doc);
  con.GotoXY(cursorX, cursorY);
}

}  // namespace colouring
