// The terminfo entries as the writer gets them: without padding markers, for
// every entry of the terminfo database on the machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "console/charset.h"
#include "console/term_caps.h"
#include "console/term_writer.h"
#include "console/text_screen.h"

namespace {

TEST(TermCapsPadding, MarkersAreTakenOutTheWayTputsReadsThem) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"\x1b[%i%p1%d;%p2%dH$<5>", "\x1b[%i%p1%d;%p2%dH"},
      {"$<2>a$<5*>b$<1.5/>c$<3*/>d$<10/*>", "abcd"},
      {"\x1b(B$<4>\x1b)0", "\x1b(B\x1b)0"},
      // Not markers: kept as they are.
      {"$<>", "$<>"},
      {"$<5", "$<5"},
      {"$<x>", "$<x>"},
      {"$<5x>", "$<5x>"},
      {"$$<5>", "$"},
      {"<5>$", "<5>$"},
  };
  for (const auto& c : cases) EXPECT_EQ(console::WithoutPadding(c.in), c.out) << c.in;
}

TEST(TermCapsPadding, Vt100KeepsItsSequencesWithoutTheirDelays) {
  const auto vt100 = console::LoadTermCaps("vt100");
  ASSERT_TRUE(vt100);
  EXPECT_EQ(vt100->clear, "\x1b[H\x1b[J");
  EXPECT_EQ(vt100->el, "\x1b[K");
  EXPECT_EQ(vt100->sgr0, "\x1b[m\x0f");
  EXPECT_EQ(console::Expand(vt100->cup, 4, 9), "\x1b[5;10H");
}

// The names of the database's entries, from its directories as infocmp -D
// lists them on Debian (one folder per first letter, or its hex code).
std::set<std::string> AllTerminalTypes() {
  std::set<std::string> names;
  for (const char* dir : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"}) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
      if (e.is_regular_file() && e.path().parent_path() != std::filesystem::path(dir))
        names.insert(e.path().filename().string());
  }
  return names;
}

// A screen with colours, boxes and text, and the same screen a line further
// down, so that every kind of sequence the writer sends is sent.
TEST(TermCapsPadding, NoEntryOfTheDatabaseSendsAMarker) {
  const std::set<std::string> types = AllTerminalTypes();
  ASSERT_GT(types.size(), 500u) << "the terminfo database (ncurses-base, ncurses-term) is not installed";
  int usable = 0;
  for (const std::string& type : types) {
    const auto caps = console::LoadTermCaps(type);
    if (!caps) continue;
    ++usable;
    console::TextScreen s;
    s.SetMode(console::kModeC80, 25);
    s.SetCursorShape(console::CursorShape::kNormal);
    for (int row = 1; row <= 25; ++row) {
      s.SetAttribute(console::MakeAttr(static_cast<uint8_t>(row % 16), static_cast<uint8_t>(row % 8)));
      s.GotoXY(1, row);
      s.WriteGlyphs("\xc9\xcd\xcd\xbb Row " + std::to_string(row) + " \xb3\xc4\xda\xdb\x01 " + std::string(50, 'x'));
    }
    for (const console::Charset charset : {console::ChooseCharset(type, true), console::Charset::kAscii}) {
      console::TermWriter w(*caps, charset);
      std::string out = w.Begin(25) + w.Update(s);
      console::TextScreen down = s;
      down.Window(1, 4, 80, 25);
      down.GotoXY(1, 22);
      down.Write("\nA new last row");
      out += w.Update(down) + w.End() + w.RestoreBytes() + w.Notice("Too small");
      ASSERT_EQ(out.find("$<"), std::string::npos) << type << ": " << out.substr(out.find("$<") - 10, 20);
    }
  }
  EXPECT_GT(usable, 500);
}

}  // namespace
