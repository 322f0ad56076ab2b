// The configuration file: the file written from the built-in defaults, write
// then read, the reading rules line by line, the loading panel, a missing or
// uncreatable file, and a save that fails part-way.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "config/ini_file.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/dialogs.h"
#include "console/headless.h"
#include "tests/presented_frames.h"
#include "tests/screen_text.h"
#include "tests/test_program.h"
#include "viewer/ini_panel.h"

namespace {

using config::ColorPair;
using config::ColorScheme;
using testing_program::BbsTree;

// Records the messages instead of showing them.
class RecordingDialogs : public console::Dialogs {
 public:
  void ShowMessage(std::string_view cp437Text) override { messages.emplace_back(cp437Text); }
  uint16_t WaitKey(console::WaitMode) override { return 0; }
  void TellReason(int error) override { reasons.push_back(error); }
  std::vector<std::string> messages;
  std::vector<int> reasons;  // the errno values told after the messages
};

// A headless 80-column screen with its console.
struct Screen {
  explicit Screen(int rows = 25) {
    backend.SetAvailableRows(rows);
    con = std::make_unique<console::Console>(backend);
  }
  console::HeadlessBackend backend;
  std::unique_ptr<console::Console> con;
};

std::string Fixture(const char* name) {
  std::ifstream in(std::string(LOMVIK_SOURCE_DIR) + "/tests/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string CannotOpen(const std::string& path) {
  return console::Cp437("Can not open:\n\r") + path + console::Cp437("\n\rCreating INI file with defaults");
}
std::string CannotCreate(const std::string& path) {
  return console::Cp437("Could not create INI file:\n\r") + path + console::Cp437("\n\rDefaults Loaded");
}
std::string CannotWrite(const std::string& path) { return console::Cp437("Could not creat INI file:\n\r") + path; }

bool Written(const config::IniReport& r) { return r.outcome == config::IniOutcome::kWritten && r.reason == 0; }

// The texts of the boxes a report is told in.
std::vector<std::string> NoticeTexts(const config::IniReport& r) {
  std::vector<std::string> texts;
  for (const console::Notice& n : config::IniNotices(r)) texts.push_back(n.text);
  return texts;
}

// Every value the file holds: the options, the normal pair and the 74 pairs.
void ExpectSameConfig(const ColorScheme& got, const ColorScheme& want) {
  EXPECT_EQ(got.StartUpMode, want.StartUpMode);
  EXPECT_EQ(got.TimeOut, want.TimeOut);
  EXPECT_EQ(got.DispErrorLog, want.DispErrorLog);
  EXPECT_EQ(got.UserWatchName, want.UserWatchName);
  EXPECT_EQ(got.TelixLog, want.TelixLog);
  EXPECT_EQ(got.ForeGround, want.ForeGround);
  EXPECT_EQ(got.BackGround, want.BackGround);
  for (const config::PairKey& p : config::kPairKeys) EXPECT_EQ(got.*p.pair, want.*p.pair) << p.stem;
}

// What a colour value reads back as after a save: values that are no colour
// come back as blinking magenta.
uint8_t ReadBack(uint8_t v) { return (v < 16 || (v >= 128 && v < 144)) ? v : 133; }

ColorScheme ReadBackScheme(ColorScheme s) {
  s.ForeGround = ReadBack(s.ForeGround);
  s.BackGround = ReadBack(s.BackGround);
  for (const config::PairKey& p : config::kPairKeys) {
    ColorPair& pair = s.*p.pair;
    pair = {ReadBack(pair.Fore), ReadBack(pair.Back)};
  }
  return s;
}

TEST(IniWriter, DefaultsGiveTheExpectedFileByteForByte) {
  BbsTree tree;
  ASSERT_TRUE(Written(config::WriteIniFile(ColorScheme{}, tree.Base())));
  const std::string expected = Fixture("default_lomvik.ini");
  ASSERT_EQ(std::count(expected.begin(), expected.end(), '\n'), 159);
  EXPECT_EQ(tree.Read("exec/lomvik.ini"), expected);
}

TEST(IniFile, WriteThenReadReproducesEveryValue) {
  struct Case {
    const char* label;
    std::function<void(ColorScheme&)> set;
  };
  const Case cases[] = {
      {"wide time-out, empty name, blinking backgrounds, non-colours",
       [](ColorScheme& s) {
         s.TimeOut = 40000;
         s.StartUpMode = 255;
         s.DispErrorLog = -32768;
         s.UserWatchName.clear();
         s.TelixLog = "A";
         s.ForeGround = 143;
         s.BackGround = 129;
         uint8_t i = 0;
         for (const config::PairKey& p : config::kPairKeys) {
           s.*p.pair = {i, static_cast<uint8_t>(128 + i % 16)};  // fore 16-73 are no colours
           ++i;
         }
       }},
      {"names of thirty characters, bright backgrounds, high values",
       [](ColorScheme& s) {
         s.TimeOut = 65535;
         s.StartUpMode = 2;
         s.DispErrorLog = 32767;
         s.UserWatchName = " Night  Owl                  ";
         s.UserWatchName += 'x';  // thirty characters, blanks inside and before
         s.TelixLog = "abcdefghijklmnopqrstuvwxyz0123";
         s.ForeGround = 200;
         s.BackGround = 12;
         uint8_t i = 0;
         for (const config::PairKey& p : config::kPairKeys) {
           s.*p.pair = {static_cast<uint8_t>(255 - i), static_cast<uint8_t>(8 + i % 8)};
           ++i;
         }
       }},
      {"every colour and blinking colour",
       [](ColorScheme& s) {
         s.TimeOut = 32768;
         s.DispErrorLog = -1;
         s.UserWatchName = "Harrowgate Softcrafts        ";
         uint8_t i = 0;
         for (const config::PairKey& p : config::kPairKeys) {
           s.*p.pair = {static_cast<uint8_t>(128 + i % 16), static_cast<uint8_t>((i * 7) % 16)};
           ++i;
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BbsTree tree;
    Screen screen;
    RecordingDialogs dialogs;
    ColorScheme written;
    c.set(written);
    ASSERT_TRUE(Written(config::WriteIniFile(written, tree.Base())));

    // Start from values the file must overwrite, every one of them.
    ColorScheme read;
    read.TimeOut = 1;
    read.StartUpMode = 9;
    read.DispErrorLog = 9;
    read.UserWatchName = "zzz";
    read.TelixLog = "zzz";
    read.ForeGround = read.BackGround = 77;
    for (const config::PairKey& p : config::kPairKeys) read.*p.pair = {77, 77};
    viewer::ReadIniFileShown(*screen.con, dialogs, read, tree.Base());
    ExpectSameConfig(read, ReadBackScheme(written));
    EXPECT_EQ(read.GuruColon, ColorScheme{}.GuruColon);
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

// A TimeOut read as 0 (no time-out) stays 0 and is written back as 0.
TEST(IniWriter, ATimeOutReadAsZeroIsWrittenBackAsZero) {
  for (const char* value : {"0", "65536", "abc"}) {
    BbsTree tree;
    Screen screen;
    RecordingDialogs dialogs;
    tree.Write("exec/lomvik.ini", std::string("TimeOut=") + value + "\r\n");
    ColorScheme s;
    viewer::ReadIniFileShown(*screen.con, dialogs, s, tree.Base());
    EXPECT_EQ(s.TimeOut, 0) << value;
    ASSERT_TRUE(Written(config::WriteIniFile(s, tree.Base())));
    EXPECT_NE(tree.Read("exec/lomvik.ini").find("\r\nTimeOut=0\r\n"), std::string::npos) << value;
  }
}

TEST(IniWriter, WritesTimeOutSignedAndAnEmptyNameAsNothing) {
  BbsTree tree;
  ColorScheme s;
  s.TimeOut = 40000;
  s.UserWatchName.clear();
  s.NodeNote.Back = 129;
  s.Chat.Fore = 200;
  ASSERT_TRUE(Written(config::WriteIniFile(s, tree.Base())));
  const std::string file = tree.Read("exec/lomvik.ini");
  EXPECT_NE(file.find("\r\nTimeOut=-25536\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nUserWatchName=\r\nTelixLog=Vert\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nNodeNoteBack=BLUE+BLINK\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nChatFore=MAGENTA+BLINK+BLINK\r\n"), std::string::npos);
}

using Getter = std::function<std::string(const ColorScheme&)>;

Getter PairOf(ColorPair ColorScheme::*p) {
  return [p](const ColorScheme& s) { return std::to_string((s.*p).Fore) + "/" + std::to_string((s.*p).Back); };
}

TEST(IniReader, LinesAndTheirEffects) {
  const Getter timeOut = [](const ColorScheme& s) { return std::to_string(s.TimeOut); };
  const Getter startUp = [](const ColorScheme& s) { return std::to_string(s.StartUpMode); };
  const Getter dispError = [](const ColorScheme& s) { return std::to_string(s.DispErrorLog); };
  const Getter watchName = [](const ColorScheme& s) { return "[" + s.UserWatchName + "]"; };
  const Getter telix = [](const ColorScheme& s) { return "[" + s.TelixLog + "]"; };
  const Getter background = [](const ColorScheme& s) { return std::to_string(s.BackGround); };
  const Getter chat = PairOf(&ColorScheme::Chat);
  struct Case {
    std::string file;
    Getter get;
    std::string want;
  };
  // clang-format off
  const Case cases[] = {
      {"TimeOut = 30\r\n", timeOut, "30"},
      {"TimeOut=30s\r\n", timeOut, "30"},
      {"TimeOut=abc\r\n", timeOut, "0"},
      {"TimeOut=65536\r\n", timeOut, "0"},  // low 16 bits 0: no time-out
      {"TimeOut=70000\r\n", timeOut, "4464"},
      {"TimeOut=-1\r\n", timeOut, "65535"},
      {"TimeOut=-25536\r\n", timeOut, "40000"},
      {"TimeOut=99999999999999999999999\r\n", timeOut, "65535"},  // low 16 bits of the true number
      {"TimeOut 30\r\n", timeOut, "180"},  // no "=": unchanged
      {"   TimeOut=30\r\nTimeOut=45\r\n", timeOut, "45"},  // the last line wins
      {"timeout=30\r\n", timeOut, "180"},
      {"StartUpMode=258\r\n", startUp, "2"},
      {"StartUpMode\r\n", startUp, "0"},
      {"TimeOut=30 StartUpMode=2\r\n", startUp, "30"},  // both read the number after the first "="
      {"DispErrorLog=-7\r\n", dispError, "-7"},
      {"DispErrorLog=65537\r\n", dispError, "1"},
      {"UserWatchName= Night Owl \r\n", watchName, "[ Night Owl ]"},
      {"UserWatchName\r\n", watchName, "[]"},
      {"UserWatchName=" + std::string(30, 'a') + "bcdefghij\r\n", watchName, "[" + std::string(30, 'a') + "]"},
      {"UserWatchName=Bob", watchName, "[Bob]"},  // no line end at the end of the file
      // A name is never read as keys: the time-out and the colours stay.
      {"UserWatchName=TimeOut King\r\n", [](const ColorScheme& s) { return std::to_string(s.TimeOut) + " [" + s.UserWatchName + "]"; },
       "180 [TimeOut King]"},
      {"UserWatchName=ChatFore RED\r\n", chat, "9/0"},
      {"TelixLog=StartUpMode\r\n", [](const ColorScheme& s) { return std::to_string(s.StartUpMode) + " [" + s.TelixLog + "]"; },
       "0 [StartUpMode]"},
      // a TimeOut line, not a name line
      {"TimeOut=30 UserWatchName=Bob\r\n", watchName, "[30 UserWatchName=Bob]"},
      {"TelixLog= My Hub\r\n", telix, "[MyHub]"},
      {"TelixLog\r\n", telix, "[]"},
      // 30 counted, then blanks go
      {"TelixLog=A B C D E F G H I J K L M N O P Q\r\n", telix, "[ABCDEFGHIJKLMNO]"},
      {"ModemConOddFore=BLACK\r\nModemConOddFore WHITE\r\n", PairOf(&ColorScheme::ModemConOdd), "15/1"},
      {"modemconoddfore=YELLOW\r\n", PairOf(&ColorScheme::ModemConOdd), "15/1"},
      {"; ChatFore=RED\r\n", chat, "4/0"},
      {"ChatFore=RED ChatBack=BLUE\r\n", chat, "1/0"},
      {"ChatFore=BLUE LIGHTRED\r\n", chat, "12/0"},
      {"ChatFore=12\r\n", chat, "9/0"},   // no colour name: unchanged
      {"ChatFore=red\r\n", chat, "9/0"},
      {"  ChatBack  =  CYAN  \r\n", chat, "9/3"},
      {"QwikSpeBack=WHITE+BLINK\r\n", PairOf(&ColorScheme::QwikSpe), "15/143"},
      {"BackGround=BLUE+BLINK\r\n", background, "129"},
      {"BackGround=YELLOW ForeGround=BLUE\r\n", background, "1"},  // BackGround is looked for first
      {"UserKeyPressComaFore=RED\r\n",
       [](const ColorScheme& s) { return PairOf(&ColorScheme::UserKeyPressComa)(s) + " " + PairOf(&ColorScheme::UserKeyPress)(s); },
       "4/0 6/0"},
      {"LogonUnumFore=BLUE\r\n",
       [](const ColorScheme& s) { return PairOf(&ColorScheme::LogonUnum)(s) + " " + PairOf(&ColorScheme::LogonOdd)(s); },
       "1/7 10/0"},
      // Pieces of 80 characters are lines of their own.
      {std::string(80, ' ') + "ChatFore=RED\r\n", chat, "4/0"},
      {std::string(77, '.') + "ChatFore=RED\r\n", chat, "9/0"},  // the key is cut in two
      // "BLUE" went to the next piece
      {std::string(66, '.') + "ChatFore=RED BLUE\r\n", chat, "4/0"},
      {"TimeOut=7" + std::string(75, ' ') + "TimeOut=8\r\n", timeOut, "8"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    BbsTree tree;
    tree.Write("exec/lomvik.ini", c.file);
    Screen screen;
    RecordingDialogs dialogs;
    ColorScheme s;
    viewer::ReadIniFileShown(*screen.con, dialogs, s, tree.Base());
    EXPECT_EQ(c.get(s), c.want);
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

TEST(IniReader, TitleLinesAndOtherTextChangeNothing) {
  BbsTree tree;
  tree.Write("exec/lomvik.ini", "\xfe\xfe\xfe\r\nLomvik  Ver 1.2\r\n\r\nnothing here = RED\r\n\r\n");
  Screen screen;
  RecordingDialogs dialogs;
  ColorScheme s;
  viewer::ReadIniFileShown(*screen.con, dialogs, s, tree.Base());
  ExpectSameConfig(s, ColorScheme{});
}

TEST(IniReader, ShowsTheLoadingPanelCentredAndEndsInTheNormalColour) {
  for (int rows : {25, 50}) {
    SCOPED_TRACE(rows);
    BbsTree tree;
    tree.Write("exec/lomvik.ini", "ForeGround=YELLOW\r\nBackGround=BLUE\r\n");
    Screen screen(rows);
    console::Console& con = *screen.con;
    ASSERT_EQ(con.Rows(), rows);
    RecordingDialogs dialogs;
    ColorScheme s;
    viewer::ReadIniFileShown(con, dialogs, s, tree.Base());

    const int top = rows / 2 - 3;
    EXPECT_EQ(testing_screen::RowText(con, top - 1, 25, 55), std::string(31, ' '));
    EXPECT_EQ(testing_screen::RowText(con, top, 25, 55), "┌───────────────────────────┐  ");
    EXPECT_EQ(testing_screen::RowText(con, top + 1, 25, 55), "│    Loading INI file..     │  ");
    EXPECT_EQ(testing_screen::RowText(con, top + 2, 25, 55), "├───────────────────────────┤  ");
    EXPECT_EQ(testing_screen::RowText(con, top + 3, 25, 55), "│        Please Wait        │  ");
    EXPECT_EQ(testing_screen::RowText(con, top + 4, 25, 55), "└───────────────────────────┘  ");
    EXPECT_EQ(testing_screen::RowText(con, top + 5, 24, 56), std::string(33, ' '));
    EXPECT_EQ(testing_screen::RowText(con, top + 3, 24, 24), " ");

    auto attrs = [](int n, const char* a) {
      std::string out;
      for (int i = 0; i < n; ++i) out += std::string(out.empty() ? "" : " ") + a;
      return out;
    };
    EXPECT_EQ(testing_screen::RowAttrs(con, top, 25, 53), attrs(29, "1F"));
    EXPECT_EQ(testing_screen::RowAttrs(con, top + 3, 25, 33), attrs(9, "1F"));
    // blinking white on blue
    EXPECT_EQ(testing_screen::RowAttrs(con, top + 3, 34, 44), attrs(11, "9F"));
    EXPECT_EQ(testing_screen::RowAttrs(con, top + 3, 45, 53), attrs(9, "1F"));
    EXPECT_EQ(testing_screen::Attr(con, 54, top),
              // the two columns right of the box are untouched
              console::MakeAttr(console::kLightGray, console::kBlack));

    const console::TextInfo info = con.Info();
    EXPECT_EQ((std::vector<int>{info.winLeft, info.winTop, info.winRight, info.winBottom}),
              (std::vector<int>{1, 1, 80, rows}));
    EXPECT_EQ(con.Screen().Attribute(),
              console::MakeAttr(console::kYellow, console::kBlue));  // the normal pair just read
  }
}

TEST(IniReader, AnEmptyFileChangesNothingButShowsThePanel) {
  BbsTree tree;
  tree.Write("exec/lomvik.ini", "");
  Screen screen;
  RecordingDialogs dialogs;
  ColorScheme s;
  viewer::ReadIniFileShown(*screen.con, dialogs, s, tree.Base());
  ExpectSameConfig(s, ColorScheme{});
  EXPECT_EQ(testing_screen::RowText(*screen.con, 10, 25, 53), "│    Loading INI file..     │");
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST(IniReader, AMissingFileIsCreatedFromTheValuesInMemory) {
  {
    BbsTree tree;
    Screen screen;
    RecordingDialogs dialogs;
    ColorScheme s;
    viewer::ReadIniFileShown(*screen.con, dialogs, s, tree.Base());
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{CannotOpen(config::IniPath(tree.Base()))});
    EXPECT_EQ(tree.Read("exec/lomvik.ini"), Fixture("default_lomvik.ini"));
    ExpectSameConfig(s, ColorScheme{});
    EXPECT_EQ(testing_screen::RowText(*screen.con, 10, 25, 53), std::string(29, ' '));  // no panel
    EXPECT_EQ(screen.con->Info().winBottom, 25);
  }
  {
    // The colour editor's unsaved values are what a re-read creates the file from.
    BbsTree tree;
    Screen screen;
    RecordingDialogs dialogs;
    ColorScheme s;
    s.TimeOut = 99;
    s.Chat = {14, 4};
    viewer::ReadIniFileShown(*screen.con, dialogs, s, tree.Base());
    const std::string file = tree.Read("exec/lomvik.ini");
    EXPECT_NE(file.find("\r\nTimeOut=99\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nChatFore=YELLOW\r\nChatBack=RED\r\n"), std::string::npos);
    EXPECT_EQ(s.TimeOut, 99);
  }
}

TEST(IniReader, AFileThatCannotBeCreatedShowsBothMessagesAndKeepsTheValues) {
  struct Case {
    const char* label;
    std::string subdir;        // BaseDir below the tree
    bool dirInTheWay;          // a directory stands where the file should be
    std::vector<int> reasons;  // why it could not be opened (when not missing), then created
  };
  const Case cases[] = {{"its folder is missing", "nowhere/", false, {ENOENT}},
                        {"a directory in its place", "", true, {EISDIR, EISDIR}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BbsTree tree;
    if (c.dirInTheWay) std::filesystem::create_directories(tree.Path("exec/lomvik.ini"));
    const std::string base = tree.Base() + c.subdir;
    Screen screen;
    RecordingDialogs dialogs;
    ColorScheme s;
    s.TimeOut = 77;
    viewer::ReadIniFileShown(*screen.con, dialogs, s, base);
    const std::string path = config::IniPath(base);
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{CannotOpen(path), CannotCreate(path)}));
    EXPECT_EQ(dialogs.reasons, c.reasons);
    EXPECT_EQ(s.TimeOut, 77);
    EXPECT_EQ(Entries(tree.Path("exec")), std::vector<std::string>(c.dirInTheWay ? 1 : 0, "lomvik.ini"));
    EXPECT_FALSE(std::filesystem::exists(tree.Path("nowhere")));
    EXPECT_EQ(screen.con->Screen().Attribute(), console::MakeAttr(console::kLightGray, console::kBlack));
  }
}

// lomvik.ini is read only up to 64 KiB: a longer one (a sparse file of
// 10 GB, say) is refused unread with a message, left as it is, and the
// values in memory serve the run; one of exactly 64 KiB is read.
TEST(IniReader, AFileLongerThan64KiBIsRefusedUnreadAndLeftAsItIs) {
  const struct {
    const char* label;
    uint64_t size;  // the file's length: "TimeOut=99" and then blanks, or a hole
    bool read;
  } cases[] = {{"64 KiB", 64 * 1024, true},
               {"64 KiB and a byte", 64 * 1024 + 1, false},
               {"10 GB, sparse", uint64_t{10} << 30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    BbsTree tree;
    const std::string path = tree.Path("exec/lomvik.ini");
    tree.Write("exec/lomvik.ini", "TimeOut=99\r\n");
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.size)), 0);
    Screen screen;
    RecordingDialogs dialogs;
    ColorScheme s;
    s.TimeOut = 77;
    viewer::ReadIniFileShown(*screen.con, dialogs, s, tree.Base());
    EXPECT_EQ(s.TimeOut, c.read ? 99 : 77);
    if (c.read) {
      EXPECT_TRUE(dialogs.messages.empty());
    } else {
      EXPECT_EQ(dialogs.messages,
                std::vector<std::string>{"INI file larger than 64 KiB:\n\r" + path + "\n\rDefaults Loaded"});
      EXPECT_EQ(dialogs.reasons, std::vector<int>{EFBIG});
    }
    EXPECT_EQ(std::filesystem::file_size(path), c.size);
    std::string head(12, '\0');
    std::ifstream(path, std::ios::binary).read(head.data(), 12);
    EXPECT_EQ(head, "TimeOut=99\r\n");
  }
}

// The reader shows nothing and says what happened: each way it can end, the
// path as on disk, the reasons, and which reason goes in the box.
TEST(IniReader, ReportsWhatHappenedForItsCallerToTell) {
  using config::IniOutcome;
  const struct {
    const char* label;
    std::string subdir;  // BaseDir below the tree
    std::string file;    // the file's bytes; "-" none, "/" a folder in its place
    IniOutcome outcome;
    std::optional<int> openReason;
    int reason;
    std::vector<bool> reasonInBox;  // one a notice
  } cases[] = {
      {"read", "", "TimeOut=99\r\n", IniOutcome::kRead, std::nullopt, 0, {}},
      {"missing: created", "", "-", IniOutcome::kCreated, ENOENT, 0, {true}},
      {"its folder missing", "nowhere/", "-", IniOutcome::kNotCreated, ENOENT, ENOENT, {true, true}},
      {"a folder in its place", "", "/", IniOutcome::kNotCreated, EISDIR, EISDIR, {true, true}},
      {"too large", "", std::string(64 * 1024 + 1, ' '), IniOutcome::kTooLarge, std::nullopt, EFBIG, {false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    BbsTree tree;
    if (c.file == "/") {
      std::filesystem::create_directories(tree.Path("exec/lomvik.ini"));
    } else if (c.file != "-") {
      tree.Write("exec/lomvik.ini", c.file);
    }
    ColorScheme s;
    const config::IniReport r = config::ReadIniFile(s, tree.Base() + c.subdir);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.openReason, c.openReason);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(r.path, tree.Path(c.subdir + "exec/lomvik.ini"));
    std::vector<bool> inBox;
    for (const console::Notice& n : config::IniNotices(r)) inBox.push_back(n.reasonInBox);
    EXPECT_EQ(inBox, c.reasonInBox);
    EXPECT_EQ(s.TimeOut, c.outcome == IniOutcome::kRead ? 99 : 180);
  }
}

TEST(IniWriter, ADirectoryInThePlaceOfTheFileIsReported) {
  BbsTree tree;
  std::filesystem::create_directories(tree.Path("exec/lomvik.ini"));
  const config::IniReport r = config::WriteIniFile(ColorScheme{}, tree.Base());
  EXPECT_EQ(r.outcome, config::IniOutcome::kNotWritten);
  EXPECT_EQ(r.reason, EISDIR);
  EXPECT_EQ(NoticeTexts(r), std::vector<std::string>{CannotWrite(config::IniPath(tree.Base()))});
  EXPECT_TRUE(std::filesystem::is_directory(tree.Path("exec/lomvik.ini")));
}

TEST(IniWriter, AWriteThatFailsPartWayLeavesThePreviousFile) {
  BbsTree tree;
  const std::string old = "TimeOut=99\r\nChatFore=RED\r\n";
  tree.Write("exec/lomvik.ini", old);
  const std::string path = config::IniPath(tree.Base());

  // The child can write only 512 bytes to any file; the new file is several
  // kilobytes, so its write fails in the middle.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{512, 512};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, SIG_IGN);
    const config::IniReport r = config::WriteIniFile(ColorScheme{}, tree.Base());
    const bool told = NoticeTexts(r) == std::vector<std::string>{CannotWrite(path)} && r.reason == EFBIG;
    ::_exit(r.outcome == config::IniOutcome::kNotWritten && told ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write did not fail with its message";
  EXPECT_EQ(tree.Read("exec/lomvik.ini"), old);
  // no temporary file left
  EXPECT_EQ(Entries(tree.Path("exec")), std::vector<std::string>{"lomvik.ini"});

  Screen screen;
  RecordingDialogs dialogs;
  ColorScheme s;
  viewer::ReadIniFileShown(*screen.con, dialogs, s, tree.Base());
  EXPECT_EQ(s.TimeOut, 99);
  EXPECT_EQ(s.Chat.Fore, 4);
}

TEST(IniFile, IsFoundAndReplacedWithoutRegardToCase) {
  BbsTree tree;
  tree.Write("exec/LOMVIK.INI", "TimeOut=42\r\n");
  Screen screen;
  RecordingDialogs dialogs;
  ColorScheme s;
  viewer::ReadIniFileShown(*screen.con, dialogs, s, tree.Base());
  EXPECT_EQ(s.TimeOut, 42);
  EXPECT_TRUE(dialogs.messages.empty());
  const config::IniReport r = config::WriteIniFile(s, tree.Base());
  ASSERT_TRUE(Written(r));
  EXPECT_EQ(r.path, tree.Path("exec/LOMVIK.INI"));
  EXPECT_EQ(Entries(tree.Path("exec")), std::vector<std::string>{"LOMVIK.INI"});
  std::string expected = Fixture("default_lomvik.ini");
  expected.replace(expected.find("TimeOut=180"), 11, "TimeOut=42");
  EXPECT_EQ(tree.Read("exec/LOMVIK.INI"), expected);
}

// A slow reading of the file (each reading of the test clock is 10 ms of
// work, so the 159 lines of the defaults take over a second) shows the
// loading panel while it lasts; a reading that takes no time shows nothing.
TEST(IniReader, ASlowReadingShowsTheLoadingPanelAtAPersonsPace) {
  BbsTree tree;
  tree.Write("exec/lomvik.ini", Fixture("default_lomvik.ini"));
  for (const uint64_t msPerRead : {0u, 10u}) {
    SCOPED_TRACE(msPerRead);
    testing_frames::FrameRecorder backend;
    backend.SetAvailableRows(25);
    console::Console con(backend);
    con.SetTextMode(console::kModeC80);
    RecordingDialogs dialogs;
    ColorScheme s;
    backend.SetClockStepPerRead(msPerRead);
    viewer::ReadIniFileShown(con, dialogs, s, tree.Base());
    ExpectSameConfig(s, ColorScheme{});
    if (msPerRead == 0) {
      EXPECT_TRUE(backend.frames.empty());
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(testing_frames::ExpectPaced(backend, 0, 10));
    for (size_t i = 0; i < backend.frames.size(); ++i)
      EXPECT_EQ(backend.Text(i, 10, 25, 53), "│    Loading INI file..     │") << "frame " << i;
  }
}

}  // namespace

namespace {

constexpr uid_t kBbsUser = 65534;  // the folder's owner, the BBS's own account

// Runs `work` in a child with the BBS user's ids (group and user, no
// supplementary groups); true when it returned true.
bool AsBbsUser(const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kBbsUser, kBbsUser, kBbsUser) != 0 ||
        ::setresuid(kBbsUser, kBbsUser, kBbsUser) != 0)
      ::_exit(3);
    ::_exit(work() ? 0 : 1);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// A first run as root creates lomvik.ini with the owner and group of exec/
// and mode 0644 (from the 0755 folder), so the BBS's own user saves the
// colour editor's scheme over it afterwards; a shared 0775 folder gives 0664.
TEST(IniWriter, AFileCreatedByRootIsTheFoldersOwnersToSave) {
  ASSERT_EQ(::geteuid(), 0u) << "the test creates files as root";
  for (const mode_t folderMode : {mode_t{0755}, mode_t{0775}}) {
    SCOPED_TRACE(folderMode);
    BbsTree tree;
    ASSERT_EQ(::chmod(tree.Path("").c_str(), 0755), 0);  // the BBS user reaches the tree
    const std::string exec = tree.Path("exec");
    ASSERT_EQ(::chown(exec.c_str(), kBbsUser, kBbsUser), 0);
    ASSERT_EQ(::chmod(exec.c_str(), folderMode), 0);
    ColorScheme scheme;
    ASSERT_TRUE(Written(config::WriteIniFile(scheme, tree.Base())));
    struct stat st {};
    ASSERT_EQ(::stat(tree.Path("exec/lomvik.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kBbsUser);
    EXPECT_EQ(st.st_gid, kBbsUser);
    EXPECT_EQ(st.st_mode & 07777, folderMode & 0666);

    const bool saved = AsBbsUser([&tree] {
      ColorScheme changed;
      changed.TimeOut = 77;
      return Written(config::WriteIniFile(changed, tree.Base()));
    });
    EXPECT_TRUE(saved);
    EXPECT_NE(tree.Read("exec/lomvik.ini").find("TimeOut=77"), std::string::npos);
    ASSERT_EQ(::stat(tree.Path("exec/lomvik.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kBbsUser);
  }
}

// A save that fails tells the system's reason: here exec/ is root's and the
// BBS user may not write in it.
TEST(IniWriter, AFailedSaveTellsTheReason) {
  BbsTree tree;
  ASSERT_EQ(::chmod(tree.Path("").c_str(), 0755), 0);
  const bool told = AsBbsUser([&tree] {
    ColorScheme scheme;
    const config::IniReport r = config::WriteIniFile(scheme, tree.Base());
    const std::vector<console::Notice> notices = config::IniNotices(r);
    return r.outcome == config::IniOutcome::kNotWritten && notices.size() == 1 && notices[0].reason == EACCES &&
           notices[0].reasonInBox && notices[0].text.starts_with("Could not creat INI file:");
  });
  EXPECT_TRUE(told);
}
