// Giving up long work: which waiting keys give it up and which stay, how
// often the viewer's KeyGiveUp asks the back end, and each long command
// (r, ], f, x, p, c, s) given up by a key that comes while it runs, the view,
// the filter and the search left as they were, F10 left to quit and a break
// left to end the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/give_up.h"
#include "console/key_decoder.h"
#include "console/key_give_up.h"
#include "console/pc_keys.h"
#include "documents/filter_view.h"
#include "documents/line_filter.h"
#include "program/filter_state.h"
#include "program/program.h"
#include "search/ten_day_search.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/moves.h"

namespace {

using console::GiveUpKey;
using testing_viewer::Viewer;

std::vector<uint8_t> KeysLeft(console::HeadlessBackend& b) {
  std::vector<uint8_t> left;
  while (b.KeysLeft() > 0) left.push_back(b.ReadKeyByte());
  return left;
}

struct WaitingCase {
  const char* name;
  std::vector<uint8_t> keys;
  size_t typedBefore;  // the bytes typed before the work began
  bool breakRequest;
  GiveUpKey want;
  std::vector<uint8_t> left;
};

TEST(GiveUpKeys, EscOrF10TypedSinceTheWorkBeganGiveItUpAndTheKeysBeforeGo) {
  const WaitingCase cases[] = {
      {"nothing", {}, 0, false, GiveUpKey::kNone, {}},
      {"another key", {'j'}, 0, false, GiveUpKey::kNone, {'j'}},
      {"Esc", {27}, 0, false, GiveUpKey::kEsc, {}},
      {"Esc after keys", {'j', 'k', 27, 'l'}, 0, false, GiveUpKey::kEsc, {'l'}},
      {"F10 after Down", {0, 80, 0, 68, 'x'}, 0, false, GiveUpKey::kQuit, {0, 68, 'x'}},
      {"a plain D is not F10", {'D'}, 0, false, GiveUpKey::kNone, {'D'}},
      {"a scan code of 27 is not Esc", {0, 27, 'a'}, 0, false, GiveUpKey::kNone, {0, 27, 'a'}},
      {"Esc typed before the work", {27, 'a'}, 1, false, GiveUpKey::kNone, {27, 'a'}},
      {"keys before the work stay", {'a', 'b', 27, 'c'}, 1, false, GiveUpKey::kEsc, {'a', 'c'}},
      {"F10 before the work", {0, 68}, 2, false, GiveUpKey::kNone, {0, 68}},
      {"a break", {'j', 27}, 0, true, GiveUpKey::kBreak, {'j', 27}},
  };
  for (const WaitingCase& c : cases) {
    console::HeadlessBackend b;
    for (uint8_t k : c.keys) b.AddKey(k);
    b.AddKey('z', b.Clock() + 1);  // not typed yet
    if (c.breakRequest) b.RequestBreak();
    EXPECT_EQ(b.TakeGiveUpKey(c.typedBefore), c.want) << c.name;
    EXPECT_EQ(b.BreakRequested(), c.breakRequest) << c.name << ": a break stays to be taken";
    std::vector<uint8_t> want = c.left;
    want.push_back('z');
    EXPECT_EQ(KeysLeft(b), want) << c.name;
  }
}

TEST(GiveUpKeys, TheDecoderFindsThemAmongTheTerminalsKeys) {
  console::KeyDecoder d;
  d.Feed("ab\x1b[21~c", 0);  // a, b, F10, c
  EXPECT_EQ(d.DropToGiveUpKey(1), GiveUpKey::kQuit);
  std::vector<uint8_t> left;
  while (d.HasKey()) left.push_back(d.PopKey());
  EXPECT_EQ(left, (std::vector<uint8_t>{'a', 0, 68, 'c'}));

  d.Feed("\x1b", 100);  // an Esc may still begin a sequence
  EXPECT_EQ(d.DropToGiveUpKey(0), GiveUpKey::kNone);
  d.Expire(100 + console::KeyDecoder::kEscapeDelayMs);
  EXPECT_EQ(d.DropToGiveUpKey(0), GiveUpKey::kEsc);
  EXPECT_FALSE(d.HasKey());
}

TEST(KeyGiveUp, AsksTheBackEndAtOnceThenEveryTenMilliseconds) {
  console::HeadlessBackend b;
  b.AddKey(27);  // typed before the work: for what follows it
  b.SetClockStepPerRead(1);
  console::KeyGiveUp giveUp(b);
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(giveUp.Asked()) << i;
  EXPECT_EQ(b.GiveUpAsked(), 3);  // at the 1st, 11th and 21st millisecond
  b.AddKey(27);
  bool given = false;
  for (int i = 0; i < 10 && !given; ++i) given = giveUp.Asked();
  EXPECT_TRUE(given);
  EXPECT_EQ(giveUp.Key(), GiveUpKey::kEsc);
  const int asked = b.GiveUpAsked();
  EXPECT_TRUE(giveUp.Asked());  // it stays given up, without asking again
  EXPECT_EQ(b.GiveUpAsked(), asked);
  EXPECT_EQ(KeysLeft(b), (std::vector<uint8_t>{27}));
}

// A test's own source: gives up at the nth question.
class GiveUpAt final : public console::GiveUp {
 public:
  explicit GiveUpAt(int n) : left_(n) {}
  bool Asked() override { return --left_ <= 0; }

