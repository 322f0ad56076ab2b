// The shared panels: the wait with the idle time-out and its countdown, the
// message box and the help panel, read cell by cell while they are up and
// after they have gone.
#include <gtest/gtest.h>

#include "app/key_loop.h"
#include "tests/viewer_fixture.h"
#include "viewer/help_panel.h"

namespace {

using console::HeadlessBackend;
using testing_viewer::RecordingBackend;
using testing_viewer::Viewer;

// Takes a string rather than a char because a box character such as ─ is several bytes in UTF-8,
// which std::string(n, c) cannot repeat. An n of zero or less gives an empty string.
std::string Repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}
// Builds the attribute list of n cells of one colour in the form Attrs returns: two hex digits a
// cell, one blank between cells and none at the end. Same("70", 4) is "70 70 70 70".
std::string Same(const char* attr, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += std::string(attr) + (i + 1 < n ? " " : "");
  return out;
}

// A document of full-width lines, so that what lies under a panel shows.
void LoadWide(Viewer& v, int count = 100) {
  // The tests compare the cells around a panel with these dots, so a cell that a panel wrongly
  // writes, or fails to put back, differs from a dot and is noticed.
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) lines.push_back(Viewer::Numbered(i) + std::string(68, '.'));
  v.Load(lines);
}

// Joins text and attributes for each row, so two equal results mean that characters and colours
// both match. Screen row r is element r - 1.
std::vector<std::string> WholeScreen(console::Console& con) {
  std::vector<std::string> rows;
  for (int r = 1; r <= con.Rows(); ++r)
    rows.push_back(testing_screen::RowText(con, r) + testing_screen::RowAttrs(con, r));
  return rows;
}

// The countdown panel is 31 x 7 cells around the middle: columns 25-55, rows 9-15.
constexpr int kPanelTop = 9, kCountRow = 12;

// The 27 cells between the side borders, which stand in columns 25 and 53.
std::string CountRow(const RecordingBackend::Frame& f) { return f.Text(kCountRow, 26, 52); }

// Each step is a digit of one byte and a dot of three: 4 bytes but only 2 screen cells. Code that
// cuts this string counts bytes, while code that pads it with blanks counts cells.
const std::string kSteps = "1∙2∙3∙4∙5∙6∙7∙8∙9∙";

// The timetable, counted from the start with a time-out of 180: the bell and the empty panel come
// at 169, 11 seconds before the end; steps 1 to 9 at 170 to 178; "10 See Ya" at 179; and the wait
// returns at 180 with the screen put back.
TEST(WaitKey, CountdownWithTimeOut180) {
  Viewer v;
  LoadWide(v);
  v.P().scheme.TimeOut = 180;
  const auto before = WholeScreen(v.Con());
  v.backend.record = true;
  const uint32_t start = v.backend.Clock();
  // 68 is the scan code of F10, the quit key. A wait that runs out returns it and also stores it
  // in KeyCode, even in a mode that would leave a real key unread.
  EXPECT_EQ(v.P().panels.WaitKey(console::WaitMode::kPeek), 68);
  EXPECT_EQ(v.View().KeyCode, 68);
  EXPECT_EQ(v.backend.Clock(), start + 180);
  // Comparing the whole list also proves that the bell rings once and not again at each step.
  EXPECT_EQ(v.backend.bellSeconds, std::vector<uint32_t>{start + 169});

  const RecordingBackend::Frame* f = v.backend.LastAt(start + 168);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Text(kPanelTop, 25, 55), std::string(31, '.'));  // nothing drawn yet

  f = v.backend.LastAt(start + 169);
  ASSERT_NE(f, nullptr);
  // The drawn frame is 29 cells wide inside a 31-cell panel, so columns 54 and 55 still show the
  // document's dots.
  EXPECT_EQ(f->Text(9, 25, 55), "┌" + Repeat("─", 27) + "┐..");
  EXPECT_EQ(f->Text(10, 25, 53), "│ Ten seconds to Synchronet │");
  EXPECT_EQ(f->Text(11, 25, 53), "├" + Repeat("─", 27) + "┤");
  EXPECT_EQ(f->Text(12, 25, 53), "│" + std::string(27, ' ') + "│");
  EXPECT_EQ(f->Text(13, 25, 53), "└─────┤ Touch Any key ├─────┘");
  EXPECT_EQ(f->Attrs(10, 25, 53), Same("1F", 29));
  EXPECT_EQ(f->Text(14, 25, 55), std::string(31, '.'));  // the panel's last rows stay unwritten

  f = v.backend.LastAt(start + 170);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(CountRow(*f), "1∙" + std::string(25, ' '));
  // The steps have their own colour, 1B, against the 1F of the title row.
  EXPECT_EQ(f->Attrs(kCountRow, 26, 27), "1B 1B");

  for (int s = 1; s <= 9; ++s) {
    f = v.backend.LastAt(start + 169 + static_cast<uint32_t>(s));
    ASSERT_NE(f, nullptr);
    // The cut is in bytes and the padding in cells. For s = 3 that is 12 bytes, which fill 6
    // cells, and 27 - 6 = 21 blanks.
    EXPECT_EQ(CountRow(*f),
              kSteps.substr(0, static_cast<size_t>(s) * 4) + std::string(static_cast<size_t>(27 - 2 * s), ' '))
        << s;
  }
  f = v.backend.LastAt(start + 179);
  ASSERT_NE(f, nullptr);
  // Nine steps fill 18 cells and "10 See Ya" the other 9, so the last text ends exactly at the
  // right border.
  EXPECT_EQ(CountRow(*f), kSteps + "10 See Ya");
  EXPECT_EQ(WholeScreen(v.Con()), before);
}

