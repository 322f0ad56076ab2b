// The colour editor on the headless screen: the fields offered for each kind
// of top line, the palette and its pointer, the arrow keys and their
// wrap-arounds, Tab, Space, and the three ways out (Enter saves, Esc reads
// the file back, D or the time-out keep the changes in memory).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "colouring/color_editor.h"
#include "colouring/sub_fields.h"
#include "config/ini_file.h"
#include "program/program.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"
#include "viewer/document_window.h"
#include "viewer/ini_panel.h"

namespace {

using config::ColorPair;
using config::ColorScheme;
using console::HeadlessBackend;
using testing_program::BbsTree;
using testing_program::TestProgram;
using testing_screen::RowAttrs;
using testing_screen::RowText;

// --- FindSubFields ---

// A field expected: its name and its pair (none for the normal pair).
struct Expected {
  // The names view string literals, so they outlive the table.
  std::string_view name;
  // A pointer to member lets the table be built before any scheme exists; the test applies it to
  // the scheme made for each case. Null stands for ForeGround and BackGround, which are two
  // separate members of the scheme and not a ColorPair.
  ColorPair ColorScheme::*pair;
};

// The order of the fields counts: they are compared index by index, and it is also the order in
// which Tab walks them in the editor.
struct FieldsCase {
  std::string line;
  std::vector<Expected> fields;
};

// A logon-list line with the given text from position 32 on.
std::string Lol(std::string_view rest) { return "| JOHN DOE" + std::string(22, ' ') + std::string(rest); }

TEST(FindSubFields, FieldsOfferedForEachKindOfLine) {
  const Expected lolName{"LolNameFore & LolNameBack", &ColorScheme::LolName};
  const Expected lolTime{"LolTimeFore & LolTimeBack", &ColorScheme::LolTime};
  const Expected lolInfo{"LolInfoFore & LolInfoBack", &ColorScheme::LolInfo};
  const Expected normal{"ForeGround & BackGround", nullptr};
  const Expected nodeErr{"NodeErrFore & NodeErrBack", &ColorScheme::NodeErr};
  const Expected nodeNormal{"NodeNormalFore & NodeNormalBack", &ColorScheme::NodeNormal};
  // Lol() puts its text at offset 32 (ten characters, then 22 blanks), so its rates lie in the
  // searched part of the line. "1200 9600" expects the 9600 field because the later rate wins,
  // while the line with 9600 at offset 2 gets no rate field at all.
  const std::vector<FieldsCase> cases = {
      {"@  07:15p  Tue Mar 04 1997",
       {{"ModemConOddFore & ModemConOddBack", &ColorScheme::ModemConOdd},
        {"ModemConEvenFore & ModemConEvenBack", &ColorScheme::ModemConEven}}},
      {"++ (0012)  JOHN DOE                   Logon 1234 - 1",
       {{"LogonUnumFore & LogonUnumBack", &ColorScheme::LogonUnum},
        {"LogonEvenFore & LogonEvenBack", &ColorScheme::LogonEven},
        {"LogonOddFore & LogonOddBack", &ColorScheme::LogonOdd}}},
      {"N  New user: JANE ROE", {{"NewUserBegFore & NewUserBegBack", &ColorScheme::NewUserBeg}}},
      {"S- Removed Node Lock", {{"SysopDisFucFore & SysopDisFucBack", &ColorScheme::SysopDisFuc}}},
      {"C  Paged SYSOP on node 1", {{"ChatFore & ChatBack", &ColorScheme::Chat}}},
      {"D- Downloaded DOOM19S.ZIP from GAMES Shareware",
       {{"DownRecOddFore & DownRecOddBack", &ColorScheme::DownRecOdd},
        {"DownRecEvenFore & DownRecEvenBack", &ColorScheme::DownRecEven},
        {"DownRecFromFore & DownRecFromBack", &ColorScheme::DownRecFrom}}},
      {"$+ Credit Adjustment: 1,000",
       {{"CreditOddFore & CreditOddBack", &ColorScheme::CreditOdd},
        {"CreditEvenFore & CreditEvenBack", &ColorScheme::CreditEven}}},
      {"!= New Day", {{"NodeNoteFore & NodeNoteBack", &ColorScheme::NodeNote}}},
      {"!! NODE.DAB COLLISION", {nodeErr}},
      {"!x other", {nodeNormal}},
      {"L: differs from the drawer", {nodeNormal}},
      {"L* x", {nodeErr}},
      {"\xBA JOHN", {{"LolBordFore & LolBordBack", &ColorScheme::LolBord}}},
      {"\xC4\xC4\xC4\xC4", {{"LolLineFore & LolLineBack", &ColorScheme::LolLine}}},
      // Continuation lines.
      {"   Hung up", {{"SbbsMessFore & SbbsMessBack", &ColorScheme::SbbsMess}}},
      {"   Interrupted", {{"SbbsMessFore & SbbsMessBack", &ColorScheme::SbbsMess}}},
      {"   Inactive", {{"SbbsMessInacFore & SbbsMessInacBack", &ColorScheme::SbbsMessInac}}},
      {"   Auto-Deleted JANE ROE #57", {{"SbbsMessAutoFore & SbbsMessAutoBack", &ColorScheme::SbbsMessAuto}}},
      {"   E,ER,F,FD",
       {{"UserKeyPressFore & UserKeyPressBack", &ColorScheme::UserKeyPress},
        {"UserKeyPressCommaFore & UserKeyPressCommaBack", &ColorScheme::UserKeyPressComa}}},
      {"      file: LOGON.C", {nodeErr}},
      {"   Ran out of time", {{"SbbsTextDefaultFore & SbbsTextDefaultBack", &ColorScheme::SbbsTextDefault}}},
      // Logon-list lines: the last rate past position 30 is field 2.
      {Lol("14400 19:15 19:45"), {lolName, {"Lol1400Fore & Lol1400Back", &ColorScheme::Lol1400}, lolTime, lolInfo}},
      {Lol("28800 19:15"), {lolName, {"Lol2880Fore & Lol2880Back", &ColorScheme::Lol2880}, lolTime, lolInfo}},
      {Lol("24.0/ARQ"), {lolName, {"Lol28800Fore & Lol2880Back", &ColorScheme::Lol2880}, lolTime, lolInfo}},
      {Lol("2400"), {lolName, {"Lol2400Fore & Lol2400Back", &ColorScheme::Lol2400}, lolTime, lolInfo}},
      {Lol("24000"), {lolName, {"Lol2880Fore & Lol2880Back", &ColorScheme::Lol2880}, lolTime, lolInfo}},
      {Lol("1200 9600"), {lolName, {"Lol9600Fore & Lol9600Back", &ColorScheme::Lol9600}, lolTime, lolInfo}},
      {Lol("Local 19:15"), {lolName, lolTime, lolInfo}},
      {"| 9600 before the rate column", {lolName, lolTime, lolInfo}},
      // Lines no row sets fields for.
      {"C! x", {normal}},
      {"X! x", {normal}},
      {"+x", {normal}},
      {"@x", {normal}},
      {"|x", {normal}},
      {"\xBAx", {normal}},
      {"Zebra", {normal}},
      {"", {normal}},
  };
  for (const FieldsCase& c : cases) {
    SCOPED_TRACE("line \"" + c.line + "\"");
    // Made anew for each case and kept alive until its checks are done, because the result points
    // into this very object.
    ColorScheme scheme;
    const colouring::SubFields got = colouring::FindSubFields(c.line, scheme, store::LogDialect::kDos);
    // An ASSERT, since the loop below indexes the result by the expected count. A wrong count ends
    // the whole test, so the cases after it are not run.
    ASSERT_EQ(got.count, c.fields.size());
    for (size_t i = 0; i < c.fields.size(); ++i) {
      const Expected& e = c.fields[i];
      EXPECT_EQ(got.fields[i].name, e.name);
      // Addresses are compared, not colours: two pairs may hold equal values, and then only the
      // address tells which one the editor would change.
      EXPECT_EQ(got.fields[i].fore, e.pair ? &(scheme.*e.pair).Fore : &scheme.ForeGround);
      EXPECT_EQ(got.fields[i].back, e.pair ? &(scheme.*e.pair).Back : &scheme.BackGround);
    }
  }
}

// --- EditColors ---

// Stops the editor (by throwing) when it waits for a key and none is left,
// so that a test can read the screen while the editor is up.
struct Stop {};
// Wraps the real dialogs and passes every call on, except a wait for a key when the queue is
// empty. Without it such a wait would run into the idle time-out, and the editor would leave and
// redraw the document before a test could look at the screen.
class StopWhenKeysRunOut : public console::Dialogs {
 public:
  // Keeps references only, so the dialogs and the back end must outlive this object.
  StopWhenKeysRunOut(console::Dialogs& real, const HeadlessBackend& keys) : real_(real), keys_(keys) {}
  void ShowMessage(std::string_view text) override { real_.ShowMessage(text); }
  uint16_t WaitKey(console::WaitMode mode) override {
    // Checked before the call is passed on, so the last queued key is still delivered and the
    // throw comes at the wait after it.
    if (keys_.KeysLeft() == 0) throw Stop{};
    return real_.WaitKey(mode);
  }