 private:
  int left_;
};

TEST(GiveUpFilters, EveryFilterStopsAtTheLineItWasGivenUpAt) {
  Viewer v;
  std::vector<std::string> lines;
  lines.reserve(400);
  for (int i = 0; i < 400; ++i)
    lines.push_back(i % 2 == 0 ? "!! error " + std::to_string(i) : "++ JOHN " + std::to_string(i));
  v.Load(lines);
  struct Case {
    program::FilterKind kind;
    const char* text;
  };
  const Case cases[] = {
      {program::FilterKind::kText, "JOHN"},        {program::FilterKind::kExcluded, "error"},
      {program::FilterKind::kProblems, ""},        {program::FilterKind::kLogons, ""},
      {program::FilterKind::kWatchedUser, "JOHN"}, {program::FilterKind::kPattern, "^.. (JOHN|error)"},
  };
  for (const Case& c : cases) {
    GiveUpAt at(101);  // before line 100
    const documents::KeptLines kept = documents::FilterLines(v.P().doc, c.kind, c.text, at);
    EXPECT_TRUE(kept.givenUp) << program::FilterName(c.kind, c.text);
    for (int32_t n : kept.lines) EXPECT_LT(n, 100) << program::FilterName(c.kind, c.text);
    console::NeverGiveUp never;
    EXPECT_FALSE(documents::FilterLines(v.P().doc, c.kind, c.text, never).givenUp);
  }
}

// 3,000 numbered lines; 2,950 alone holds JOHN.
std::vector<std::string> LongLog() {
  std::vector<std::string> lines;
  lines.reserve(3000);
  for (int i = 0; i < 3000; ++i) lines.push_back(Viewer::Numbered(i) + (i == 2950 ? " JOHN" : ""));
  return lines;
}

// What a command may change: the window, the viewport, the filter, the search.
struct ViewState {
  std::vector<std::string> rows;
  int32_t curLine, userLine, context, searchAt;
  program::FilterKind filter;
  std::string filterText, searchText;
  size_t marks;
  bool operator==(const ViewState&) const = default;
};
ViewState StateOf(Viewer& v) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 25; ++r) rows.push_back(v.Row(r));
  program::Program& p = v.P();
  return ViewState{rows,          p.view.CurLine, p.view.UserLine, p.filter.context,     p.search.at,
                   p.filter.kind, p.filter.text,  p.search.text,   p.filter.marks.size()};
}

struct CommandCase {
  const char* name;
  uint16_t key;
  const char* typed;  // at the command's prompt
};
const CommandCase kCommands[] = {
    {"r", 'r', "line 02999\r"}, {"]", ']', ""}, {"[", '[', ""},    {"f", 'f', "02999\r"},
    {"x", 'x', "line 0\r"},     {"p", 'p', ""}, {"c", 'c', "2\r"},
};

// A search for line 0 or JOHN is on, gone to line 2,950, and the window
// moved to line 1,500 (so ] goes on to 2,950 and [ back to 0); then the
// command, typed with what its prompt takes, and `way` a second after it
// began: it comes while the command reads about its thousandth line (each
// reading of the clock a millisecond on).
Viewer& Before(Viewer& v) {
  v.Load(LongLog());
  v.backend.AddKeys("line 00000$|JOHN\r");
  v.Press('r');
  documents::ShowLineAtBottom(v.P(), 1500);
  viewer::TrackUser(v.P());
  return v;
}
void RunGivenUp(Viewer& v, const CommandCase& c, GiveUpKey way) {
  v.backend.AddKeys(c.typed);
  const uint32_t later = v.backend.Clock() + 1;
  if (way == GiveUpKey::kEsc) v.backend.AddKey(console::kKeyEsc, later);
  if (way == GiveUpKey::kQuit) v.backend.AddExtended(console::kScanF10, later);
  v.backend.SetClockStepPerRead(1);
  v.Press(c.key);
  v.backend.SetClockStepPerRead(0);
}

