// A small program over the terminal back end alone, for the end-to-end tests:
// it draws a known screen, shows the key bytes it reads on row 3, counts its
// wake-ups on row 4 (its waits have no time limit: none while idle), and
// ends with F10 (leaving the screen on the terminal) or, on a break request,
// at once through std::exit. The key f fills most of the screen, for tests
// that need a lot of output; r reads the next key as a prompt does.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/terminal.h"

int main() {
  console::TerminalBackend term;
  auto con = std::make_unique<console::Console>(term);
  con->SetColors(console::kYellow, console::kBlue);
  con->GotoXY(1, 1);
  con->Text("PROBE │─┌☺ ");
  con->GotoXY(1, 2);
  for (int c = 0; c < 16; ++c) {
    con->SetColors(static_cast<uint8_t>(c), 0);
    con->Print("C%X", c);
  }
  con->SetColors(console::kWhite, console::kRed);
  con->Print("BLINK");
  con->SetColors(console::kLightGray | console::kBlink, console::kBlack);
  con->Print("B");
  con->SetColors(console::kLightGray, console::kBlack);
  con->GotoXY(1, 7);
  con->Print("PID %d", static_cast<int>(::getpid()));
  con->GotoXY(1, 3);
  con->Text("KEYS:");
  console::Console& c = *con;
  c.SetBreakHandler([&c] {
    c.Text("\nBREAK");
    std::exit(0);
  });
  std::string keys;
  int ticks = 0;
  for (;;) {
    while (!c.KeyWaiting()) {
      if (term.TakeResize()) {
        c.GotoXY(1, 5);
        c.Print("RESIZED %dx%d", term.Columns(), term.AvailableRows());
      }
      c.WaitForKey(std::nullopt);
      c.GotoXY(1, 4);
      c.Print("TICKS %d", ++ticks);
    }
    uint8_t k = c.ReadKey();
    if (k == 'r') {  // reads the next key at once, with no wait before it (as a prompt does)
      c.GotoXY(1, 5);
      c.Text("READING");
      k = c.ReadKey();
    }
    keys += static_cast<char>(k);
    if (k == 'f') {  // fills rows 8 to 25 with a text that changes with every f
      c.SetColors(static_cast<uint8_t>(9 + keys.size() % 6), 1);
      for (int row = 8; row <= 25; ++row) {
        c.GotoXY(1, row);
        c.Text(std::string(row == 25 ? 79 : 80, static_cast<char>('A' + keys.size() % 26)));
      }
      c.SetColors(console::kLightGray, console::kBlack);
    }
    // The last eighteen key bytes, oldest first.
    c.GotoXY(6, 3);
    for (size_t i = keys.size() > 18 ? keys.size() - 18 : 0; i < keys.size(); ++i)
      c.Print(" %3d", static_cast<uint8_t>(keys[i]));
    if (keys.size() >= 2 && keys[keys.size() - 2] == 0 && static_cast<uint8_t>(keys.back()) == 68) break;
  }
  c.GotoXY(1, 6);
  c.Text("BYE");
  term.LeaveShowing(c.Screen());
  return 0;
}