// With less than 11 seconds in all, the panel and the bell cannot wait for their usual moment and
// come at the very start. Step 1 belongs 10 seconds before the end, so a time-out of 10 shows it
// at once, while 5 and 1 show the title alone.
TEST(WaitKey, ShortTimeOuts) {
  struct Case {
    uint16_t timeOut;
    bool firstStepAtOnce;
  };
  for (const Case c : {Case{10, true}, Case{5, false}, Case{1, false}}) {
    Viewer v;
    LoadWide(v);
    v.P().scheme.TimeOut = c.timeOut;
    v.backend.record = true;
    const uint32_t start = v.backend.Clock();
    EXPECT_EQ(v.P().panels.WaitKey(console::WaitMode::kDiscard), 68);
    EXPECT_EQ(v.backend.Clock(), start + c.timeOut) << c.timeOut;
    EXPECT_EQ(v.backend.bellSeconds, std::vector<uint32_t>{start}) << c.timeOut;
    const RecordingBackend::Frame* f = v.backend.LastAt(start);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Text(10, 25, 53), "│ Ten seconds to Synchronet │");
    EXPECT_EQ(CountRow(*f), (c.firstStepAtOnce ? "1∙" : "  ") + std::string(25, ' ')) << c.timeOut;
    // Below ten seconds no number is ever written.
    for (const auto& frame : v.backend.frames) {
      // Only frames with the panel up are checked, since in the others row 12 holds document text.
      if (!c.firstStepAtOnce && frame.Text(10, 25, 53) == "│ Ten seconds to Synchronet │") {
        EXPECT_EQ(CountRow(frame), std::string(27, ' '));
      }
    }
  }
}

