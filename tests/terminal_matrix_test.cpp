// Every terminal type Lomvik is used on, through the whole program: the
// first screen of a log, one Down and one PgDn, written for the type and
// shown on the reference terminal (with the type's wrap rule and colours),
// must equal the emulated screen after every update and carry no padding
// marker; and every key of the type's terminfo entry, read with infocmp,
// must decode to its PC key. One entry, a BBS terminal's, is compiled with
// tic from the source below.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/startup.h"
#include "console/charset.h"
#include "console/headless.h"
#include "console/key_decoder.h"
#include "console/term_caps.h"
#include "console/term_writer.h"
#include "console/text_screen.h"
#include "program/program.h"
#include "tests/reference_terminal.h"
#include "tests/test_program.h"

namespace {

using console::Charset;

// A BBS terminal as SyncTERM is: no deferred wrap, eight colours, the BBS
// editing keys, padding on two strings.
constexpr const char* kAnsiBbsSource =
    "ansi-bbs|BBS terminal for the tests,\n"
    "\tam, bce, msgr, xon,\n"
    "\tcolors#8, cols#80, it#8, lines#25, pairs#64,\n"
    "\tbel=^G, blink=\\E[5m, bold=\\E[1m, clear=\\E[2J\\E[H$<10>, cnorm=\\E[?25h,\n"
    "\tcivis=\\E[?25l, cr=\\r, csr=\\E[%i%p1%d;%p2%dr, cub1=\\E[D, cud1=\\E[B,\n"
    "\tcuf1=\\E[C, cup=\\E[%i%p1%d;%p2%dH$<2>, cuu1=\\E[A, dl1=\\E[M, ed=\\E[J,\n"
    "\tel=\\E[K, home=\\E[H, hpa=\\E[%i%p1%dG, il1=\\E[L, ind=\\n, ri=\\EM,\n"
    "\top=\\E[39;49m, sgr0=\\E[0m, setab=\\E[4%p1%dm, setaf=\\E[3%p1%dm,\n"
    "\tkbs=^H, kcub1=\\E[D, kcud1=\\E[B, kcuf1=\\E[C, kcuu1=\\E[A, kdch1=^?,\n"
    "\tkend=\\E[K, khome=\\E[H, kich1=\\E[@, knp=\\E[U, kpp=\\E[V,\n"
    "\tkf1=\\EOP, kf2=\\EOQ, kf3=\\EOR, kf4=\\EOS, kf5=\\EOt, kf6=\\E[17~,\n"
    "\tkf7=\\E[18~, kf8=\\E[19~, kf9=\\E[20~, kf10=\\E[21~, kf11=\\E[23~,\n"
    "\tkf12=\\E[24~,\n";

// The compiled ansi-bbs entry, in a folder of this process's own named by
// TERMINFO for the whole run (setupterm and infocmp look there first; the
// other types are found in the system's database as before). The folder
// goes at the end of the run.
class AnsiBbsFolder {
 public:
  AnsiBbsFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "lomvik-terminfo-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return;
    dir_ = tmpl;
    std::ofstream(dir_ + "/ansi-bbs.src") << kAnsiBbsSource;
    const std::string cmd = "tic -o " + dir_ + " " + dir_ + "/ansi-bbs.src 2>&1";
    if (std::system(cmd.c_str()) != 0) return;
    ::setenv("TERMINFO", dir_.c_str(), 1);
    compiled_ = true;
  }
  ~AnsiBbsFolder() {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  AnsiBbsFolder(const AnsiBbsFolder&) = delete;
  AnsiBbsFolder& operator=(const AnsiBbsFolder&) = delete;
  bool Compiled() const { return compiled_; }

 private:
  std::string dir_;
  bool compiled_ = false;
};

bool AnsiBbsCompiled() {
  static const AnsiBbsFolder folder;
  return folder.Compiled();
}

// infocmp's escapes (\E, ^X, \\, octal ...) into bytes.
std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '^' && i + 1 < s.size()) {
      const char n = s[++i];
      out += n == '?' ? '\x7f' : static_cast<char>(n & 0x1F);
    } else if (c == '\\' && i + 1 < s.size()) {
      const char n = s[++i];
      switch (n) {
        case 'E':
        case 'e': out += '\x1b'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 's': out += ' '; break;
        default:
          if (n >= '0' && n <= '7') {
            int v = 0;
            for (int k = 0; k < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++k) v = v * 8 + (s[i++] - '0');
            --i;
            out += static_cast<char>(v == 0 ? 0x80 : v);
          } else {
            out += n;  // \\ \^ \, \:
          }
      }
    } else {
      out += c;
    }
  }
  return out;
}

