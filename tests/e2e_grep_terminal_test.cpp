// The real binary on a pty: --grep shows a caller's controls (OSC, DCS, RIS,
// DSR, BEL, raw C1) as the viewer shows them, in each encoding a terminal
// can have, and writes them as they are to a pipe or with --raw, the
// characters in the locale's set; the pattern is taken in that set; values from
// the environment reach no message as controls; --grep and --report name
// why no log was read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/test_program.h"

namespace {

struct Ran {
  int code = -1;
  std::string terminal;  // everything the pty got: standard error, and standard output unless piped
  std::string piped;     // standard output, when it went to a pipe
};

// Appends what the descriptor has; false at its end.
bool ReadInto(int fd, std::string& out) {
  char buf[4096];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  out.append(buf, static_cast<size_t>(n));
  return true;
}

// Runs the binary in / with only `env`, on a pty of 80 x 25 in raw mode (so
// the bytes arrive as sent, no line feed turned into CR LF), standard output
// on the pty or into a pipe.
Ran RunOnPty(const std::vector<std::string>& args, std::vector<std::string> env, bool pipeOut = false) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1, slave = -1, pipeEnds[2] = {-1, -1};
  if (::openpty(&master, &slave, nullptr, nullptr, &ws) != 0 || (pipeOut && ::pipe(pipeEnds) != 0)) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    termios t{};
    ::tcgetattr(slave, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave, TCSANOW, &t);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(slave, fd);
    if (pipeOut) ::dup2(pipeEnds[1], 1);
    if (::chdir("/") != 0) ::_exit(126);
    ::alarm(60);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string binary = LOMVIK_BINARY;
    std::vector<std::string> copies(args);
    std::vector<char*> argv{binary.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execve(binary.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(slave);
  if (pipeOut) ::close(pipeEnds[1]);
  Ran r;
  bool ptyOpen = true, pipeOpen = pipeOut;
  while (ptyOpen || pipeOpen) {
    pollfd fds[2] = {{master, POLLIN, 0}, {pipeEnds[0], POLLIN, 0}};
    if (::poll(fds, pipeOut ? 2 : 1, 30000) <= 0) break;
    if (ptyOpen && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ptyOpen = ReadInto(master, r.terminal);
    if (pipeOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) pipeOpen = ReadInto(pipeEnds[0], r.piped);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ::close(master);
  if (pipeOut) ::close(pipeEnds[0]);
  return r;
}

// A caller's name with a title set (OSC), a DCS query, a reset (RIS), a
// cursor report asked (DSR), a bell, and the raw C1 CSI, DCS and OSC bytes.
const std::string kHostile = std::string("A") + "\x1b" + "]0;X" + "\x07" + "B" + "\x1b" + "P1$qm" + "\x1b" + "\\" +
                             "C" + "\x1b" + "c" + "D" + "\x1b" + "[6n" + "E" + "\x9b" + "2J" + "F" + "\x90" + "G" +
                             "\x9d" + "H" + "\x7f";

// The bytes a terminal would obey: C0 but the line feed, DEL.
bool HoldsControl(std::string_view s) {
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
  }
  return false;
}

struct ShownCase {
  std::string_view name;
  std::vector<std::string> env;  // besides SBBSNODE
  bool raw;                      // --raw given
  std::string line;              // the line as the terminal gets it, after "MMDDYY:0:"
};
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

const std::string kCp437Line =
    std::string("A<]0;X") + "\xf9" + "B<P1$qm<\\C<cD<[6nE" + "\x9b" + "2JF" + "\x90" + "G" + "\x9d" + "H^";
const std::string kAsciiLine = "A^[]0;X^GB^[P1$qm^[\\C^[cD^[[6nEc2JFEGYH^?";
// The same line's characters in UTF-8 (0x9B is "¢", 0x90 "É", 0x9D "¥"), its
// controls as they are.
const std::string kHostileInUtf8 = std::string("A") + "\x1b" + "]0;X" + "\x07" + "B" + "\x1b" + "P1$qm" + "\x1b" +
                                   "\\" + "C" + "\x1b" + "c" + "D" + "\x1b" + "[6n" + "E¢2JFÉG¥H" + "\x7f";
const std::string kCp437WithoutC1Line =
    "A<]0;X\xf9"
    "B<P1$qm<\\C<cD<[6nEc2JFEGYH^";

class GrepOnTerminal : public ::testing::TestWithParam<ShownCase> {};

TEST_P(GrepOnTerminal, ShowsControlsAsTheViewerDoes) {
  const ShownCase& c = GetParam();
  const testing_program::BbsTree tree;
  tree.Write(testing_program::TodaysLog(), "E  Read mail\r\n" + kHostile + "\r\n");
  std::vector<std::string> env = c.env;
  env.push_back("SBBSNODE=" + tree.Node());
  std::vector<std::string> args = {"--grep", "^A"};
  if (c.raw) args.push_back("--raw");
  const Ran r = RunOnPty(args, env);
  EXPECT_EQ(r.code, 0) << r.terminal;
  const size_t colon = r.terminal.find(':');
  ASSERT_NE(colon, std::string::npos) << r.terminal;
  EXPECT_EQ(r.terminal.substr(colon), ":1:" + c.line + "\n");
  if (!c.raw) {
    EXPECT_FALSE(HoldsControl(r.terminal)) << r.terminal;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, GrepOnTerminal,
    ::testing::Values(ShownCase{"Utf8Glyphs",
                                {"TERM=xterm-256color", "LC_ALL=C.UTF-8"},
                                false,
                                "A←]0;X•B←P1$qm←\\C←cD←[6nE¢2JFÉG¥H⌂"},
                      ShownCase{"StoredBytesInTheCLocale", {"TERM=xterm", "LC_ALL=C"}, false, kCp437WithoutC1Line},
                      ShownCase{"AsciiChosenOverAPcTerminal",
                                {"TERM=syncterm", "LC_ALL=C.UTF-8", "LOMVIK_CHARSET=ascii"},
                                false,
                                kAsciiLine},
                      ShownCase{"Cp437StandIns", {"TERM=syncterm", "LC_ALL=C"}, false, kCp437Line},
                      ShownCase{"Cp437WithoutC1", {"TERM=ansi", "LC_ALL=C"}, false, kCp437WithoutC1Line},
                      ShownCase{"RawOnATerminal", {"TERM=xterm-256color", "LC_ALL=C.UTF-8"}, true, kHostileInUtf8},
                      ShownCase{"RawInTheCLocale", {"TERM=xterm", "LC_ALL=C"}, true, kHostile}),
    [](const ::testing::TestParamInfo<ShownCase>& i) { return std::string(i.param.name); });

struct PipedCase {
  std::string_view name;
  std::vector<std::string> env;  // besides SBBSNODE
  std::string line;              // the line as the pipe gets it, after "MMDDYY:0:"
};
void PrintTo(const PipedCase& c, std::ostream* os) { *os << c.name; }

class GrepToAPipe : public ::testing::TestWithParam<PipedCase> {};

// To a pipe the line's characters go in the locale's character set and its
// control bytes as the log holds them; the log's own bytes in the C locale
// or with LOMVIK_CHARSET=cp437, whatever the terminal beside it.
TEST_P(GrepToAPipe, GetsTheLocalesCharactersAndTheControlsAsTheyAre) {
  const PipedCase& c = GetParam();
  const testing_program::BbsTree tree;
  tree.Write(testing_program::TodaysLog(), kHostile + "\r\n");
  std::vector<std::string> env = c.env;
  env.push_back("SBBSNODE=" + tree.Node());
  const Ran r = RunOnPty({"--grep", "^A"}, env, true);
  EXPECT_EQ(r.code, 0) << r.terminal;
  ASSERT_NE(r.piped.find(':'), std::string::npos) << r.piped;
  EXPECT_EQ(r.piped.substr(r.piped.find(':')), ":0:" + c.line + "\n");
  EXPECT_EQ(r.terminal, "");
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, GrepToAPipe,
    ::testing::Values(PipedCase{"Utf8Locale", {"TERM=xterm-256color", "LC_ALL=C.UTF-8"}, kHostileInUtf8},
                      PipedCase{"CLocale", {"TERM=xterm-256color", "LC_ALL=C"}, kHostile},
                      PipedCase{"Cp437Chosen", {"TERM=xterm", "LC_ALL=C.UTF-8", "LOMVIK_CHARSET=cp437"}, kHostile},
                      PipedCase{"AsciiChosen",
                                {"TERM=xterm", "LC_ALL=C.UTF-8", "LOMVIK_CHARSET=ascii"},
                                std::string("A\x1b]0;X\x07"
                                            "B\x1bP1$qm\x1b\\C\x1b"
                                            "cD\x1b[6nEc2JFEGYH\x7f")}),
    [](const ::testing::TestParamInfo<PipedCase>& i) { return std::string(i.param.name); });

struct PatternCase {
  std::string_view name;
  std::vector<std::string> env;  // besides SBBSNODE, and TERM=xterm unless it names a TERM
  std::string pattern;
  int code;
  std::string out;  // what the pipe gets after "MMDDYY:"
  std::string err;  // a piece of standard error
};
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class GrepPattern : public ::testing::TestWithParam<PatternCase> {};

// The pattern is taken in the locale's character set, as typed keys are,
// and matched on the logs' CP437: "Björn" typed in UTF-8 finds the CP437
// "Bj\x94rn"; a character CP437 has not, or bytes that are not UTF-8 where
// the locale says UTF-8, are told and end the run with 2.
TEST_P(GrepPattern, IsTakenInTheLocalesCharacterSet) {
  const PatternCase& c = GetParam();
  const testing_program::BbsTree tree;
  tree.Write(testing_program::TodaysLog(),
             "++ (0012)  BJ\x99RN ANDERSSON           Logon 1234 - 1\r\n"
             "   Bj\x94rn paged the sysop\r\n");
  std::vector<std::string> env = c.env;
  if (std::none_of(env.begin(), env.end(), [](const std::string& e) { return e.starts_with("TERM="); }))
    env.push_back("TERM=xterm");
  env.push_back("SBBSNODE=" + tree.Node());
  const Ran r = RunOnPty({"--grep", c.pattern}, env, true);
  EXPECT_EQ(r.code, c.code) << r.terminal;
  const size_t colon = r.piped.find(':');
  EXPECT_EQ(colon == std::string::npos ? r.piped : r.piped.substr(colon + 1), c.out);
  EXPECT_NE(r.terminal.find(c.err), std::string::npos) << r.terminal;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, GrepPattern,
    ::testing::Values(
        PatternCase{"Utf8", {"LC_ALL=C.UTF-8"}, "Björn", 0, "1:   Björn paged the sysop\n", ""},
        PatternCase{"Utf8ShownAsCp437",
                    {"LC_ALL=C.UTF-8", "LOMVIK_CHARSET=cp437"},
                    "Björn",
                    0,
                    "1:   Bj\x94rn paged the sysop\n",
                    ""},
        PatternCase{
            "LocaleNotInstalledTakenByItsName", {"LC_ALL=sv_SE.UTF-8"}, "Björn", 0, "1:   Björn paged the sysop\n", ""},
        PatternCase{"APcTerminalTypesCp437",
                    {"LC_ALL=C.UTF-8", "TERM=pc3"},
                    "Bj\x94rn",
                    0,
                    "1:   Bj\x94rn paged the sysop\n",
                    ""},
        PatternCase{"Utf8ChosenInTheCLocale",
                    {"LC_ALL=C", "LOMVIK_CHARSET=utf-8"},
                    "Björn",
                    0,
                    "1:   Björn paged the sysop\n",
                    ""},
        PatternCase{"CLocaleTakesTheBytes", {"LC_ALL=C"}, "Bj\x94rn", 0, "1:   Bj\x94rn paged the sysop\n", ""},
        PatternCase{"CLocaleUtf8IsNotConverted", {"LC_ALL=C"}, "Björn", 1, "", ""},
        PatternCase{"NoCp437Form",
                    {"LC_ALL=C.UTF-8"},
                    "Bj€rn",
                    2,
                    "",
                    "Lomvik: the pattern's character U+20AC has no CP437 form; the logs are CP437.\n"},
        PatternCase{"NotUtf8",
                    {"LC_ALL=C.UTF-8"},
                    "Bj\x94rn",
                    2,
                    "",
                    "Lomvik: the pattern is not UTF-8 (the locale's character set) at byte 3.\n"}),
    [](const ::testing::TestParamInfo<PatternCase>& i) { return std::string(i.param.name); });

struct MessageCase {
  std::string_view name;
  std::vector<std::string> args;
  std::vector<std::string> env;
  std::string shown;  // a piece of the message
};
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class MessageOnTerminal : public ::testing::TestWithParam<MessageCase> {};

// A value with a title (OSC) and a bell in it: the message shows them.
TEST_P(MessageOnTerminal, ShowsAnEnvironmentValuesControls) {
  const MessageCase& c = GetParam();
  const Ran r = RunOnPty(c.args, c.env);
  EXPECT_NE(r.code, 0);
  EXPECT_NE(r.terminal.find(c.shown), std::string::npos) << r.terminal;
  EXPECT_FALSE(HoldsControl(r.terminal)) << r.terminal;
}

INSTANTIATE_TEST_SUITE_P(
    Values, MessageOnTerminal,
    ::testing::Values(MessageCase{"Sbbsnode",
                                  {"--grep", "x"},
                                  {"TERM=xterm", "LC_ALL=C.UTF-8", "SBBSNODE=/sbbs\x1b]0;owned\x07/"},
                                  "(no \"NODE\" in /sbbs←]0;owned•/)."},
                      MessageCase{"SbbsnodeInAscii",
                                  {"--stats"},
                                  {"TERM=xterm", "LC_ALL=C", "SBBSNODE=/sbbs\x1b]0;owned\x07/"},
                                  "in /sbbs^[]0;owned^G/)."},
                      MessageCase{"Term",
                                  {},
                                  {"TERM=x\x1b]0;t\x07", "LC_ALL=C.UTF-8", "SBBSNODE=/sbbs/node1/"},
                                  "cannot use the terminal type x←]0;t•"},
                      MessageCase{"Charset",
                                  {},
                                  {"TERM=xterm", "LC_ALL=C.UTF-8", "LOMVIK_CHARSET=\x1b[6n", "SBBSNODE=/sbbs/node1/"},
                                  "not ←[6n"},
                      MessageCase{"LogFormat",
                                  {"--stats"},
                                  {"TERM=xterm", "LC_ALL=C.UTF-8",
                                   "LOMVIK_LOG_FORMAT=\x1b"
                                   "c",
                                   "SBBSNODE=/sbbs/x/"},
                                  "LOMVIK_LOG_FORMAT=←c is not"}),
    [](const ::testing::TestParamInfo<MessageCase>& i) { return std::string(i.param.name); });

struct ReasonCase {
  std::string_view name;
  std::string option;     // the run's arguments
  bool logIsAFolder;      // today's log a folder (else there is none)
  std::string_view told;  // the last line of standard error, up to the folder
  bool reasonTold;        // a "cannot read ...: not a regular file." line before it
};
void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

class NoLogRead : public ::testing::TestWithParam<ReasonCase> {};

// A folder in place of today's log cannot be read, whoever runs it.
TEST_P(NoLogRead, TellsWhy) {
  const ReasonCase& c = GetParam();
  const testing_program::BbsTree tree;
  tree.Write("data/logs/.keep", "");
  const std::string log = testing_program::TodaysLog();
  if (c.logIsAFolder) std::filesystem::create_directories(tree.Path(log));
  const std::string errFile = tree.Path("stderr");
  const testing_program::CommandRun run =
      testing_program::RunCommand("cd / && env -i SBBSNODE=" + tree.Node() + " " + LOMVIK_BINARY + " " + c.option +
                                  " 2>" + errFile + " >/dev/null");
  EXPECT_NE(run.code, 0);
  const std::string err = tree.Read("stderr");
  const std::string reason = "Lomvik: cannot read " + tree.Path(log) + ": not a regular file.\n";
  EXPECT_EQ(err.find(reason) != std::string::npos, c.reasonTold) << err;
  EXPECT_NE(err.find(std::string(c.told) + " " + tree.Path("data/logs/")), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, NoLogRead,
    ::testing::Values(ReasonCase{"GrepUnreadable", "--grep x", true, "no daily log could be read in", true},
                      ReasonCase{"GrepNone", "--grep x", false, "no daily log found in", false},
                      ReasonCase{"ReportUnreadable", "--report html", true, "no daily log could be read in", true},
                      ReasonCase{"ReportNone", "--report html", false, "no daily log found in", false}),
    [](const ::testing::TestParamInfo<ReasonCase>& i) { return std::string(i.param.name); });

}  // namespace