// TimeOut 0 (as lomvik.ini's 0, 65536 or a value with no digits read) is no
// time-out: the wait lasts until the key, past the longest time-out there is,
// with no countdown panel, no beep and no wake-up before the key.
TEST(WaitKey, TimeOutZeroWaitsForTheKeyWithNoCountdown) {
  Viewer v;
  LoadWide(v);
  v.P().scheme.TimeOut = 0;
  const auto before = WholeScreen(v.Con());
  const uint32_t start = v.backend.Clock();
  v.View().KeyCode = 32;
  v.backend.AddKey('x', start + 70'000);
  EXPECT_EQ(v.P().panels.WaitKey(console::WaitMode::kPeek), 0);
  EXPECT_EQ(v.backend.Clock(), start + 70'000);
  EXPECT_EQ(v.View().KeyCode, 32);
  EXPECT_EQ(v.backend.KeysLeft(), 1u);
  EXPECT_EQ(v.backend.Bells(), 0);
  EXPECT_EQ(WholeScreen(v.Con()), before);
  ASSERT_FALSE(v.backend.WaitMoments().empty());
  for (const std::optional<uint32_t>& moment : v.backend.WaitMoments()) EXPECT_FALSE(moment.has_value());
  // With no key to come the wait would never end.
  v.Con().ReadWholeKey();
  EXPECT_THROW(v.P().panels.WaitKey(console::WaitMode::kPeek), console::ScriptExhausted);
}

TEST(WaitKey, AKeyDuringTheCountdownPutsTheCellsBack) {
  Viewer v;
  LoadWide(v);
  v.Con().Window(10, 5, 30, 8);
  v.Con().GotoXY(3, 2);
  v.Con().SetColors(console::kLightRed, console::kGreen);
  const auto before = WholeScreen(v.Con());
  v.backend.record = true;
  const uint32_t start = v.backend.Clock();
  v.backend.AddKey('k', start + 175);
  EXPECT_EQ(v.P().panels.WaitKey(console::WaitMode::kPeek), 0);
  EXPECT_EQ(v.backend.Clock(), start + 175);
  ASSERT_NE(v.backend.LastAt(start + 174), nullptr);
  EXPECT_EQ(CountRow(*v.backend.LastAt(start + 174)), kSteps.substr(0, 20) + std::string(17, ' '));
  EXPECT_EQ(WholeScreen(v.Con()), before);
  // Mode 1 leaves the key; the window and cursor are the ones it found.
  EXPECT_EQ(v.backend.KeysLeft(), 1u);
  const console::TextInfo info = v.Con().Info();
  EXPECT_EQ((console::Rect{info.winLeft, info.winTop, info.winRight, info.winBottom}), (console::Rect{10, 5, 30, 8}));
  EXPECT_EQ(v.Con().WhereX(), 3);
  EXPECT_EQ(v.Con().WhereY(), 2);
  // the normal colours
  EXPECT_EQ(info.attribute, console::MakeAttr(console::kLightGray, console::kBlack));
}

TEST(WaitKey, ModesReadTheKeyOrLeaveIt) {
  struct Case {
    console::WaitMode mode;
    std::vector<uint8_t> key;
    uint16_t result;
    size_t left;
  };
  // clang-format off
  const Case cases[] = {
      // F10 read whole
      {console::WaitMode::kDiscard, {'a'}, 0, 0}, {console::WaitMode::kDiscard, {0, 68}, 0, 0},
      // any other mode: as 1
      {console::WaitMode::kPeek, {'a'}, 0, 1},    {console::WaitMode{2}, {'a'}, 0, 1},
      {console::WaitMode::kRead, {'y'}, 'y', 0},  {console::WaitMode::kRead, {0, 81}, 0, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    Viewer v;
    for (uint8_t k : c.key) v.backend.AddKey(k);
    EXPECT_EQ(v.P().panels.WaitKey(c.mode), c.result) << static_cast<int>(c.mode);
    EXPECT_EQ(v.backend.KeysLeft(), c.left) << static_cast<int>(c.mode);
  }
}

// --- the message box ---

TEST(ShowMessage, DrawsTheRedBoxAndPutsEverythingBack) {
  Viewer v;
  LoadWide(v);
  // Not the document window, so that the check at the end shows which window the box leaves
  // behind.
  v.Con().Window(10, 5, 30, 8);
  v.Con().GotoXY(4, 3);
  const auto before = WholeScreen(v.Con());
  v.backend.record = true;
  v.backend.AddKey(0);
  v.backend.AddKey(68);  // F10 closes the box and is used up
  v.P().panels.ShowMessage("Hello there\n\rWorld");
  ASSERT_FALSE(v.backend.frames.empty());
  // The box is gone once ShowMessage returns, so its cells are read from the first frame recorded
  // while it was up.
  const RecordingBackend::Frame& f = v.backend.frames.front();
  const std::string blank = "│" + std::string(38, ' ') + "│";
  EXPECT_EQ(f.Text(9, 20, 60), "┌" + Repeat("─", 38) + "┐.");
  EXPECT_EQ(f.Text(10, 20, 59), "│      Attention:  Lomvik Message      │");
  EXPECT_EQ(f.Text(11, 20, 59), "├" + Repeat("─", 38) + "┤");
  EXPECT_EQ(f.Text(12, 20, 59), "│  Hello there" + std::string(25, ' ') + "│");
  EXPECT_EQ(f.Text(13, 20, 59), "│  World" + std::string(31, ' ') + "│");
  EXPECT_EQ(f.Text(14, 20, 59), blank);
  EXPECT_EQ(f.Text(15, 20, 59), "└──────────┤ Touch any key ├───────────┘");
  EXPECT_EQ(f.Attrs(9, 20, 59), Same("4E", 40));
  // The text starts in column 23, after the border and two blanks. Column 22 still has the box's
  // 4E, and the 11 letters of "Hello there" have 4B.
  EXPECT_EQ(f.Attrs(12, 22, 33), "4E " + Same("4B", 11));
  EXPECT_EQ(f.Text(16, 1, 10), "line 00012");
  EXPECT_EQ(f.Text(16, 20, 60), std::string(41, '.'));
  EXPECT_EQ(v.backend.KeysLeft(), 0u);

  // Cells and cursor back; the window is the document window whatever it was.
  auto after = WholeScreen(v.Con());
  EXPECT_EQ(after, before);
  const console::TextInfo info = v.Con().Info();
  EXPECT_EQ((console::Rect{info.winLeft, info.winTop, info.winRight, info.winBottom}), (console::Rect{1, 4, 80, 25}));
  // The cursor is told relative to the window. The same 4, 3 therefore names another screen cell
  // than before, as the window is now a different one.
  EXPECT_EQ(v.Con().WhereX(), 4);
  EXPECT_EQ(v.Con().WhereY(), 3);
}

// The text area is four rows high, 12 to 15, and its last row is the bottom border. The fifth line
// scrolls "one" away and lands on the border from column 23 on.
TEST(ShowMessage, ALongTextScrollsInsideItsAreaOverTheBottomBorder) {
  Viewer v;
  v.backend.record = true;
  v.backend.AddKey(' ');
  v.P().panels.ShowMessage("one\n\rtwo\n\rthree\n\rfour\n\rfive");
  const RecordingBackend::Frame& f = v.backend.frames.front();
  EXPECT_EQ(f.Text(12, 23, 27), "two  ");
  EXPECT_EQ(f.Text(15, 20, 27), "└──five ");
  EXPECT_EQ(f.Text(9, 20, 21), "┌─");
}

// A path too long for the box keeps its start and end in the two rows under
// the title; nothing reaches the bottom border or its label.
TEST(ShowMessage, ALongPathIsCutInsideTheBox) {
  Viewer v;
  v.backend.record = true;
  v.backend.AddKey(' ');
  const std::string path = "/" + std::string(50, 'a') + "/" + std::string(40, 'b') + "/data/logs/000000.log";
  v.P().panels.ShowMessage("Can not open:\n\r" + path);
  const RecordingBackend::Frame& f = v.backend.frames.front();
  EXPECT_EQ(f.Text(12, 23, 57), "Can not open:" + std::string(22, ' '));
  EXPECT_EQ(f.Text(13, 23, 57), path.substr(0, 33) + "..");
  EXPECT_EQ(f.Text(14, 23, 57), "." + path.substr(path.size() - 33) + " ");
  EXPECT_EQ(f.Text(15, 20, 59), "└──────────┤ Touch any key ├───────────┘");
  EXPECT_EQ(f.Text(9, 20, 59), "┌" + Repeat("─", 38) + "┐");
}

TEST(ShowMessage, ATimeOutInTheBoxEndsTheProgramAtTheKeyLoop) {
  Viewer v;
  LoadWide(v);
  v.P().panels.ShowMessage("Start-up trouble");
  EXPECT_EQ(v.View().KeyCode, 68);
  app::KeyLoop(v.P());  // ends at once, no key read
  EXPECT_EQ(v.Row(12, 20, 60), std::string(41, '.'));
}

// --- the help panel ---

TEST(ShowHelp, DrawsTheFrameAndTheCommandsCellByCell) {
  Viewer v;
  LoadWide(v);
  v.Con().GotoXY(5, 22);
  const auto before = WholeScreen(v.Con());
  v.backend.record = true;
  v.backend.AddKey('x');
  viewer::ShowHelp(v.P(), app::Commands());
  const RecordingBackend::Frame& f = v.backend.frames.front();
  const std::string side = "│" + std::string(69, ' ') + "│";
  EXPECT_EQ(f.Text(4, 5, 76), "┌" + Repeat("─", 69) + "┐.");  // column 76 keeps what was there
  EXPECT_EQ(f.Text(5, 5, 76), "│ 0-9   │ Log # of days back" + std::string(8, ' ') + " N     │ New Files via QWK" +
                                  std::string(8, ' ') + "│.");
  EXPECT_EQ(f.Text(7, 6, 75),
            " E     │ View ERROR log" + std::string(12, ' ') + " Q     │ Qwick Stats " + std::string(13, ' ') + "│");
  EXPECT_EQ(f.Text(12, 6, 75), " L     │ View LOGON List" + std::string(11, ' ') + " Z     │ Toggle Zoom [In-Out]" +
                                   std::string(5, ' ') + "│");
  EXPECT_EQ(f.Text(13, 5, 75), side);
  EXPECT_EQ(f.Text(15, 5, 75), "│" + Repeat("─", 69) + "│");
  EXPECT_EQ(f.Text(17, 5, 75),
            "│ This screen         F1         │ Up one Page         Pg Up" + std::string(10, ' ') + "│");
  EXPECT_EQ(f.Text(18, 6, 67), " Lomvik Help file    F2         │ Down one Page       Pg Down ");
  EXPECT_EQ(f.Text(21, 5, 75), "│ Scroll up           Up arrow   │" + std::string(36, ' ') + "│");
  // The last row inside the frame says there is a second page.
  EXPECT_EQ(f.Text(22, 5, 75), "│ PgDn: more keys, those Lomvik has added" + std::string(16, ' ') + "page 1 of 2  │");
  EXPECT_EQ(f.Attrs(22, 6, 72), Same("70", 67));
  EXPECT_EQ(f.Text(23, 5, 76), "│ Lomvik 1.2" + std::string(58, ' ') + "│ ");
  EXPECT_EQ(f.Text(24, 5, 76), "└" + Repeat("─", 69) + "┘.");
  EXPECT_EQ(f.Text(25, 1, 10), "line 00021");
  // Black on light grey; the version row blue to one column past the border.
  EXPECT_EQ(f.Attrs(5, 5, 8), Same("70", 4));
  EXPECT_EQ(f.Attrs(23, 5, 76), "70 " + Same("1B", 11) + " " + Same("10", 58) + " 70 10");
  EXPECT_EQ(f.Attrs(4, 76, 76), "07");

  EXPECT_EQ(WholeScreen(v.Con()), before);
  const console::TextInfo info = v.Con().Info();
  EXPECT_EQ((console::Rect{info.winLeft, info.winTop, info.winRight, info.winBottom}), (console::Rect{1, 4, 80, 25}));
  EXPECT_EQ(v.Con().WhereX(), 5);
  EXPECT_EQ(v.Con().WhereY(), 22);
  EXPECT_EQ(v.backend.KeysLeft(), 0u);
}

TEST(ShowHelp, ATimeOutInThePanelEndsTheProgramAfterItCloses) {
  Viewer v;
  LoadWide(v);
  const auto before = WholeScreen(v.Con());
  v.backend.AddKey(';');  // opens the help panel
  const uint32_t start = v.backend.Clock();
  app::KeyLoop(v.P());  // no further key: a wait for one would throw
  EXPECT_EQ(v.View().KeyCode, 68);
  EXPECT_EQ(v.backend.Clock(), start + 180);
  const auto after = WholeScreen(v.Con());
  EXPECT_EQ(std::vector<std::string>(after.begin() + 3, after.end()),
            std::vector<std::string>(before.begin() + 3, before.end()));
}

// PgDn on the first page turns to the second, the keys Lomvik has added and
// how the letters are typed, in the same frame; the next key closes it and
// the screen is as it was.
TEST(ShowHelp, PgDnTurnsToTheAddedKeysAndTheNextKeyCloses) {
  Viewer v;
  LoadWide(v);
  const auto before = WholeScreen(v.Con());
  v.backend.record = true;
  v.backend.AddExtended(console::kScanPgDn);
  v.backend.AddKey('x');
  viewer::ShowHelp(v.P(), app::Commands());
  const RecordingBackend::Frame* second = nullptr;
  for (const RecordingBackend::Frame& g : v.backend.frames)
    if (g.Text(5, 6, 27) == " Keys Lomvik has added") second = &g;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Text(4, 5, 75), "┌" + Repeat("─", 69) + "┐");
  // Each row: the text, then blanks to the frame's right side.
  const auto row = [second](int r) {
    const std::string text = second->Text(r, 6, 74);
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
  };
  EXPECT_EQ(second->Text(7, 5, 5), "│");
  EXPECT_EQ(second->Text(7, 75, 75), "│");
  EXPECT_EQ(row(7), " f  x       │ Filter: the lines holding (f), not holding (x) a text");
  EXPECT_EQ(row(8), " c          │ Context: N lines around filter and r matches (0: none)");
  EXPECT_EQ(row(9), " w          │ Write the filtered lines to a file");
  EXPECT_EQ(row(10), " p          │ Problems, then logons, then the watched user, then all");
  EXPECT_EQ(row(11), " s          │ Search the last ten days' logs for a text");
  EXPECT_EQ(row(12), " a          │ Activity by hour beside nine days' mean (Tab: next)");
  EXPECT_EQ(row(13), " u          │ Who is on each node now, as node.dab changes");
  EXPECT_EQ(row(14), " @ F6       │ Jump to a time (3:10p, 15:10), a day (12-20), or both");
  EXPECT_EQ(row(15), " r ] [      │ Pattern search (PCRE2); ] [: next, previous; / is Telix");
  EXPECT_EQ(row(16), " Left Right │ 20 columns back, or on where lines go past (K, M)");
  EXPECT_EQ(row(17), " ? F5       │ This help, as F1");
  EXPECT_EQ(row(18), " b          │ The BBS's counters beside the day; PgDn: its history");
  EXPECT_EQ(row(19), " Type the letters in lower case. In upper case E, T, L and Z do");
  EXPECT_EQ(row(20), " nothing, and G, H, I, O, P and Q move the view as Home, Up, PgUp,");
  EXPECT_EQ(row(21), " End, Down and PgDn do. Upper-case D quits, as F10 does.");
  EXPECT_EQ(row(22), " PgUp goes back to the first page; any other key closes help.");
  EXPECT_EQ(second->Text(23, 5, 16), "│ Lomvik 1.2");
  EXPECT_EQ(second->Text(24, 5, 75), "└" + Repeat("─", 69) + "┘");
  EXPECT_EQ(second->Attrs(7, 6, 9), Same("70", 4));
  EXPECT_EQ(WholeScreen(v.Con()), before);
  EXPECT_EQ(v.backend.KeysLeft(), 0u);
}

// PgDn turns from the first page to the second and PgUp back; every other
// key (PgUp on the first page, PgDn on the second) closes the panel and is
// read. The page of each frame shown is told by its row 5.
TEST(ShowHelp, PgUpOnTheSecondPageGoesBackToTheFirst) {
  constexpr uint8_t kPgDn = console::kScanPgDn, kPgUp = console::kScanPgUp;
  const struct {
    const char* name;
    std::vector<uint8_t> keys;  // scan codes of extended keys; 'x' a plain key
    std::string pages;          // the pages shown, in order
  } cases[] = {
      {"PgDn, x", {kPgDn, 'x'}, "12"},
      {"PgDn, PgUp, x", {kPgDn, kPgUp, 'x'}, "121"},
      {"PgDn, PgUp, PgDn, PgDn", {kPgDn, kPgUp, kPgDn, kPgDn}, "1212"},
      {"PgUp", {kPgUp}, "1"},
  };
  for (const auto& c : cases) {
    Viewer v;
    LoadWide(v);
    const auto before = WholeScreen(v.Con());
    v.backend.record = true;
    for (uint8_t k : c.keys) {
      if (k == 'x') {
        v.backend.AddKey('x');
      } else {
        v.backend.AddExtended(k);
      }
    }
    viewer::ShowHelp(v.P(), app::Commands());
    std::string pages;
    for (const RecordingBackend::Frame& g : v.backend.frames) {
      const char page = g.Text(5, 6, 27) == " Keys Lomvik has added" ? '2' : g.Text(5, 6, 13) == " 0-9   │" ? '1' : '-';
      if (page != '-' && (pages.empty() || pages.back() != page)) pages += page;
    }
    EXPECT_EQ(pages, c.pages) << c.name;
    EXPECT_EQ(WholeScreen(v.Con()), before) << c.name;
    EXPECT_EQ(v.backend.KeysLeft(), 0u) << c.name;
  }
}

// The second page lists what the table it is handed describes: the rows
// with a help line, in their order, and nothing else.
TEST(ShowHelp, TheSecondPageIsDrawnFromTheTableItIsHanded) {
  Viewer v;
  LoadWide(v);
  v.backend.record = true;
  v.backend.AddExtended(console::kScanPgDn);
  v.backend.AddKey('x');
  const auto none = [](program::Program&) {};
  const viewer::Command table[] = {{'k', none, "k  K", "Keep the line"}, {'K', none}, {'j', none, "j", "Join"}};
  viewer::ShowHelp(v.P(), table);
  const RecordingBackend::Frame& second = v.backend.frames.back();
  EXPECT_EQ(second.Text(5, 6, 27), " Keys Lomvik has added");
  EXPECT_EQ(second.Text(7, 6, 33), " k  K       │ Keep the line ");
  EXPECT_EQ(second.Text(8, 6, 24), " j          │ Join ");
  EXPECT_EQ(second.Text(9, 6, 68), " Type the letters in lower case. In upper case E, T, L and Z do");
}

// ? and F5 (whose scan code is the code of ?) open the help from the key
// loop as F1 does; the key that closes it is not taken as a command.
TEST(ShowHelp, QuestionMarkAndF5OpenIt) {
  for (const bool f5 : {false, true}) {
    SCOPED_TRACE(f5 ? "F5" : "?");
    Viewer v;
    LoadWide(v);
    v.backend.record = true;
    if (f5) {
      v.backend.AddExtended(63);  // F5's scan code on the PC keyboard
    } else {
      v.backend.AddKey('?');
    }
    v.backend.AddKey('x');
    v.backend.AddExtended(console::kScanF10);
    app::KeyLoop(v.P());
    int shown = 0;
    for (const RecordingBackend::Frame& g : v.backend.frames) shown += g.Text(5, 6, 13) == " 0-9   │" ? 1 : 0;
    EXPECT_GT(shown, 0);
    EXPECT_NE(v.backend.frames.back().Text(5, 6, 13), " 0-9   │");
    EXPECT_EQ(v.backend.KeysLeft(), 0u);
  }
}

// From the key loop, the second page holds the command table's lines.
TEST(ShowHelp, TheKeyLoopHandsItTheCommandTable) {
  Viewer v;
  LoadWide(v);
  v.backend.record = true;
  v.backend.AddExtended(console::kScanF1);
  v.backend.AddExtended(console::kScanPgDn);
  v.backend.AddKey('x');
  v.backend.AddExtended(console::kScanF10);
  app::KeyLoop(v.P());
  int rows = 0;
  for (const RecordingBackend::Frame& g : v.backend.frames) {
    if (g.Text(5, 6, 27) != " Keys Lomvik has added") continue;
    EXPECT_EQ(g.Text(7, 6, 36), " f  x       │ Filter: the lines");
    EXPECT_EQ(g.Text(17, 6, 35), " ? F5       │ This help, as F1");
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

TEST(ShowHelp, CoversTheFirst25RowsInTheTallMode) {
  Viewer v(50);
  LoadWide(v);
  const auto before = WholeScreen(v.Con());
  v.backend.record = true;
  v.backend.AddKey('x');
  viewer::ShowHelp(v.P(), app::Commands());
  const RecordingBackend::Frame& f = v.backend.frames.front();
  EXPECT_EQ(f.Text(24, 5, 6), "└─");
  EXPECT_EQ(f.Text(26, 1, 10), "line 00022");
  EXPECT_EQ(WholeScreen(v.Con()), before);
}

}  // namespace
