#include "viewer/banner.h"

#include <cctype>

#include "program/program.h"

namespace viewer {
namespace {

// Writes a text in two colours: its capitals in `capital`, the rest in `other`.
void WriteCapitalsLit(console::Console& con, std::string_view text, uint8_t capital, uint8_t other) {
  for (char c : text) {
    con.TextColor(std::isupper(static_cast<unsigned char>(c)) ? capital : other);
    con.PutChar(static_cast<uint8_t>(c));
  }
}

}  // namespace

void DrawWallpaper(console::Console& con) {
  for (int round = 0; con.WhereY() < con.Rows() && round < 100; ++round) {
    con.SetColors(console::kCyan, console::kBlack);
    con.Text("Harrowgate Softcrafts  ");
    con.TextColor(console::kLightCyan);
    con.Print("  Lomvik %s    ", program::kVersion);
  }
  con.SetColors(console::kYellow, console::kBlack);
  con.GotoXY(1, 1);
  con.Repeat("═", 80);
  // 79, not 80: a character in the last cell would scroll the screen.
  con.GotoXY(1, con.Rows());
  con.Repeat("═", 79);
}

void DrawBanner(console::Console& con) {
  WriteCapitalsLit(con, "Lomvik ", 11, 3);
  con.TextColor(console::kWhite);
  con.Text("   REZO Dod Uvoviv ");
  con.TextColor(console::kLightMagenta);
  con.Print("V %s ", program::kVersion);
  con.TextColor(console::kLightCyan);
  con.Text("      ");
  WriteCapitalsLit(con, "Harrowgate Softcrafts", 11, 3);
  con.TextColor(console::kCyan);
  con.Text("\r\n");
}

}  // namespace viewer
