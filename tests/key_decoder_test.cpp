// The key decoder: terminal sequences into PC key bytes, and the escape delay
// that tells a lone Esc from the start of a sequence.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/key_decoder.h"
#include "console/term_caps.h"

namespace {

using console::KeyDecoder;

std::string Drain(KeyDecoder& d) {
  std::string out;
  while (d.HasKey()) out += static_cast<char>(d.PopKey());
  return out;
}

// Feeds the bytes in one read and lets the escape delay (50 ms) pass.
std::string Decode(std::string_view in, bool utf8 = true) {
  KeyDecoder d(utf8);
  d.Feed(in, 1000);
  d.Expire(1050);
  return Drain(d);
}

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

struct Case {
  const char* name;
  std::string in;
  std::string out;
};

TEST(KeyDecoder, SequencesBecomePcKeyBytes) {
  // clang-format off
  const Case cases[] = {
      {"Up CSI", "\x1b[A", Ext(72)},       {"Down CSI", "\x1b[B", Ext(80)},
      {"Right CSI", "\x1b[C", Ext(77)},    {"Left CSI", "\x1b[D", Ext(75)},
      {"Home CSI", "\x1b[H", Ext(71)},     {"End CSI", "\x1b[F", Ext(79)},
      {"Up SS3", "\x1bOA", Ext(72)},       {"Down SS3", "\x1bOB", Ext(80)},
      {"Right SS3", "\x1bOC", Ext(77)},    {"Left SS3", "\x1bOD", Ext(75)},
      {"Home SS3", "\x1bOH", Ext(71)},     {"End SS3", "\x1bOF", Ext(79)},
      {"Ctrl+Up", "\x1b[1;5A", Ext(72)},   {"Home 1~", "\x1b[1~", Ext(71)},
      {"Home 7~", "\x1b[7~", Ext(71)},     {"End 4~", "\x1b[4~", Ext(79)},
      {"End 8~", "\x1b[8~", Ext(79)},      {"PgUp", "\x1b[5~", Ext(73)},
      {"PgDn", "\x1b[6~", Ext(81)},        {"Ins", "\x1b[2~", Ext(82)},
      {"Del", "\x1b[3~", Ext(83)},         {"F1 SS3", "\x1bOP", Ext(59)},
      {"F2 SS3", "\x1bOQ", Ext(60)},       {"F3 SS3", "\x1bOR", Ext(61)},
      {"F4 SS3", "\x1bOS", Ext(62)},       {"F1 11~", "\x1b[11~", Ext(59)},
      {"F4 14~", "\x1b[14~", Ext(62)},     {"F5", "\x1b[15~", Ext(63)},
      {"F6", "\x1b[17~", Ext(64)},         {"F7", "\x1b[18~", Ext(65)},
      {"F8", "\x1b[19~", Ext(66)},         {"F9", "\x1b[20~", Ext(67)},
      {"F10", "\x1b[21~", Ext(68)},        {"Shift+F10", "\x1b[21;2~", Ext(68)},
      {"End BBS", "\x1b[K", Ext(79)},      {"PgUp BBS", "\x1b[V", Ext(73)},
      {"PgDn BBS", "\x1b[U", Ext(81)},     {"Ins BBS", "\x1b[@", Ext(82)},
      {"Linux F1", "\x1b[[A", Ext(59)},    {"Linux F5", "\x1b[[E", Ext(63)},
      {"Alt+Q", "\x1bq", Ext(16)},         {"Alt+P", "\x1bp", Ext(25)},
      {"Alt+A", "\x1b" "a", Ext(30)},      {"Alt+L", "\x1bl", Ext(38)},
      {"Alt+Z", "\x1bz", Ext(44)},         {"Alt+M", "\x1bm", Ext(50)},
      {"Alt+E upper", "\x1b" "E", Ext(18)}, {"Alt+O alone", "\x1bO", Ext(24)},
      {"Ctrl+A", "\x01", "\x01"},          {"Ctrl+R", "\x12", "\x12"},
      {"Ctrl+Z", "\x1a", "\x1a"},          {"Enter CR", "\r", "\r"},
      {"Enter LF", "\n", "\r"},            {"Backspace DEL", "\x7f", "\b"},
      {"Backspace BS", "\b", "\b"},        {"Tab", "\t", "\t"},
      {"Esc alone", "\x1b", "\x1b"},       {"Esc Esc", "\x1b\x1b", "\x1b\x1b"},
      {"Esc then digit", "\x1b" "5", "\x1b" "5"},
      {"Esc then bracket", "\x1b[", "\x1b["},
      {"text", "Hello, 1!", "Hello, 1!"},
      {"keys in one read", "a\x1b[Bb\x1bOPc", std::string("a").append(Ext(80)).append("b").append(Ext(59)).append("c")},
      {"unknown CSI dropped", "\x1b[99~x\x1b[5Zy", "xy"},
      {"mouse report dropped", "\x1b[<0;10;5M", ""},
      {"NUL alone dropped", std::string("a\0", 2), "a"},
      {"doorway Down", std::string("\0P", 2), Ext(80)},
      {"doorway F10", std::string("\0D", 2), Ext(68)},
      {"doorway Alt+X", std::string("\0-", 2), Ext(45)},
      {"doorway F11, top bit set", std::string("\0\x85", 2), Ext(0x85)},
      {"doorway among text", std::string("a\0Qb", 4), std::string("a").append(Ext(81)).append("b")},
      {"doorway after Ctrl-@", std::string("\0\0G", 3), Ext(71)},
      {"doorway after Esc", std::string("\x1b\0I", 3), std::string("\x1b").append(Ext(73))},
      {"doorway cuts a sequence", std::string("\x1b[1\0O", 5), Ext(79)},
      // The CP437 codes as iconv gives them.
      {"UTF-8 a-umlaut", "\xc3\xa4", "\x84"},  {"UTF-8 o-umlaut", "\xc3\xb6", "\x94"},
      {"UTF-8 e-acute", "\xc3\xa9", "\x82"},   {"UTF-8 u-umlaut", "\xc3\xbc", "\x81"},
      {"UTF-8 pound", "\xc2\xa3", "\x9c"},     {"UTF-8 one half", "\xc2\xbd", "\xab"},
      {"UTF-8 in a name", "Bj\xc3\xb6rn", "Bj\x94rn"},
      {"UTF-8 CJK dropped", "\xe6\x97\xa5x", "x"},
      {"UTF-8 four bytes dropped", "\xf0\x9f\x98\x80x", "x"},
      {"invalid lead byte", "\xffx\xc0\xb6y", "xy"},
      {"UTF-8 box line", "\xe2\x94\x80", "\xc4"},
      {"UTF-8 smiley is not Ctrl-A", "\xe2\x98\xba", ""},
      {"UTF-8 outside CP437 dropped", "\xe2\x82\xac", ""},
      {"UTF-8 cut short", "\xc3z", "z"},
      {"stray continuation", "\xa4q", "q"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Decode(c.in), c.out) << c.name;
}

// The keys of a terminal type as its terminfo entry gives them, and the
// common forms where the type gives the bytes no meaning of its own.
std::string DecodeAs(const char* term, std::string_view in) {
  const auto caps = console::LoadTermCaps(term);
  if (!caps) return "no entry";
  KeyDecoder d(true, caps->keys);
  d.Feed(in, 1000);
  d.Expire(1050);
  return Drain(d);
}

TEST(KeyDecoderOfAType, TheTypesOwnKeysWinOverTheCommonForms) {
  struct TypeCase {
    const char* term;
    std::string in;
    std::string out;
  };
  // clang-format off
  const TypeCase cases[] = {
      // SCO consoles: the function keys are ESC [ M to ESC [ X, Delete is ^?.
      {"scoansi", "\x1b[V", Ext(68)},  {"scoansi", "\x1b[U", Ext(67)},  {"scoansi", "\x1b[M", Ext(59)},
      {"scoansi", "\x1b[N", Ext(60)},  {"scoansi", "\x1b[O", Ext(61)},  {"scoansi", "\x1b[W", Ext(133)},
      {"scoansi", "\x1b[X", Ext(134)}, {"scoansi", "\x1b[I", Ext(73)},  {"scoansi", "\x1b[G", Ext(81)},
      {"scoansi", "\x1b[L", Ext(82)},  {"scoansi", "\x7f", Ext(83)},    {"scoansi", "\b", "\b"},
      {"scoansi", "\x1b[21~", Ext(68)}, {"scoansi", "\x1b[B", Ext(80)}, {"scoansi", "\x1bOB", Ext(80)},
      {"cons25", "\x1b[V", Ext(68)},   {"cons25", "\x1b[U", Ext(67)},   {"cons25", "\x1b[M", Ext(59)},
      {"cons25", "\x1b[I", Ext(73)},   {"cons25", "\x1b[G", Ext(81)},   {"cons25", "\x1b[F", Ext(79)},
      // pc3: PgUp and PgDn are ESC [ I and ESC [ G; the BBS forms still count.
      {"pc3", "\x1b[I", Ext(73)},      {"pc3", "\x1b[G", Ext(81)},      {"pc3", "\x1b[L", Ext(82)},
      {"pc3", "\x1b[V", Ext(73)},      {"pc3", "\x1b[U", Ext(81)},      {"pc3", "\x1b[K", Ext(79)},
      {"pc3", "\x1b[H", Ext(71)},      {"pc3", "\x7f", "\b"},
      // vt100: its F5-F10 are ESC O t ... ESC O x; xterm's F10 quits as well.
      {"vt100", "\x1bOx", Ext(68)},    {"vt100", "\x1bOt", Ext(63)},    {"vt100", "\x1bOw", Ext(67)},
      {"vt100", "\x1b[21~", Ext(68)},  {"vt100", "\x1bOA", Ext(72)},    {"vt100", "\x1b[A", Ext(72)},
      {"vt100", "\x1b[5~", Ext(73)},   {"vt100", "\x1b[V", Ext(73)},
      // ansi: Insert is ESC [ L; F10 from a terminal that sends xterm's keys.
      {"ansi", "\x1b[L", Ext(82)},     {"ansi", "\x1b[21~", Ext(68)},   {"ansi", "\x1b[U", Ext(81)},
      {"linux", "\x1b[[A", Ext(59)},   {"linux", "\x1b[[E", Ext(63)},   {"linux", "\x1b[1~", Ext(71)},
      {"linux", "\x7f", "\b"},          {"linux", "\x1b[1;5A", Ext(72)}, {"linux", "\x1b[21;2~", Ext(68)},
      {"xterm-256color", "\x1bOH", Ext(71)}, {"xterm-256color", "\x1b[H", Ext(71)},
      {"xterm-256color", "\x1b[24~", Ext(134)}, {"xterm-256color", "\x1b[V", Ext(73)},
  };
  // clang-format on
  for (const TypeCase& c : cases) EXPECT_EQ(DecodeAs(c.term, c.in), c.out) << c.term << " " << c.in.substr(1);
}

// Keys of a type that are no CSI or SS3 sequence (a VT52's ESC A) and a key
// that is the start of a longer one, which waits the escape delay.
TEST(KeyDecoderOfAType, KeysOfAnyShapeAndKeysThatStartLongerOnes) {
  const console::KeyString keys[] = {
      {"kcuu1", "\033A"}, {"kf1", "\x1b[1"}, {"kf10", "\x1b[10"}, {"kcud1", "\n"}, {"kend", "\033A"},
  };
  KeyDecoder d(true, keys);
  d.Feed("\033A\033B", 0);
  d.Expire(100);
  EXPECT_EQ(Drain(d), Ext(72) + Ext(48)) << "Up, then Alt+B as usual";
  d.Feed("\x1b[10", 200);
  EXPECT_EQ(Drain(d), Ext(68));
  d.Feed("\x1b[1", 300);
  EXPECT_FALSE(d.HasKey()) << "could still be F10";
  d.Expire(349);
  EXPECT_FALSE(d.HasKey());
  d.Expire(350);
  EXPECT_EQ(Drain(d), Ext(59));
  d.Feed("\x1b[1;5A\n", 400);
  EXPECT_EQ(Drain(d), Ext(72) + "\r") << "xterm's Ctrl+Up; a line feed stays Enter";
}

TEST(KeyDecoder, MetaBitIsAltOutsideUtf8) {
  EXPECT_EQ(Decode("\xe5", false), Ext(18));  // 0x80 | 'e'
  EXPECT_EQ(Decode("\xd8", false), Ext(45));  // 0x80 | 'X'
  EXPECT_EQ(Decode("\xb1", false), "");       // 0x80 | '1': no Alt key of a digit
}

// The escape delay is 50 ms, stated here as a figure: a lone Esc counts at
// 50 ms and not at 49, and a sequence's next byte still belongs to it at 49.
TEST(KeyDecoder, LoneEscWaitsFiftyMilliseconds) {
  KeyDecoder d;
  d.Feed("\x1b", 500);
  EXPECT_FALSE(d.HasKey());
  ASSERT_TRUE(d.Deadline().has_value());
  EXPECT_EQ(*d.Deadline(), 550u);
  d.Expire(549);
  EXPECT_FALSE(d.HasKey());
  d.Expire(550);
  EXPECT_EQ(Drain(d), "\x1b");
  EXPECT_FALSE(d.Deadline().has_value());

  d.Feed("\x1b", 1000);
  d.Feed("[B", 1049);
  EXPECT_EQ(Drain(d), Ext(80));
  d.Feed("\x1b", 2000);
  d.Feed("[B", 2050);
  EXPECT_EQ(Drain(d), "\x1b[B");
}

TEST(KeyDecoder, SequenceSplitAcrossReadsWithinTheDelayIsOneKey) {
  KeyDecoder d;
  d.Feed("\x1b", 0);
  d.Feed("[", 10);
  d.Feed("6", 20);
  d.Feed("~", 30);
  EXPECT_EQ(Drain(d), Ext(81));
  d.Feed("\xc3", 32);  // a character split the same way
  d.Feed("\xb6", 34);
  EXPECT_EQ(Drain(d), "\x94");
  d.Feed(std::string_view("\0", 1), 40);  // a doorway key split the same way
  d.Feed("H", 45);
  EXPECT_EQ(Drain(d), Ext(72));
}

TEST(KeyDecoder, BytesAfterTheDelayAreKeysOfTheirOwn) {
  KeyDecoder d;
  d.Feed("\x1b", 0);
  d.Feed("[A", 200);  // too late to belong to the Esc
  EXPECT_EQ(Drain(d), "\x1b[A");
  d.Feed("\x1b[1;", 300);
  d.Expire(400);  // a sequence cut short is dropped, not typed
  EXPECT_FALSE(d.HasKey());
}

// The delay runs from a sequence's first byte, not from its latest: bytes
// that keep coming do not hold a half sequence back for ever.
TEST(KeyDecoder, TheDelayRunsFromTheFirstByte) {
  KeyDecoder d;
  d.Feed("\x1b", 0);
  d.Feed("[1", 30);
  d.Feed(";", 45);
  ASSERT_TRUE(d.Deadline().has_value());
  EXPECT_EQ(*d.Deadline(), 50u);
  d.Expire(50);  // a sequence cut short is dropped
  EXPECT_FALSE(d.Deadline().has_value());
  d.Feed("5A", 60);
  EXPECT_EQ(Drain(d), "5A");
}

// A sequence that never ends is given up after 16 bytes; its final byte
// then names no key, and what follows is read afresh.
TEST(KeyDecoder, AnEndlessSequenceIsGivenUp) {
  const std::string endless = "\x1b[" + std::string(200, '1') + "A";
  const std::string keys = Decode(endless);
  EXPECT_EQ(keys.find(Ext(72)), std::string::npos);
  EXPECT_EQ(Decode(endless + "\x1b[B").substr(Decode(endless).size()), Ext(80));
  // 16 bytes: still one sequence, no key
  EXPECT_EQ(Decode("\x1b[" + std::string(13, '1') + "~"), "");
}

TEST(KeyDecoder, CtrlCIsABreakRequestAndItsKeyByte) {
  KeyDecoder d;
  d.Feed("x\x03", 0);
  EXPECT_TRUE(d.TakeBreak());
  EXPECT_FALSE(d.TakeBreak());
  EXPECT_EQ(Drain(d), "x\x03");
}

// What a stalled terminal's write looks for among the queued keys: F10 or a
// break, not the byte 68 of a plain D or of another key's scan code.
TEST(KeyDecoder, AnEndingKeyIsF10OrABreakWaiting) {
  const struct {
    const char* bytes;
    bool ending;
  } cases[] = {
      {"\x1b[21~", true},       {"ab\x1b[21~", true}, {"\x03", true}, {"D", false},
      {"\x1bOPD", false},  // F1 (0, 59), then D (68)
      {"\x1b[A\x1b[21~", true}, {"\x1b[D", false},
  };
  for (const auto& c : cases) {
    KeyDecoder d;
    d.Feed(c.bytes, 0);
    d.Expire(100);
    EXPECT_EQ(d.EndingKeyWaiting(), c.ending) << testing::PrintToString(std::string(c.bytes));
  }
}

}  // namespace