// The string capabilities of a type as infocmp prints them.
std::map<std::string, std::string> InfocmpStrings(const std::string& type) {
  std::map<std::string, std::string> caps;
  const std::string cmd = "infocmp -1 -I " + type + " 2>/dev/null";
  FILE* f = ::popen(cmd.c_str(), "r");
  if (f == nullptr) return caps;
  char line[4096];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    std::string_view l(line);
    if (l.empty() || l[0] != '\t') continue;
    l.remove_prefix(1);
    while (!l.empty() && (l.back() == '\n' || l.back() == ',')) l.remove_suffix(1);
    const size_t eq = l.find('=');
    if (eq != std::string_view::npos) caps[std::string(l.substr(0, eq))] = Unescape(l.substr(eq + 1));
  }
  ::pclose(f);
  return caps;
}

std::string Ext(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// Each key capability and the PC key it is: the PC keyboard's scan codes.
const std::vector<std::pair<std::string, std::string>>& PcKeys() {
  static const std::vector<std::pair<std::string, std::string>> keys = {
      {"kcuu1", Ext(72)}, {"kcud1", Ext(80)}, {"kcub1", Ext(75)}, {"kcuf1", Ext(77)}, {"khome", Ext(71)},
      {"kend", Ext(79)},  {"kpp", Ext(73)},   {"knp", Ext(81)},   {"kich1", Ext(82)}, {"kdch1", Ext(83)},
      {"kbs", "\b"},      {"kf1", Ext(59)},   {"kf2", Ext(60)},   {"kf3", Ext(61)},   {"kf4", Ext(62)},
      {"kf5", Ext(63)},   {"kf6", Ext(64)},   {"kf7", Ext(65)},   {"kf8", Ext(66)},   {"kf9", Ext(67)},
      {"kf10", Ext(68)},  {"kf11", Ext(133)}, {"kf12", Ext(134)},
  };
  return keys;
}

// The program on the headless back end, every update written for the type
// and checked on the reference terminal; the bytes counted by what the
// program was doing: the first screen, the Down, the PgDn.
class TypeBackend : public console::HeadlessBackend {
 public:
  TypeBackend(const console::TermCaps& caps, Charset charset, int rows)
      : writer_(caps, charset),
        ref_(rows, charset, charset == Charset::kAscii && caps.AcsChar('q').has_value(),
             testing_vterm::OptionsFor(caps)),
        skipBottomRight_(caps.am && !caps.xenl) {
    SetAvailableRows(rows);
    bytes_[0] = writer_.Begin(rows);
    ref_.Feed(bytes_[0]);
  }
  void Present(const console::TextScreen& s) override {
    HeadlessBackend::Present(s);
    const std::string out = writer_.Update(s);
    ref_.Feed(out);
    // Keys left (two bytes each): 6 on the first screen, 4 after Down, 2
    // after PgDn.
    const size_t phase = KeysLeft() >= 6 ? 0 : (6 - KeysLeft()) / 2;
    bytes_[phase] += out;
    const std::string diff = ref_.Differences(s, writer_.Caps().colours < 16, skipBottomRight_);
    if (!diff.empty() && firstDifference.empty())
      firstDifference = "update " + std::to_string(Presents()) + ": " + diff;
  }
  std::string firstDifference;
  const std::string& Bytes(size_t phase) const { return bytes_[phase]; }
  const testing_vterm::ReferenceTerminal& Reference() const { return ref_; }

 private:
  console::TermWriter writer_;
  testing_vterm::ReferenceTerminal ref_;
  bool skipBottomRight_;
  std::string bytes_[4];
};

class TerminalMatrix : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalMatrix, ScreensShowExactlyWithoutPaddingAndEveryKeyDecodes) {
  const std::string type = GetParam();
  ASSERT_TRUE(AnsiBbsCompiled()) << "tic could not compile the ansi-bbs entry";
  const auto caps = console::LoadTermCaps(type);
  ASSERT_TRUE(caps) << "no terminfo entry for " << type;
  const Charset charset = console::ChooseCharset(type, true);

