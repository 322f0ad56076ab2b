#include "viewer/ini_panel.h"

#include "config/ini_file.h"

namespace viewer {
namespace {

// The panel shown while the file is read, centred; it stays until the caller
// draws over it.
void ShowLoadingPanel(console::Console& con, int width, int height) {
  con.Window(width / 2 - 15, height / 2 - 3, width / 2 + 15, height / 2 + 3);
  con.SetColors(console::kWhite, console::kBlue);
  con.Text("┌───────────────────────────┐\n\r");
  con.Text("│    Loading INI file..     │\n\r");
  con.Text("├───────────────────────────┤\n\r");
  con.Text("│        ");
  con.TextColor(console::kBlink | console::kWhite);
  con.Text("Please Wait");
  con.TextColor(console::kWhite);
  con.Text("        │\n\r");
  con.Text("└───────────────────────────┘");
}

}  // namespace

void ReadIniFileShown(console::Console& con, console::Dialogs& dialogs, config::ColorScheme& scheme,
                      std::string_view baseDir) {
  const console::TextInfo screen = con.Info();
  config::IniProgress progress;
  progress.opened = [&con, &screen] {
    ShowLoadingPanel(con, screen.screenWidth, screen.screenHeight);
    con.PresentPaced();
  };
  // the panel reaches the display when the reading is slow
  progress.pieceRead = [&con] { con.PresentPaced(); };
  dialogs.Tell(config::IniNotices(config::ReadIniFile(scheme, baseDir, progress)));
  con.SetColors(scheme.ForeGround, scheme.BackGround);
  con.Window(1, 1, screen.screenWidth, screen.screenHeight);
}

void IniSchemeKeeper::Save(const config::ColorScheme& scheme) {
  dialogs_.Tell(config::IniNotices(config::WriteIniFile(scheme, baseDir_)));
}

}  // namespace viewer