TEST(GiveUpCommands, EscOrF10WhileACommandRunsLeavesTheViewAsItWas) {
  for (const CommandCase& c : kCommands) {
    {
      Viewer v;
      const ViewState before = StateOf(Before(v));
      RunGivenUp(v, c, GiveUpKey::kNone);
      EXPECT_NE(StateOf(v), before) << c.name << " does its work when nothing gives it up";
    }
    for (GiveUpKey way : {GiveUpKey::kEsc, GiveUpKey::kQuit}) {
      Viewer v;
      const ViewState before = StateOf(Before(v));
      RunGivenUp(v, c, way);
      EXPECT_EQ(StateOf(v), before) << c.name << (way == GiveUpKey::kEsc ? " Esc" : " F10");
      const std::vector<uint8_t> left = KeysLeft(v.backend);
      if (way == GiveUpKey::kEsc) {
        EXPECT_TRUE(left.empty()) << c.name << ": Esc only gives up";
      } else {
        EXPECT_EQ(left, (std::vector<uint8_t>{0, console::kScanF10})) << c.name << ": F10 stays to quit";
      }
    }
  }
}

TEST(GiveUpCommands, ABreakGivesUpAndStaysForTheProgramToEnd) {
  Viewer v;
  const ViewState before = StateOf(Before(v));
  v.backend.RequestBreak();  // p asks for nothing: the break meets the filter
  v.Press('p');
  EXPECT_EQ(StateOf(v), before);
  EXPECT_TRUE(v.backend.BreakRequested());
}

TEST(GiveUpCommands, F10DuringTheFilterQuitsTheKeyLoop) {
  Viewer v;
  Before(v);
  v.backend.AddKeys("02999\r");
  v.backend.AddExtended(console::kScanF10, v.backend.Clock() + 1);
  v.backend.SetClockStepPerRead(1);
  v.View().KeyCode = 'f';
  app::KeyLoop(v.P());  // returns: F10 ended it
  EXPECT_EQ(v.View().KeyCode, store::kQuitCode);
  EXPECT_FALSE(v.P().filter.On());
}

// The ten-day search over a tree of one day: given up, it shows no panel.
TEST(GiveUpCommands, TheTenDaySearchIsGivenUpBeforeItsPanel) {
  testing_program::BbsTree tree;
  tree.Write("data/logs/031596.log", "++ (0041)  RED BARON                  Logon 4117 - 1\r\n");
  for (GiveUpKey way : {GiveUpKey::kNone, GiveUpKey::kEsc}) {
    Viewer v;
    v.P().paths.LogsDir = tree.Base() + "data/logs/";
    v.LoadNumbered(100);
    v.backend.record = true;
    const ViewState before = StateOf(v);
    v.backend.AddKeys("baron\r\x1b");  // Esc typed ahead closes the panel
    if (way == GiveUpKey::kEsc) v.backend.whileWorking = [](auto& b) { b.AddKey(console::kKeyEsc); };
    v.Press('s');
    bool panel = false;
    for (const auto& f : v.backend.frames) panel = panel || f.Text(4).rfind(" Last ten days:", 0) == 0;
    EXPECT_EQ(panel, way == GiveUpKey::kNone);
    EXPECT_EQ(StateOf(v), before);
    EXPECT_EQ(v.backend.KeysLeft(), way == GiveUpKey::kNone ? 0u : 1u);
  }
  // On one thread it is asked between the lines; on three, before they begin.
  std::string day;
  for (int i = 0; i < 200; ++i) day += "++ (0041)  RED BARON                  Logon 4117 - 1\r\n";
  tree.Write("data/logs/031496.log", day);
  for (unsigned threads : {1u, 3u}) {
    GiveUpAt at(threads == 1 ? 100 : 1);
    const search::DaySearch s =
        search::SearchDays(tree.Base() + "data/logs/", console::Date{1996, 3, 15}, "baron", {}, threads, &at);
    EXPECT_TRUE(s.givenUp) << threads;
    EXPECT_TRUE(s.hits.empty()) << threads;
  }
}

}  // namespace