  testing_program::BbsTree tree;
  std::string log;
  for (int i = 0; i < 120; ++i) {
    log += "@  07:" + std::to_string(10 + i % 50) + "p  Tue Mar 04 1997            Node   1  14400bps\r\n";
    log += "++ (0012)  JOHN DOE                   Logon " + std::to_string(1000 + i) + " - 1\r\n";
    log += "   Modem Error \xcd\xcd\xb3 \xfa\xfa caller " + std::to_string(i) + "\r\n";
  }
  tree.Write("data/logs/031596.log", log);  // the headless back end's day
  std::ifstream ini(LOMVIK_SOURCE_DIR "/tests/fixtures/default_lomvik.ini", std::ios::binary);
  tree.Write("exec/lomvik.ini", std::string(std::istreambuf_iterator<char>(ini), {}));
  TypeBackend b(*caps, charset, 25);
  // A second apart, so that each is shown before the next comes.
  const uint32_t start = b.Clock();
  b.AddExtended(console::HeadlessBackend::kDown, start + 1);
  b.AddExtended(console::HeadlessBackend::kPgDn, start + 2);
  b.AddExtended(console::HeadlessBackend::kF10, start + 3);
  auto program = std::make_unique<program::Program>(b);
  app::RunLomvik(*program, std::nullopt, tree.Node().c_str(), [](std::string_view) {});
  EXPECT_EQ(b.firstDifference, "") << type;
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += b.Reference().RowText(row) + "\n";
  EXPECT_NE(shown.find("Modem Error ══│ ·· caller 13\n"), std::string::npos) << type << ": the log is not shown\n"
                                                                             << shown;
  const char* phases[] = {"first screen", "Down", "PgDn"};
  for (size_t phase = 0; phase < 3; ++phase) {
    EXPECT_EQ(b.Bytes(phase).find("$<"), std::string::npos) << type << " " << phases[phase];
    EXPECT_FALSE(b.Bytes(phase).empty()) << type << " " << phases[phase] << " sent nothing";
  }

  // The keys of the entry, as infocmp shows it; a string two keys share
  // belongs to the first.
  const std::map<std::string, std::string> strings = InfocmpStrings(type);
  ASSERT_FALSE(strings.empty()) << "infocmp " << type;
  console::KeyDecoder decoder(charset == Charset::kUtf8, caps->keys);
  std::map<std::string, std::string> taken;
  int keys = 0, decoded = 0;
  for (const auto& [name, key] : PcKeys()) {
    const auto it = strings.find(name);
    if (it == strings.end() || taken.count(it->second)) continue;
    taken[it->second] = name;
    ++keys;
    decoder.Feed(it->second, 1000);
    decoder.Expire(1100);
    std::string got;
    while (decoder.HasKey()) got += static_cast<char>(decoder.PopKey());
    EXPECT_EQ(got, key) << type << " " << name;
    decoded += got == key ? 1 : 0;
  }
  // xterm's F10 ends the program under every type whose own keys leave it free.
  if (!taken.count("\x1b[21~")) {
    decoder.Feed("\x1b[21~", 2000);
    EXPECT_EQ(decoder.PopKey(), 0) << type;
    EXPECT_EQ(decoder.PopKey(), 68) << type;
  }
  std::printf("[ matrix   ] %-15s %-5s first screen %5zu bytes, Down %4zu, PgDn %4zu; keys %2d of %2d; no $<: %s\n",
              type.c_str(), std::string(console::CharsetName(charset)).c_str(), b.Bytes(0).size(), b.Bytes(1).size(),
              b.Bytes(2).size(), decoded, keys,
              (b.Bytes(0) + b.Bytes(1) + b.Bytes(2) + b.Bytes(3)).find("$<") == std::string::npos ? "yes" : "NO");
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalMatrix,
                         ::testing::Values("xterm-256color", "xterm", "screen", "tmux-256color", "linux", "vt100",
                                           "vt220", "ansi", "pc3", "scoansi", "cons25", "ansi-bbs"),
                         [](const auto& test) {
                           std::string n = test.param;
                           for (char& c : n)
                             if (c == '-') c = '_';
                           return n;
                         });

}  // namespace