 private:
  console::Dialogs& real_;
  const HeadlessBackend& keys_;
};

// A daily log of `count` lines with the given top lines, shown from line
// `top` in a BBS tree of its own.
struct EditorFixture {
  TestProgram t{25};
  BbsTree tree;
  std::vector<std::string> lines;
  // Refers into t, so t has to be declared, and thereby constructed, before it.
  program::Program& p = t.P();

  // Lines, kind and key code are in place before ShowFrom draws the document, so a test starts
  // from the screen on which the editor would be called.
  explicit EditorFixture(std::vector<std::string> first, int count = 40, uint16_t top = 0) {
    t.UseTree(tree);
    lines = std::move(first);
    char buf[16];
    while (static_cast<int>(lines.size()) < count) {
      std::snprintf(buf, sizeof buf, "line %05zu", lines.size());
      lines.emplace_back(buf);
    }
    store::PutLines(p.doc, lines);
    p.kind.Set(store::Kind::kDailyLog);
    // The time-out test relies on this value: a time-out replaces it with kQuitCode, while the
    // letter D leaves it at 46.
    p.view.KeyCode = 46;  // Alt-C
    ShowFrom(top);
  }
  // Also called between two runs of the editor in one test, to put the window and the document up
  // again.
  void ShowFrom(uint16_t top) {
    p.con.Window(1, 4, 80, 25);
    p.con.SetColors(p.scheme.ForeGround, p.scheme.BackGround);
    // Screen rows 4 to 25 make 22 rows; this must agree with the window set above.
    p.view.DocRows = 22;
    p.con.ClearWindow();
    colouring::DrawWindowFrom(viewer::LineCtx(p), p.doc, top);
  }
  // Appends to the queue, so several calls add up. An extended key takes two entries, kExt and
  // then its code.
  void Keys(const std::vector<uint8_t>& keys) {
    for (uint8_t k : keys) t.backend.AddKey(k);
  }
  // Runs the editor to an exit of its own. The keys should end with Enter, Esc or D; otherwise the
  // idle time-out ends it.
  void Edit() {
    viewer::IniSchemeKeeper keeper(p.con, p.panels, p.paths.BaseDir);
    colouring::EditColors(viewer::LineCtx(p), p.panels, p.scheme, p.doc, keeper);
  }
  // Runs the editor until its keys run out, leaving it on the screen.
  void EditUntilKeysRunOut() {
    // Both the keeper and the editor get the wrapper instead of the real panels, so a wait for a
    // key from either of them stops the run.
    StopWhenKeysRunOut dialogs(p.panels, t.backend);
    viewer::IniSchemeKeeper keeper(p.con, dialogs, p.paths.BaseDir);
    // Fails too if the editor returns by itself, so a test cannot go on to check a screen the
    // editor has already left.
    EXPECT_THROW(colouring::EditColors(viewer::LineCtx(p), dialogs, p.scheme, p.doc, keeper), Stop);
  }
  // Collects the characters of rows 4 to 25 without their attributes, so two screens that differ
  // only in colour compare equal.
  std::string Screen() const {
    std::string s;
    for (int row = 4; row <= 25; ++row) s += RowText(p.con, row) + "\n";
    return s;
  }
};

constexpr uint8_t kExt = 0;
constexpr uint8_t kUp = HeadlessBackend::kUp, kDown = HeadlessBackend::kDown;
constexpr uint8_t kLeft = HeadlessBackend::kLeft, kRight = HeadlessBackend::kRight;

// The keys leave out the final D, which the loop adds to every case.
struct ArrowCase {
  const char* name;
  ColorPair from;
  std::vector<uint8_t> keys;
  ColorPair to;
};

TEST(EditColors, ArrowKeysWalkThePaletteAndRemoveTheBlink) {
  // Left and Right walk all 128 pairs as one row, background * 16 + foreground: 15 on 3 is 63, so
  // Right gives 64, which is 0 on 4, and from 127 it wraps to 0. Up and Down change the background
  // by 4 and stop at the edge instead of wrapping. Space toggles 128 in the foreground, and an
  // arrow drops it even where the pair cannot move. Code 68 is also the letter D, so after kExt it
  // must not end the editor.
  const std::vector<ArrowCase> cases = {
      {"Right from 15 on 3", {15, 3}, {kExt, kRight}, {0, 4}},
      {"Right from 15 on 7", {15, 7}, {kExt, kRight}, {0, 0}},
      {"Right removes a blink", {130, 3}, {kExt, kRight}, {3, 3}},
      {"Left from 0 on 0", {0, 0}, {kExt, kLeft}, {15, 7}},
      {"Left from 1 on 7", {1, 7}, {kExt, kLeft}, {0, 7}},
      {"Left removes a blink", {133, 7}, {kExt, kLeft}, {4, 7}},
      {"Up on 2", {5, 2}, {kExt, kUp}, {5, 2}},
      {"Up on 2 removes a blink", {133, 2}, {kExt, kUp}, {5, 2}},
      {"Up from 6", {5, 6}, {kExt, kUp}, {5, 2}},
      {"Down on 2", {5, 2}, {kExt, kDown}, {5, 6}},
      {"Down removes a blink", {133, 6}, {kExt, kDown}, {5, 6}},
      {"Space blinks", {5, 2}, {' '}, {133, 2}},
      {"Space twice", {5, 2}, {' ', ' '}, {5, 2}},
      {"Space, then an arrow", {5, 2}, {' ', kExt, kRight}, {6, 2}},
      {"H K M P act as arrows", {5, 2}, {'M', 'M', 'K', 'P', 'H'}, {6, 2}},
      {"F10 does not end the editor", {5, 2}, {kExt, 68, kExt, kRight}, {6, 2}},
      {"other keys do nothing", {5, 2}, {'x', '1', kExt, 59}, {5, 2}},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A line of this kind offers one field, Chat, so every key acts on that pair. The fixture is
    // new for each case because the scheme, the queue and the tree all keep state.
    EditorFixture f({"C  Paged SYSOP on node 1"});
    f.p.scheme.Chat = c.from;
    f.Keys(c.keys);
    f.Keys({'D'});
    f.Edit();
    // Shows that the editor did not end early: had the extended 68 been taken for a D, the arrow
    // and the real D after it would still be queued.
    EXPECT_EQ(f.t.backend.KeysLeft(), 0u);
    EXPECT_EQ(f.p.scheme.Chat, c.to);
    EXPECT_FALSE(f.tree.Exists("exec/lomvik.ini"));  // D neither writes nor reads
  }
}

TEST(EditColors, OpeningScreenCellByCell) {
  EditorFixture f({"C  Paged SYSOP on node 1"});
  f.p.scheme.Chat = {5, 2};
  // With no key queued, the first wait throws, so the screen is the one drawn on opening.
  f.EditUntilKeysRunOut();
  const console::Console& con = f.p.con;
  EXPECT_EQ(RowText(con, 4), "C  Paged SYSOP on node 1" + std::string(56, ' '));
  for (int b = 0; b < 8; ++b) {
    for (int f0 = 0; f0 < 16; ++f0) {
      // Four backgrounds of 16 columns each share a row, from column 7. Foreground 5 on background
      // 2 is at column 44 in row 8, and on background 6 at the same column in row 9.
      const int x = 7 + 16 * (b % 4) + f0, y = 8 + b / 4;
      EXPECT_EQ(testing_screen::Char(con, x, y), 251) << x << "," << y;
      EXPECT_EQ(testing_screen::Attr(con, x, y), console::MakeAttr(static_cast<uint8_t>(f0), static_cast<uint8_t>(b)));
    }
  }
  std::string halfBlocks;
  // Appended piece by piece because the half block takes several bytes in UTF-8, so the string's
  // fill constructor cannot repeat it.
  for (int i = 0; i < 79; ++i) halfBlocks += "▄";
  EXPECT_EQ(RowText(con, 5), halfBlocks + " ");
  // Attributes read as hex, the background in the high digit and the foreground in the low one: 01
  // is blue on black, 1E yellow on blue.
  EXPECT_EQ(RowAttrs(con, 5, 1, 2), "01 01");
  EXPECT_EQ(RowText(con, 6, 1, 48), std::string(4, ' ') + " Sub Fields: ChatFore & ChatBack" + std::string(12, ' '));
  EXPECT_EQ(RowAttrs(con, 6, 5, 6), "71 71");
  // The label starts in column 5 and " Sub Fields: " has 13 characters, so column 18 holds the
  // first letter of the field's name, which is highlighted.
  EXPECT_EQ(RowAttrs(con, 6, 18, 18), "7E");
  EXPECT_EQ(RowAttrs(con, 6, 4, 4), "00");  // cleared to black
  EXPECT_EQ(RowAttrs(con, 7, 1, 1), "77");
  EXPECT_EQ(RowText(con, 8, 1, 6), "      ");
  EXPECT_EQ(RowText(con, 11, 1, 80),
            "Move: Arrow Keys  | Field: Tab  | SAVE: Enter  | Blink: Space  |  Quit: Esc     ");
  EXPECT_EQ(RowAttrs(con, 11, 1, 1), "1E");
  EXPECT_EQ(RowAttrs(con, 12, 1, 1), "71");
  EXPECT_EQ(RowText(con, 13, 18, 60), " -= Total Fields 1    Current Field is 1 =-");
  EXPECT_EQ(RowAttrs(con, 13, 18, 19), "71 71");
  // The text starts in column 18 and the total is its 18th character, so column 35 is highlighted
  // and column 36 is back in the plain colour.
  EXPECT_EQ(RowAttrs(con, 13, 35, 36), "7E 71");
  EXPECT_EQ(RowText(con, 13, 1, 3), "▄▄▄");
  EXPECT_EQ(RowText(con, 14, 1, 10), "line 00010");  // below the editor the document stays
  // The pointer: foreground 5 on background 2, above the upper row.
  EXPECT_EQ(testing_screen::Char(con, 7 + 32 + 5, 7), 25);
  // The pointer wears the very pair it points at.
  EXPECT_EQ(testing_screen::Attr(con, 7 + 32 + 5, 7), console::MakeAttr(console::kMagenta, console::kGreen));
}

TEST(EditColors, PointerFollowsTheColourOnBothPaletteRows) {
  struct Case {
    ColorPair from;
    std::vector<uint8_t> keys;
    int x, y;
    uint8_t glyph;
  };
  // Backgrounds 0 to 3 have the pointer in row 7 above the palette, 4 to 7 in row 10 below it. The
  // column is 7 + 16 * (background % 4) + foreground: 15 on 3 is at column 70, and one step right,
  // 0 on 4, is at column 7 of the other row.
  const Case cases[] = {
      {{5, 2}, {}, 44, 7, 25},
      {{5, 6}, {}, 44, 10, 24},
      {{143, 1}, {}, 7 + 16 + 15, 7, 25},  // the blink does not move it
      {{15, 3}, {kExt, kRight}, 7, 10, 24},
      {{0, 4}, {kExt, kLeft}, 70, 7, 25},
  };
  for (const Case& c : cases) {
    // Column and row in one number, so column 44 in row 7 is traced as 4407.
    SCOPED_TRACE(c.x * 100 + c.y);
    EditorFixture f({"C  Paged SYSOP"});
    f.p.scheme.Chat = c.from;
    f.Keys(c.keys);
    f.EditUntilKeysRunOut();
    EXPECT_EQ(testing_screen::Char(f.p.con, c.x, c.y), c.glyph);
    // The scheme is read after the run and already holds the moved colour, because the editor
    // changes it while it is still up.
    EXPECT_EQ(testing_screen::Attr(f.p.con, c.x, c.y), console::MakeAttr(f.p.scheme.Chat.Fore, f.p.scheme.Chat.Back));
    // Exactly one pointer on the two pointer rows; the old one is blanked.
    int pointers = 0;
    for (int y : {7, 10})
      for (int x = 1; x <= 80; ++x)
        pointers += testing_screen::Char(f.p.con, x, y) == 24 || testing_screen::Char(f.p.con, x, y) == 25;
    EXPECT_EQ(pointers, 1);
    if (!c.keys.empty()) {
      // The place follows from the starting colour; & 15 takes off a blink, as the editor does
      // when it places the pointer.
      const int oldX = 7 + 16 * (c.from.Back % 4) + (c.from.Fore & 15), oldY = c.from.Back < 4 ? 7 : 10;
      EXPECT_EQ(testing_screen::Char(f.p.con, oldX, oldY), ' ');
      EXPECT_EQ(testing_screen::Attr(f.p.con, oldX, oldY), console::MakeAttr(console::kBlack, console::kBlack));
    }
  }
}

TEST(EditColors, PreviewDrawsTheTopLineInTheNewColours) {
  EditorFixture f({"C  Paged SYSOP"});
  f.p.scheme.Chat = {5, 2};
  f.Keys({kExt, kRight});
  f.EditUntilKeysRunOut();
  EXPECT_EQ(RowText(f.p.con, 4, 1, 14), "C  Paged SYSOP");
  // One step right turned 5 on 2 into 6 on 2, hence 26.
  EXPECT_EQ(RowAttrs(f.p.con, 4, 1, 3), "26 26 26");

  // A document shorter than the window: its bottom row lies past the end,
  // so the preview of the top line is drawn as such a row.
  EditorFixture s({"C  Paged SYSOP"}, 5);
  s.Keys({kExt, kRight});
  s.EditUntilKeysRunOut();
  EXPECT_EQ(RowText(s.p.con, 4, 1, 1), "_");
}

TEST(EditColors, TabCyclesTheFieldsOfALogonLine) {
  EditorFixture f({"++ (0012)  JOHN DOE                   Logon 1234 - 1"});
  // Three different pairs, so the place of the pointer shows which field is current.
  f.p.scheme.LogonUnum = {1, 1};
  f.p.scheme.LogonEven = {2, 2};
  f.p.scheme.LogonOdd = {3, 3};
  f.Keys({'\t'});
  f.EditUntilKeysRunOut();
  EXPECT_EQ(RowText(f.p.con, 6, 5, 46), " Sub Fields: LogonEvenFore & LogonEvenBack");
  EXPECT_EQ(RowText(f.p.con, 13, 18, 60), " -= Total Fields 3    Current Field is 2 =-");
  EXPECT_EQ(testing_screen::Char(f.p.con, 7 + 32 + 2, 7), 25);  // at 2 on 2

  // Each Tab takes the next field's colours; after the last comes the first.
  constexpr ColorPair ColorScheme::*kLogon[] = {&ColorScheme::LogonUnum, &ColorScheme::LogonEven,
                                                &ColorScheme::LogonOdd};
  // Three tabs come back to the first field, which proves the wrap-around.
  for (int tabs = 0; tabs <= 3; ++tabs) {
    SCOPED_TRACE(tabs);
    EditorFixture g({"++ (0012)  JOHN DOE                   Logon 1234 - 1"});
    // Field i starts as i on i, and the one Right raises the foreground of the current field
    // alone. After one Tab the second field goes from 1 on 1 to 2 on 1, and the others must be
    // untouched, which also shows that Tab changes no colour.
    for (uint8_t i = 0; i < 3; ++i) g.p.scheme.*kLogon[i] = {i, i};
    for (int i = 0; i < tabs; ++i) g.Keys({'\t'});
    g.Keys({kExt, kRight, 'D'});
    g.Edit();
    for (uint8_t i = 0; i < 3; ++i) {
      const uint8_t fore = i == tabs % 3 ? static_cast<uint8_t>(i + 1) : i;
      EXPECT_EQ(g.p.scheme.*kLogon[i], (ColorPair{fore, i})) << "field " << i + 1;
    }
  }
}

TEST(EditColors, EnterSavesTheSchemeAndEscReadsTheFileBack) {
  EditorFixture f({"C  Paged SYSOP"});
  f.p.scheme.Chat = {5, 2};
  f.Keys({kExt, kRight, '\r'});
  f.Edit();
  EXPECT_EQ(f.p.scheme.Chat, (ColorPair{6, 2}));
  ASSERT_TRUE(f.tree.Exists("exec/lomvik.ini"));
  // Overwritten in memory, so that the 6 on 2 found after reading can only have come from the
  // file.
  f.p.scheme.Chat = {1, 1};
  viewer::ReadIniFileShown(f.p.con, f.p.panels, f.p.scheme, f.p.paths.BaseDir);
  EXPECT_EQ(f.p.scheme.Chat, (ColorPair{6, 2}));

  // Esc: every colour goes back to what the file holds.
  f.ShowFrom(0);
  // Moves 6 on 2 to 7 on 2, then to 7 on 6, stays on the only field at Tab, and blinks it to 135
  // on 6. Esc (27) must undo all of it.
  f.Keys({kExt, kRight, kExt, kDown, '\t', ' ', 27});
  f.Edit();
  EXPECT_EQ(f.p.scheme.Chat, (ColorPair{6, 2}));
  EXPECT_EQ(f.t.backend.KeysLeft(), 0u);
}

TEST(EditColors, TimeOutEndsTheEditorKeepingTheChanges) {
  EditorFixture f({"C  Paged SYSOP"});
  f.p.scheme.Chat = {5, 2};
  f.Keys({kExt, kRight});
  f.Edit();  // no key left: the idle time-out runs out
  EXPECT_EQ(f.p.view.KeyCode, store::kQuitCode);
  EXPECT_EQ(f.p.scheme.Chat, (ColorPair{6, 2}));
  // The changes live in memory only; leaving by time-out writes no file.
  EXPECT_FALSE(f.tree.Exists("exec/lomvik.ini"));

  EditorFixture d({"C  Paged SYSOP"});
  d.Keys({'D'});
  d.Edit();
  EXPECT_EQ(d.p.view.KeyCode, 46);  // the letter D ends the editor only
}

TEST(EditColors, LeavingRedrawsTheSameWindow) {
  for (const uint16_t top : {uint16_t{0}, uint16_t{10}}) {
    SCOPED_TRACE(top);
    EditorFixture f({"C  Paged SYSOP"}, 60, top);
    const std::string before = f.Screen();
    const int cx = f.p.con.WhereX(), cy = f.p.con.WhereY();
    f.Keys({kExt, kRight, 'D'});
    f.Edit();
    // Only characters are compared, so the colour changed by the arrow does not matter here.
    EXPECT_EQ(f.Screen(), before);
    EXPECT_EQ(f.p.view.CurLine, top + 21);
    EXPECT_EQ(f.p.con.WhereX(), cx);
    EXPECT_EQ(f.p.con.WhereY(), cy);
    const console::TextInfo info = f.p.con.Info();
    // The editor must hand back the document's window, since cursor positions are relative to it.
    EXPECT_EQ(info.winTop, 4);
    EXPECT_EQ(info.winBottom, 25);
  }
  // A short document's first screen, its empty rows drawn as "_".
  EditorFixture s({"C  Paged SYSOP"}, 5);
  const std::string before = s.Screen();
  s.Keys({'D'});
  s.Edit();
  EXPECT_EQ(s.Screen(), before);
  // CurLine counts window rows, not lines that exist: it is 21 although the document has five
  // lines.
  EXPECT_EQ(s.p.view.CurLine, 21);
}

}  // namespace
