// The user watch: the count of the watched user's logons, the alert with its
// offer to find them, and the Alt-W dialog that changes and saves the name.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/key_loop.h"
#include "console/cp437.h"
#include "console/headless.h"
#include "program/program.h"
#include "stats/user_watch.h"
#include "tests/hand_document.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"

namespace {

using testing_document::HandDocument;

// A headless back end that keeps every screen it was asked to show.
struct RecordingBackend : console::HeadlessBackend {
  void Present(const console::TextScreen& s) override {
    HeadlessBackend::Present(s);
    shown.push_back(s.Cells());
  }
  std::vector<console::CellBuffer> shown;
};

std::string Row(const console::CellBuffer& c, int y, int left, int right) {
  std::string bytes;
  for (int x = left; x <= right; ++x) bytes += static_cast<char>(c.At(x, y).ch);
  return console::Cp437ToUtf8(bytes);
}

// The program with a recording back end on an 80 x 25 screen over a BBS tree.
struct Watch {
  Watch() : p(backend) {
    backend.SetAvailableRows(25);
    p.con.SetTextMode(console::kModeC80);
    p.paths.BaseDir = tree.Base();
    p.con.Window(1, 4, 80, 25);
  }
  int Run(const store::Document& doc, bool quiet) {
    return stats::WatchUser(p.con, p.panels, p.scheme, doc, stats::WatchOptions{.quiet = quiet},
                            [this] { ++searches; });
  }
  void Edit() { stats::EditWatchName(p.con, p.panels, p.scheme, p.paths.BaseDir); }
  // The last screen shown that holds the text at the given row.
  const console::CellBuffer* Shown(std::string_view text, int row) const {
    for (auto it = backend.shown.rbegin(); it != backend.shown.rend(); ++it)
      if (Row(*it, row, 22, 57).find(text) != std::string::npos) return &*it;
    return nullptr;
  }
  testing_program::BbsTree tree;
  RecordingBackend backend;
  program::Program p;
  int searches = 0;
};

HandDocument ThreeLogons() {
  return HandDocument({"++ (0012)  John Doe                   Logon 1234 - 1",
                       "+! (0012)  JOHN DOE                   Unsuccessful logon", "   ++ JOHN DOE",
                       "++ (0012)  JOHN DOE                   Logon 1235 - 2",
                       // a longer name matches too
                       "++ (0040)  JOHN DOEBERMANN            Logon 1236 - 1",
                       // reaches past column 78
                       std::string(70, ' ').insert(0, "++") + "JOHN DOE", "++ (0012)  JOHN DOE  appended"},
                      1);
}

TEST(UserWatch, CountsLogonLinesInCapitalsAndKeepsTheNameInCapitals) {
  Watch w;
  w.p.scheme.UserWatchName = "john doe";
  HandDocument log = ThreeLogons();
  w.backend.AddKey('n');
  EXPECT_EQ(w.Run(log.doc, false), 3);  // lines 0, 3 and 4
  EXPECT_EQ(w.p.scheme.UserWatchName, "JOHN DOE");
  EXPECT_EQ(w.searches, 0);
}

TEST(UserWatch, AlertShowsTheNameAndCountAndYRunsTheSearch) {
  Watch w;
  w.p.scheme.UserWatchName = "John Doe";
  HandDocument log = ThreeLogons();
  w.backend.AddKey('y');
  std::vector<std::string> before;
  for (int y = 1; y <= 25; ++y) before.push_back(testing_screen::RowText(w.p.con, y));
  EXPECT_EQ(w.Run(log.doc, false), 3);
  EXPECT_EQ(w.searches, 1);

  const console::CellBuffer* alert = w.Shown("User Watch Alert", 8);
  ASSERT_NE(alert, nullptr);
  const char* rows[] = {
      "┌────┤ -= User Watch Alert =- ├────┐", "├──────────────────────────────────┤",
      "│ User found:                      │", "│ JOHN DOE                         │",
      "│ Logons:                          │", "│ 3                                │",
      "├──────────────────────────────────┤", "│ Search for user? Press Y for YES │",
      "└──────────────────────────────────┘",
  };
  for (int r = 0; r < 9; ++r) EXPECT_EQ(Row(*alert, 8 + r, 22, 57), rows[r]) << 8 + r;
  EXPECT_EQ(alert->At(22, 8).attr, console::MakeAttr(console::kYellow, console::kBlue));
  // the name in light red
  EXPECT_EQ(alert->At(24, 11).attr, console::MakeAttr(console::kLightRed, console::kBlue));
  // the count in light red
  EXPECT_EQ(alert->At(24, 13).attr, console::MakeAttr(console::kLightRed, console::kBlue));
  // " Search for user?" in cyan
  EXPECT_EQ(alert->At(23, 15).attr, console::MakeAttr(console::kCyan, console::kBlue));
  // " Press Y for YES" in white
  EXPECT_EQ(alert->At(40, 15).attr, console::MakeAttr(console::kWhite, console::kBlue));
  // Closed again: the screen as it was, the viewer's window.
  for (int y = 1; y <= 25; ++y) EXPECT_EQ(testing_screen::RowText(w.p.con, y), before[size_t(y - 1)]) << y;
  EXPECT_EQ(w.p.con.Info().winTop, 4);
}

TEST(UserWatch, NoAlertWithoutLogonsOrWithAnEmptyName) {
  Watch w;
  HandDocument log = ThreeLogons();
  w.p.scheme.UserWatchName = "JANE ROE";
  EXPECT_EQ(w.Run(log.doc, false), 0);
  w.p.scheme.UserWatchName = "";
  EXPECT_EQ(w.Run(log.doc, false), 0);
  EXPECT_EQ(w.Shown("User Watch Alert", 8), nullptr);  // no key was asked for either
}

TEST(UserWatch, QuietAlertIsRemovedAtOnceAndAsksNothing) {
  Watch w;
  w.p.scheme.UserWatchName = "JOHN DOE";
  HandDocument log = ThreeLogons();
  w.backend.AddKey('Y');
  EXPECT_EQ(w.Run(log.doc, true), 3);
  EXPECT_EQ(w.searches, 0);
  EXPECT_EQ(w.backend.KeysLeft(), 1u);
  EXPECT_EQ(testing_screen::RowText(w.p.con, 8, 22, 57), std::string(36, ' '));
}

TEST(UserWatch, DefaultNameNeedsItsEightTrailingBlanks) {
  Watch w;  // "Harrowgate Softcrafts        "
  HandDocument log(
      {"++ (0001)  HARROWGATE SOFTCRAFTS        Logon 1 - 1", "++ (0001)  HARROWGATE SOFTCRAFTS  Logon 2 - 2", "   "});
  w.backend.AddKey('n');
  EXPECT_EQ(w.Run(log.doc, false), 1);
}

struct EditCase {
  std::string keys;
  std::string name;  // afterwards
  bool saved;
};

TEST(UserWatchEdit, OnlyAConfirmedEntryChangesAndSavesTheName) {
  // clang-format off
  const EditCase cases[] = {
      {"\r", "JOHN DOE", false},            // Enter alone
      {" bob\r", "JOHN DOE", false},        // an entry beginning with a blank
      {"\x1b" "bob\r", "JOHN DOE", false},  // an entry beginning with Esc
      {"bob\rn", "JOHN DOE", false},        // not confirmed
      {"bobx\b\rY", "bob", true},           // Backspace removed the x
      {"Jane Roe\ry", "Jane Roe", true},
  };
  // clang-format on
  for (const EditCase& c : cases) {
    Watch w;
    w.p.scheme.UserWatchName = "JOHN DOE";
    w.backend.AddKeys(c.keys);
    w.Edit();
    EXPECT_EQ(w.p.scheme.UserWatchName, c.name) << c.keys;
    EXPECT_EQ(w.tree.Exists("exec/lomvik.ini"), c.saved) << c.keys;
    if (c.saved) {
      EXPECT_NE(w.tree.Read("exec/lomvik.ini").find(c.name), std::string::npos) << c.keys;
    }
    EXPECT_EQ(w.backend.KeysLeft(), 0u) << c.keys;
    EXPECT_EQ(testing_screen::RowText(w.p.con, 8, 22, 57), std::string(36, ' ')) << c.keys;
  }
}

// Alt-W (code 17, also Ctrl-Q) in the viewer is the dialog, never the count.
TEST(UserWatchEdit, AltWOpensTheDialog) {
  Watch w;
  w.p.scheme.UserWatchName = "JOHN DOE";
  w.backend.AddKeys("Jane Roe\rY");
  app::RunCommand(w.p, 17);
  EXPECT_EQ(w.p.scheme.UserWatchName, "Jane Roe");
  EXPECT_NE(w.tree.Read("exec/lomvik.ini").find("UserWatchName=Jane Roe"), std::string::npos);
  EXPECT_NE(w.Shown("Enter Name of User To Watch", 9), nullptr);
  EXPECT_EQ(w.backend.KeysLeft(), 0u);
}

TEST(UserWatchEdit, DialogAndConfirmation) {
  Watch w;
  w.p.scheme.UserWatchName = "HARROWGATE SOFTCRAFTS        X";  // 30 characters, shown whole
  w.backend.AddKeys("Jane Roe\rn");
  w.Edit();

  const console::CellBuffer* dialog = w.Shown("Enter Name of User To Watch", 9);
  ASSERT_NE(dialog, nullptr);
  const char* rows[] = {
      "┌──────────────────────────────────┐", "│   Enter Name of User To Watch    │",
      "├──────────────────────────────────┤", "│ Current watch is for:            │",
      "│ HARROWGATE SOFTCRAFTS        X   │", "├──────────────────────────────────┤",
      "│ Jane Roe                         │", "└──┤ Press Enter alone to abort ├──┘",
  };
  for (int r = 0; r < 8; ++r) EXPECT_EQ(Row(*dialog, 8 + r, 22, 57), rows[r]) << 8 + r;
  EXPECT_EQ(dialog->At(22, 8).attr, console::MakeAttr(console::kWhite, console::kBlue));
  EXPECT_EQ(dialog->At(24, 12).attr, console::MakeAttr(console::kLightRed, console::kBlue));
  EXPECT_EQ(dialog->At(24, 14).attr,
            // the entry echoed in light cyan
            console::MakeAttr(console::kLightCyan, console::kBlue));

  const console::CellBuffer* confirm = w.Shown("Relpace:", 9);
  ASSERT_NE(confirm, nullptr);
  const char* again[] = {
      "┌──────────────────────────────────┐", "│ Relpace:                         │",
      "│ HARROWGATE SOFTCRAFTS        X   │", "│ With:                            │",
      "│ Jane Roe                         │", "├──────────────────────────────────┤",
      "│ Press Y for YES, any key for NO  │", "└──────────────────────────────────┘",
  };
  for (int r = 0; r < 8; ++r) EXPECT_EQ(Row(*confirm, 8 + r, 22, 57), again[r]) << 8 + r;
  // the entry in light red
  EXPECT_EQ(confirm->At(24, 12).attr, console::MakeAttr(console::kLightRed, console::kBlue));
  EXPECT_EQ(confirm->At(57, 12).attr, console::MakeAttr(console::kWhite, console::kBlue));
}

TEST(UserWatchEdit, EntryHoldsAtMost28Characters) {
  Watch w;
  w.backend.AddKeys(std::string(35, 'a') + "\rY");
  w.Edit();
  EXPECT_EQ(w.p.scheme.UserWatchName, std::string(28, 'a'));
}

// A name from lomvik.ini that holds control bytes: the dialogs show their
// glyphs (nothing rings, nothing moves the border), and a typed control
// character is not kept in the name.
TEST(UserWatchEdit, ControlBytesInTheNameAreShownAsGlyphsAndNotStoredWhenTyped) {
  Watch w;
  w.p.scheme.UserWatchName = "AB\a\a\b\b\x1b[2J\rZ";
  w.backend.AddKeys(
      "Jo\x02"
      "e\x07\rY");
  w.Edit();
  const console::CellBuffer* dialog = w.Shown("Enter Name of User To Watch", 9);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Row(*dialog, 12, 22, 57), "│ AB••◘◘←[2J♪Z" + std::string(21, ' ') + "│");
  const console::CellBuffer* confirm = w.Shown("Relpace:", 9);
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(Row(*confirm, 10, 22, 57), "│ AB••◘◘←[2J♪Z" + std::string(21, ' ') + "│");
  EXPECT_EQ(w.backend.Bells(), 0);
  EXPECT_EQ(w.p.scheme.UserWatchName, "Joe");
}

}  // namespace
