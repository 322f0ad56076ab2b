// Who is on each node: node.dab and name.dat as the BBS writes them, the
// words of its node listing, the JSON of --nodes, and the u panel following
// node.dab. Every expected text is the BBS's own (src/sbbs3/userdat.c at
// commit 9e7bbc3092f96252da7cb44ecc0f9b38443a9052: node_vstatus,
// node_activity, node_connection_desc, nodestatus; nodedefs.h for the
// record and its values), written here as a literal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "stats/node_status.h"
#include "stats/nodes_now.h"
#include "stats/nodes_report.h"
#include "store/name_dat.h"
#include "store/node_dab.h"
#include "store/text_file.h"
#include "tests/test_program.h"
#include "tests/viewer_fixture.h"
#include "viewer/nodes_panel.h"

namespace {

using testing_program::BbsTree;

// node_t's fields packed as nodedefs.h lays them out: three bytes, four
// little-endian words, a little-endian double word.
struct Rec {
  // The members stand in the record's byte order, which designated initialisers must also follow.
  // The zero defaults let a case name just the fields it is about. Packed, they come to 3 + 4 * 2
  // + 4 = 15 bytes.
  uint8_t status = 0, errors = 0, action = 0;
  uint16_t useron = 0, connection = 0, misc = 0, aux = 0;
  uint32_t extaux = 0;
};
// Writes the record a byte at a time instead of copying the struct, so neither the compiler's
// padding (a Rec would normally take 16 bytes, not 15) nor the byte order of the host reaches the
// test data.
std::string Pack(const Rec& r) {
  std::string b;
  const auto word = [&b](uint32_t v, int bytes) {
    // Lowest byte first, and the shift binds tighter than the mask: 0x0105 over two bytes gives
    // 05, then 01.
    for (int i = 0; i < bytes; ++i) b += static_cast<char>(v >> (8 * i) & 0xFF);
  };
  // The comma operator runs the calls from left to right, so this sequence is the layout on disk.
  // Swapping two calls, or changing a width, moves the fields after it.
  word(r.status, 1), word(r.errors, 1), word(r.action, 1), word(r.useron, 2), word(r.connection, 2);
  word(r.misc, 2), word(r.aux, 2), word(r.extaux, 4);
  return b;
}

// A name.dat record as putusername writes it.
std::string NameRecord(std::string_view alias) {
  // The cut to 25 characters also keeps the subtraction below from wrapping round when an alias is
  // longer than the field.
  std::string r(alias.substr(0, 25));
  // An empty alias becomes 25 ETX bytes, which is how the tests make a deleted user. With the line
  // end a record takes 27 bytes.
  r.append(25 - r.size(), '\x03');
  return r + "\r\n";
}

// Takes just the pointer from the view and does not look at its length, so the caller must have
// kNodeRecordSize readable bytes behind it. The length can mislead here: a view made from a
// literal stops at the first zero byte, though the literal's storage goes on.
store::NodeRecord Parse(std::string_view bytes) {
  return store::ParseNodeRecord(std::span<const char, store::kNodeRecordSize>(bytes.data(), store::kNodeRecordSize));
}

TEST(NodeDab, RecordsReadFieldByFieldLittleEndian) {
  // Every field a different value, each byte of a word telling which end it is.
  const store::NodeRecord r = Parse("\x03\x02\x0B\x05\x01\xFD\xFF\x02\x12\x2D\x00\x78\x56\x34\x12");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.errors, 2);
  EXPECT_EQ(r.action, 11);
  // The bytes are 05 01. Read from the wrong end they would give 0x0501, so the two orders cannot
  // be confused.
  EXPECT_EQ(r.useron, 0x0105);
  EXPECT_EQ(r.connection, 0xFFFD);
  EXPECT_EQ(r.misc, 0x1202);
  // The bytes are 2D 00, and 0x2D is 45.
  EXPECT_EQ(r.aux, 45);
  EXPECT_EQ(r.extaux, 0x12345678u);
  // Node 1 of a real BBS's node.dab, the BBS stopped: offline, its last
  // caller user 1, in the chat section, by telnet.
  const store::NodeRecord real = Parse(std::string("\x05\x00\x13\x01\x00\xFF\xFF", 7) + std::string(8, '\0'));
  // Compares the whole record at once, in field order: the action 0x13 is 19 and the connection FF
  // FF is 0xFFFF. The bytes were built with an explicit length of 7 because they contain zeros,
  // and eight more zero bytes fill the record to 15.
  EXPECT_EQ(real, (store::NodeRecord{5, 0, 19, 1, 0xFFFF, 0, 0, 0}));
}

TEST(NodeDab, APartlyWrittenOrMissingFileIsToldNeverANode) {
  BbsTree tree;
  // 15 + 15 + 7 = 37 bytes, so the reader has to divide by the record size and report the
  // remainder apart from the nodes.
  tree.Write("ctrl/node.dab", Pack({.status = 3, .useron = 7}) + Pack({}) + std::string(7, '\x03'));
  store::PathResolver paths;
  // found case-blind
  const store::NodeDab dab = store::ReadNodeDab(tree.Path("CTRL/NODE.DAB"), paths);
  // A cut tail is not a failure: the whole records before it are still delivered, and the tail
  // shows in partialBytes.
  EXPECT_EQ(dab.error, 0);
  ASSERT_EQ(dab.nodes.size(), 2u);
  EXPECT_EQ(dab.nodes[0].useron, 7);
  EXPECT_EQ(dab.partialBytes, 7u);

  EXPECT_EQ(store::ReadNodeDab(tree.Path("ctrl/none.dab"), paths).error, ENOENT);
  // A FIFO in its place is refused at once (no reader would ever come).
  ASSERT_EQ(::mkfifo(tree.Path("ctrl/fifo.dab").c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader that lacked
  // this refusal would hang the test here instead of failing it.
  EXPECT_EQ(store::ReadNodeDab(tree.Path("ctrl/fifo.dab"), paths).error, EINVAL);
  std::filesystem::create_directories(tree.Path("ctrl/dir.dab"));
  // Just some error is asked for, since the code a directory gives depends on which step refuses
  // it.
  EXPECT_NE(store::ReadNodeDab(tree.Path("ctrl/dir.dab"), paths).error, 0);
}

// node.exb holds 128 bytes a node, with node n starting at (n - 1) * 128. Node 1 gets a record
// with no NUL in it, node 2 an ordinary text, and node 3 lies beyond the end of the file.
TEST(NodeDab, NodeExbTextEndsAtItsNulOrTheRecordsLastByte) {
  BbsTree tree;
  std::string exb(128, 'a');
  exb += "playing chess";
  // Fills the second record to its full 128 bytes, so the file ends exactly where node 3 would
  // begin.
  exb.append(256 - exb.size(), '\0');
  tree.Write("ctrl/node.exb", exb);
  store::PathResolver paths;
  EXPECT_EQ(store::ReadNodeExt(tree.Path("ctrl/node.exb"), paths, 2), "playing chess");
  // All 128 bytes are 'a', yet 127 come back: the last byte counts as the terminator's place even
  // when no NUL stands there. Reading on would run into node 2's text.
  EXPECT_EQ(store::ReadNodeExt(tree.Path("ctrl/node.exb"), paths, 1), std::string(127, 'a'));
  EXPECT_EQ(store::ReadNodeExt(tree.Path("ctrl/node.exb"), paths, 3), "");  // past its end
}

TEST(NameDat, AliasesDeletedUsersAndNumbersPastTheEnd) {
  BbsTree tree;
  // Users 1 and 3 named, 2 deleted (all ETX), a 25-character alias whole,
  // then a record cut before its line end: not a user.
  tree.Write("data/user/name.dat", NameRecord("Nightowl") + NameRecord("") + NameRecord("Wizard of the North Lakes") +
                                       NameRecord("Half").substr(0, 26));
  store::PathResolver paths;
  store::NameDat names;
  ASSERT_TRUE(names.Open(tree.Path("data/user/name.dat"), paths));
  // The file is 3 * 27 + 26 = 107 bytes. The fourth record has its carriage return but not its
  // line feed, so it does not count, and looking up user 4 below gives kPastEnd.
  EXPECT_EQ(names.Records(), 3u);
  // Tells apart the reasons a lookup can yield no alias. Number 0 has its own answer, since users
  // count from 1, and 65535 is the largest number the record's 16-bit useron can hold.
  const struct {
    uint32_t number;
    store::NameFound found;
    std::string alias;
  } cases[] = {
      {1, store::NameFound::kNamed, "Nightowl"},
      {2, store::NameFound::kDeleted, ""},
      {3, store::NameFound::kNamed, "Wizard of the North Lakes"},
      {4, store::NameFound::kPastEnd, ""},
      {65535, store::NameFound::kPastEnd, ""},
      {0, store::NameFound::kNoNumber, ""},
  };
  for (const auto& c : cases) {
    const store::UserName u = names.Lookup(c.number);
    // The number is streamed into the message because a failure inside the loop would not
    // otherwise say which case it was.
    EXPECT_EQ(u.found, c.found) << c.number;
    EXPECT_EQ(u.alias, c.alias) << c.number;
  }
  // A fresh object, so nothing of the file opened above can answer. After a failed Open a lookup
  // must say kNoFile, not kPastEnd, because the listing words the two differently.
  store::NameDat none;
  EXPECT_FALSE(none.Open(tree.Path("data/user/missing.dat"), paths));
  EXPECT_EQ(none.Lookup(1).found, store::NameFound::kNoFile);
}

// The node listing's words for records, user 5 being "Ada" in name.dat.
struct ListingCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold just letters,
  // digits or underscores, as GoogleTest requires.
  const char* name;
  Rec rec;
  std::string line;  // NodeLine
  // The state alone, without user, action, connection, flags or errors. For a node in use it
  // differs from the line: "In use" against "Ada reading messages via telnet".
  std::string status;
  bool named;  // "Ada" named as the user
};

class NodeListing : public ::testing::TestWithParam<ListingCase> {};

// The names that the record's aux selects from, and the two lists count differently. Gurus count
// from 0, so aux 1 is Oracle and an aux past the list falls back to the first. Programs count from
// 1, so aux 2 is Trade Wars 2002 and aux 0 means the menu. Reordering a list changes the expected
// lines.
stats::BoardNames Board() {
  stats::BoardNames b;
  b.sysop = "Pat";
  b.gurus = {"The Guru", "Oracle"};
  b.programs = {{"LORD", "Legend of the Red Dragon"}, {"TW2002", "Trade Wars 2002"}};
  return b;
}

// Sends each case along the path real data takes: packed to bytes, parsed back, described, then
// worded. A wrong offset in the parser would therefore show up here as wrong words.
TEST_P(NodeListing, WordsTheNodeAsTheBbsDoes) {
  const ListingCase& c = GetParam();
  stats::NodeContext ctx;
  // The lookup succeeds for all the cases, so where no user is named it is the node's status that
  // withheld the name, not a failed search.
  ctx.user = {store::NameFound::kNamed, "Ada"};
  ctx.nameRecords = 9;
  const store::NodeRecord r = Parse(Pack(c.rec));
  const stats::NodeView v = stats::DescribeNode(4, r, ctx, Board());
  EXPECT_EQ(stats::NodeLine(v), c.line);
  EXPECT_EQ(v.status, c.status);
  EXPECT_EQ(v.user.has_value(), c.named);
}

// The top values of the connection word stand for protocols and not speeds. 0 is worded "Locally",
// and an ordinary value such as 2400 is taken as a rate, "at 2400bps".
constexpr uint16_t kTelnet = 0xFFFF, kRlogin = 0xFFFE, kSsh = 0xFFFD, kRaw = 0xFFFC, kSftp = 0xFFFB;
// Some expected texts are derived. ETA: 750 minutes is 12 hours and 30 minutes, so 12:30 pm; 780
// is 13:00, so 01:00 pm; 0 must read 12:00 am, not 00:00. Chat: aux 0x0105 is channel 5, as the
// low byte alone is the channel. Flags: 0x0207 has four bits set and gives four words, while bit 3
// in the "errors" case adds no word. The error count also switches from "1 error" to "3 errors".
INSTANTIATE_TEST_SUITE_P(
    Records, NodeListing,
    ::testing::Values(
        // The user of a waiting node is its last caller's, stale: never named.
        ListingCase{"waiting", {.status = 0, .useron = 5}, "Waiting for connection", "Waiting for connection", false},
        ListingCase{"logon",
                    {.status = 1, .useron = 5, .connection = kTelnet},
                    "At login prompt via telnet",
                    "At login prompt",
                    false},
        ListingCase{"newuser",
                    {.status = 2, .connection = kSsh},
                    "New user applying for access via ssh",
                    "New user applying for access",
                    false},
        ListingCase{"inuse",
                    {.status = 3, .action = 1, .useron = 5, .connection = kTelnet},
                    "Ada reading messages via telnet",
                    "In use",
                    true},
        ListingCase{"quiet",
                    {.status = 4, .action = 2, .useron = 5, .connection = kRlogin},
                    "Ada reading mail via rlogin [quietly]",
                    "In use (quietly)",
                    true},
        ListingCase{"offline", {.status = 5, .action = 19, .useron = 5}, "Offline", "Offline", false},
        ListingCase{"netting", {.status = 6}, "Networking", "Networking", false},
        ListingCase{"eventwait",
                    {.status = 7},
                    "Waiting for all nodes to become inactive",
                    "Waiting for all nodes to become inactive",
                    false},
        ListingCase{"eventrun", {.status = 8}, "Running external event", "Running external event", false},
        ListingCase{"limbo",
                    {.status = 9, .aux = 3},
                    "Waiting for node 3 to finish external event",
                    "Waiting for node 3 to finish external event",
                    false},
        ListingCase{"logout", {.status = 10, .useron = 5}, "Logging out Ada", "Logging out Ada", true},
        ListingCase{"badstatus", {.status = 11, .useron = 5}, "Unknown status 11", "Unknown status 11", false},
        ListingCase{"badaction",
                    {.status = 3, .action = 26, .useron = 5, .connection = kTelnet},
                    "Ada unknown user action 26 via telnet",
                    "In use",
                    true},
        ListingCase{"locally",
                    {.status = 3, .action = 9, .useron = 5, .connection = 0},
                    "Ada changing defaults Locally",
                    "In use",
                    true},
        ListingCase{"rate",
                    {.status = 3, .action = 10, .useron = 5, .connection = 2400},
                    "Ada at transfer menu at 2400bps",
                    "In use",
                    true},
        ListingCase{"raw",
                    {.status = 3, .action = 14, .useron = 5, .connection = kRaw},
                    "Ada listing files via raw",
                    "In use",
                    true},
        ListingCase{"sftp",
                    {.status = 3, .action = 12, .useron = 5, .connection = kSftp},
                    "Ada uploading via sftp",
                    "In use",
                    true},
        // The ETA of a download: aux minutes after midnight, on a 12-hour clock.
        ListingCase{"eta0",
                    {.status = 3, .action = 11, .useron = 5, .connection = kSsh, .aux = 0},
                    "Ada downloading ETA 12:00 am via ssh",
                    "In use",
                    true},
        ListingCase{"eta59",
                    {.status = 3, .action = 11, .useron = 5, .connection = kSsh, .aux = 59},
                    "Ada downloading ETA 12:59 am via ssh",
                    "In use",
                    true},
        ListingCase{"eta750",
                    {.status = 3, .action = 11, .useron = 5, .connection = kSsh, .aux = 750},
                    "Ada downloading ETA 12:30 pm via ssh",
                    "In use",
                    true},
        ListingCase{"eta780",
                    {.status = 3, .action = 11, .useron = 5, .connection = kSsh, .aux = 780},
                    "Ada downloading ETA 01:00 pm via ssh",
                    "In use",
                    true},
        ListingCase{"eta1439",
                    {.status = 3, .action = 11, .useron = 5, .connection = kSsh, .aux = 1439},
                    "Ada downloading ETA 11:59 pm via ssh",
                    "In use",
                    true},
        ListingCase{"xtrnmenu",
                    {.status = 3, .action = 8, .useron = 5, .connection = kTelnet, .aux = 0},
                    "Ada at external program menu via telnet",
                    "In use",
                    true},
        ListingCase{"xtrnbyaux",
                    {.status = 3, .action = 8, .useron = 5, .connection = kTelnet, .aux = 2},
                    "Ada running Trade Wars 2002 via telnet",
                    "In use",
                    true},
        ListingCase{"xtrnnumber",
                    {.status = 3, .action = 8, .useron = 5, .connection = kTelnet, .aux = 9},
                    "Ada running external program #9 via telnet",
                    "In use",
                    true},
        ListingCase{"sysopchat",
                    {.status = 3, .action = 16, .useron = 5, .connection = kTelnet},
                    "Ada chatting with Pat via telnet",
                    "In use",
                    true},
        ListingCase{"globalchat",
                    {.status = 3, .action = 17, .useron = 5, .connection = kTelnet},
                    "Ada in multinode global chat channel via telnet",
                    "In use",
                    true},
        ListingCase{"channel",
                    {.status = 3, .action = 17, .useron = 5, .connection = kTelnet, .aux = 0x0105},
                    "Ada in multinode chat channel 5 via telnet",
                    "In use",
                    true},
        ListingCase{"guru",
                    {.status = 3, .action = 18, .useron = 5, .connection = kTelnet, .aux = 1},
                    "Ada chatting with Oracle via telnet",
                    "In use",
                    true},
        ListingCase{"nosuchguru",
                    {.status = 3, .action = 18, .useron = 5, .connection = kTelnet, .aux = 7},
                    "Ada chatting with The Guru via telnet",
                    "In use",
                    true},
        ListingCase{"localchat",
                    {.status = 3, .action = 22, .useron = 5, .connection = kTelnet},
                    "Ada in local chat with Pat via telnet",
                    "In use",
                    true},
        ListingCase{"privatechat",
                    {.status = 3, .action = 22, .useron = 5, .connection = kTelnet, .aux = 2},
                    "Ada in private chat with node 2 via telnet",
                    "In use",
                    true},
        ListingCase{"paging",
                    {.status = 3, .action = 23, .useron = 5, .connection = kTelnet, .aux = 4},
                    "Ada paging node 4 for private chat via telnet",
                    "In use",
                    true},
        ListingCase{"device",
                    {.status = 3, .action = 24, .useron = 5, .connection = kTelnet, .aux = 2},
                    "Ada retrieving from device #2 via telnet",
                    "In use",
                    true},
        ListingCase{"custom",
                    {.status = 3, .action = 25, .useron = 5, .connection = kTelnet},
                    "Ada performing custom action via telnet",
                    "In use",
                    true},
        ListingCase{"qwk",
                    {.status = 3, .action = 21, .useron = 5, .connection = kTelnet},
                    "Ada transferring QWK packet via telnet",
                    "In use",
                    true},
        // The flags a sysop acts on, in the listing's order, and the errors.
        ListingCase{"flags",
                    {.status = 0, .errors = 1, .misc = 0x0207},
                    "Waiting for connection [locked, down after logoff, interrupted, anonymous] 1 error",
                    "Waiting for connection",
                    false},
        ListingCase{"errors", {.status = 5, .errors = 3, .misc = 1 << 3}, "Offline 3 errors", "Offline", false}),
    [](const ::testing::TestParamInfo<ListingCase>& i) { return std::string(i.param.name); });

// Covers what the table cannot, as its context is fixed. The suite name does not clash with the
// parameterised one, whose tests run under the prefix "Records/".
TEST(NodeListing, ExtendedActionProgramCodeAndUnknownUsers) {
  const stats::BoardNames board = Board();
  stats::NodeContext ctx;
  ctx.user = {store::NameFound::kNamed, "Ada"};
  // NODE_EXT: the action is node.exb's text, its Ctrl-A codes out (Ctrl-A
  // "<" takes back a character, Ctrl-A "Z" ends the text), a bell too.
  ctx.ext =
      "\x01hplaying \x01"
      "cchesx\x01<s\x07\x01Zgone";
  // Bit 12 of misc makes the text replace action 1, otherwise "reading messages". Step by step:
  // the colour codes go, "chesx" loses its x to Ctrl-A "<", the s follows, the bell is dropped and
  // "gone" lies after the end mark. The literal above is split in two because c is a hex digit and
  // would be swallowed by the \x01 escape before it.
  const Rec ext{.status = 3, .action = 1, .useron = 5, .connection = kTelnet, .misc = 1 << 12};
  EXPECT_EQ(stats::NodeLine(stats::DescribeNode(1, Parse(Pack(ext)), ctx, board)), "Ada playing chess via telnet");
  // The program's code from status.ini wins over aux, case-blind; a code
  // xtrn.ini lacks is named as a code.
  ctx.ext.clear();
  // Here aux 2 alone would give Trade Wars 2002, so getting the other title proves that the code
  // was preferred.
  const Rec xtrn{.status = 3, .action = 8, .useron = 5, .connection = kTelnet, .aux = 2};
  ctx.xtrn = "lord";
  EXPECT_EQ(*stats::DescribeNode(1, Parse(Pack(xtrn)), ctx, board).action, "running Legend of the Red Dragon");
  ctx.xtrn = "CHESS";
  // aux 40 lies beyond the two programs on the board. The unknown code is still shown rather than
  // "#40", being the more telling of the two.
  const Rec far{.status = 3, .action = 8, .useron = 5, .connection = kTelnet, .aux = 40};
  EXPECT_EQ(*stats::DescribeNode(1, Parse(Pack(far)), ctx, board).action, "running external program CHESS");

  // A user name.dat cannot name: no name at all, and the reason told.
  const Rec inuse{.status = 3, .action = 0, .useron = 300, .connection = kTelnet};
  const struct {
    store::NameFound found;
    std::string problem;
  } unnamed[] = {
      {store::NameFound::kPastEnd, "user #300 is past the end of name.dat (12 users)"},
      {store::NameFound::kDeleted, "user #300 is a deleted user in name.dat"},
      {store::NameFound::kNoFile, "name.dat could not be read"},
  };
  for (const auto& u : unnamed) {
    stats::NodeContext c;
    // An alias is supplied although the lookup failed: the result must be judged by found, not by
    // whether alias is empty.
    c.user = {u.found, "Stale"};
    c.nameRecords = 12;
    const stats::NodeView v = stats::DescribeNode(2, Parse(Pack(inuse)), c, board);
    EXPECT_FALSE(v.user.has_value());
    EXPECT_EQ(v.problem, u.problem);
    // The number takes the name's place, so the line still tells who is on, while the reason stays
    // in problem.
    EXPECT_EQ(stats::NodeLine(v), "user #300 at main menu via telnet");
  }
  stats::NodeContext none;
  none.user = {store::NameFound::kNoNumber, {}};
  const Rec logout{.status = 10, .useron = 0};
  const stats::NodeView v = stats::DescribeNode(3, Parse(Pack(logout)), none, board);
  // The table's "logout" case gives "Logging out Ada". With no user the status must end cleanly,
  // without a trailing space or a "#0".
  EXPECT_EQ(v.status, "Logging out");
  EXPECT_EQ(v.problem, "no user number in the record");
}

TEST(NodesJson, OneObjectANodeInUtf8WithNullsWhereNothingIsNamed) {
  stats::NodeContext ctx;
  // CP437 ö, a quote, a backslash, ESC
  ctx.user = {store::NameFound::kNamed, "Bj\x94rn \"B\"\\\x1b"};
  // Bit 1 of misc is the "locked" flag expected below.
  const Rec inuse{.status = 3, .errors = 2, .action = 1, .useron = 71, .connection = kTelnet, .misc = 1 << 1};
  // Same user number as the node in use, but waiting. The JSON keeps user_number 71 and leaves
  // user and problem null, because a stale caller is not an error.
  const Rec waiting{.status = 0, .useron = 71};
  const std::vector<stats::NodeView> nodes = {stats::DescribeNode(1, Parse(Pack(inuse)), ctx, Board()),
                                              stats::DescribeNode(2, Parse(Pack(waiting)), ctx, Board())};
  EXPECT_EQ(
      stats::NodesJson(nodes),
      "{\"node\":1,\"status_code\":3,\"status\":\"In use\",\"action_code\":1,\"action\":\"reading messages\","
      "\"user_number\":71,\"user\":\"Bj\xC3\xB6rn \\\"B\\\"\\\\\\u001b\",\"connection\":\"via telnet\",\"errors\":2,"
      "\"flags\":[\"locked\"],\"problem\":null}\n"
      "{\"node\":2,\"status_code\":0,\"status\":\"Waiting for connection\",\"action_code\":0,\"action\":null,"
      "\"user_number\":71,\"user\":null,\"connection\":null,\"errors\":0,\"flags\":[],\"problem\":null}\n");
  // The same nodes as plain text: the quote and backslash stand unescaped, and ESC is left out
  // altogether, so a name cannot send control sequences to the terminal.
  EXPECT_EQ(stats::NodesTable(nodes),
            "Node  1: Bj\xC3\xB6rn \"B\"\\ reading messages via telnet [locked] 2 errors\n"
            "Node  2: Waiting for connection\n");
}

// A tree with main.ini naming three nodes, xtrn.ini, a status.ini, and the
// record of only two of them in node.dab, the second being written.
TEST(NodesNow, ReadsTheTreeAndTellsWhatIsWrong) {
  BbsTree tree;
  // The node directories are given relative to ctrl, so "../node2/" leads to the node2 directory
  // where status.ini is written below.
  tree.Write("ctrl/main.ini",
             "name=Vertrauen\noperator=Pat\n[node_dir]\n\t1=../node1/\n\t2=../node2/\n\t3=../node3/\n");
  tree.Write("ctrl/xtrn.ini",
             "[prog:GAMES:LORD]\n\tname=Legend of the Red Dragon\n[prog:GAMES:BRE]\n\tname=Barren Realms\n");
  tree.Write("node2/status.ini", "status=3\naction=8\nxtrn=BRE\n");
  tree.Write("data/user/name.dat", NameRecord("Nightowl") + NameRecord("Ada"));
  // Node 2's aux of 1 names the first program, LORD, while its status.ini says BRE, so the two
  // sources disagree on purpose. The last two bytes start a third record.
  tree.Write("ctrl/node.dab", Pack({.status = 4, .action = 16, .useron = 2, .connection = kSsh}) +
                                  Pack({.status = 3, .action = 8, .useron = 1, .connection = kTelnet, .aux = 1}) +
                                  std::string("\x03\x00", 2));
  store::PathResolver paths;
  const stats::NodesNow now = stats::ReadNodesNow(tree.Base(), paths);
  // Finding something to remark on is not an error: the nodes that could be read are returned, and
  // the shortcomings go to notices.
  ASSERT_EQ(now.error, 0);
  ASSERT_EQ(now.nodes.size(), 2u);
  // Joins three files: user 2 is the second record of name.dat, "Pat" is the operator in main.ini,
  // and status 4 adds "[quietly]".
  EXPECT_EQ(stats::NodeLine(now.nodes[0]), "Ada chatting with Pat via ssh [quietly]");
  EXPECT_EQ(stats::NodeLine(now.nodes[1]), "Nightowl running Barren Realms via telnet");
  EXPECT_EQ(now.notices,
            (std::vector<std::string>{"node.dab ends in 2 bytes of a record not yet whole (being written?)",
                                      "node.dab holds 2 of the 3 nodes main.ini names"}));
  BbsTree empty;
  // With no files at all the answer is an error, not an empty list that would look like a board
  // without nodes.
  EXPECT_EQ(stats::ReadNodesNow(empty.Base(), paths).error, ENOENT);
}

// Joins text and colours for each row, counted from 1, so that comparing two snapshots also
// catches a cell whose colour alone changed.
std::vector<std::string> WholeScreen(console::Console& con) {
  std::vector<std::string> rows;
  for (int r = 1; r <= con.Rows(); ++r)
    rows.push_back(testing_screen::RowText(con, r) + testing_screen::RowAttrs(con, r));
  return rows;
}

// The u panel over a tree whose node 2 changes while it is open.
class NodesPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    v_.P().paths.BaseDir = tree_.Base();
    tree_.Write("data/user/name.dat", NameRecord("Nightowl") + NameRecord("Ada") + NameRecord("Skywalker"));
    // Node 2 waits with user 3 still in its record, so Skywalker must not show up until the test
    // changes the status.
    tree_.Write("ctrl/node.dab", Pack({.status = 3, .action = 1, .useron = 2, .connection = kTelnet}) +
                                     Pack({.status = 0, .useron = 3}));
    v_.Load({"@  10:00p  Sun Jan 03 2027            Node   1"});
    // The log goes by two names: the DOS path the viewer shows and the real path on disk. The
    // second is the one the backend is expected to watch again after the panel closes.
    v_.P().follow.watched = "/SBBS/DATA/LOGS/010327.LOG";
    v_.P().follow.logOnDisk = tree_.Path("data/logs/010327.log");
  }
  // Declared before the viewer and so destroyed after it, which keeps the directory in place for
  // as long as the viewer may still use its paths.
  BbsTree tree_;
  testing_viewer::Viewer v_;
};

TEST_F(NodesPanel, FollowsNodeDabAndMarksTheWatchedUser) {
  // Lower case and just part of the alias, so the match with "Skywalker" must ignore case and
  // accept a fragment.
  v_.P().scheme.UserWatchName = "sky";
  const auto before = WholeScreen(v_.Con());
  v_.backend.record = true;
  // At second 5 node 2 takes a call: Skywalker, the watched user.
  const uint32_t t = v_.backend.Clock();
  // RunCommand does not return until the panel closes, so whatever is to happen while it is open
  // has to be scheduled beforehand, against the backend's clock.
  v_.backend.ScheduleFileChange(t + 5, [this] {
    tree_.Write("ctrl/node.dab", Pack({.status = 3, .action = 1, .useron = 2, .connection = kTelnet}) +
                                     Pack({.status = 3, .action = 2, .useron = 3, .connection = kSsh}));
  });
  // Comes after both moments looked at, t + 2 and t + 7. A key arriving earlier would close the
  // panel before the change at t + 5 was drawn.
  v_.backend.AddKey('x', t + 9);
  app::RunCommand(v_.P(), 'u');
  const testing_viewer::RecordingBackend::Frame* early = v_.backend.LastAt(t + 2);
  const testing_viewer::RecordingBackend::Frame* late = v_.backend.LastAt(t + 7);
  ASSERT_NE(early, nullptr);
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(early->Text(4, 1, 20), "┌─ Who is on now ───");
  EXPECT_EQ(early->Text(5, 2, 21), " 2 nodes, 1 in use  ");
  // Columns 2 to 41 are 40 characters, so the comparison itself stops before the last t of
  // "telnet".
  EXPECT_EQ(early->Text(6, 2, 41), " Node  1: Ada reading messages via telne");
  EXPECT_EQ(early->Text(7, 2, 41), " Node  2: Waiting for connection        ");
  EXPECT_EQ(early->Attrs(6, 3, 3), "1F");  // in use: white on blue
  EXPECT_EQ(early->Attrs(7, 3, 3), "17");  // waiting: light grey
  EXPECT_EQ(late->Text(5, 2, 21), " 2 nodes, 2 in use  ");
  EXPECT_EQ(late->Text(7, 2, 41), "■Node  2: Skywalker reading mail via ssh");
  EXPECT_EQ(late->Attrs(7, 2, 3), "1E 1E");  // the watched user: yellow, marked
  // Node 1 keeps a blank where the mark goes, so the mark belongs to the watched user and not to a
  // node merely in use.
  EXPECT_EQ(late->Text(6, 2, 2), " ");
  // Closed by the key, the screen is back and the watch follows the log again.
  EXPECT_EQ(WholeScreen(v_.Con()), before);
  EXPECT_EQ(v_.backend.WatchedPath(), tree_.Path("data/logs/010327.log"));
  // An ordinary key closes just the panel; it must not be passed on as a request to leave the
  // viewer.
  EXPECT_NE(v_.View().KeyCode, store::kQuitCode);
  EXPECT_EQ(v_.backend.KeysLeft(), 0u);
}

TEST_F(NodesPanel, MovesAlongAListLongerThanThePanel) {
  std::string dab;
  for (int n = 1; n <= 30; ++n) dab += Pack({.status = 0});
  tree_.Write("ctrl/node.dab", dab);
  v_.backend.record = true;
  const uint32_t t = v_.backend.Clock();
  // The keys fall on even seconds and the frames are taken on the odd ones between them, so a
  // frame shows the effect of exactly one more key than the frame before.
  v_.backend.AddExtended(console::kScanEnd, t + 2);
  v_.backend.AddExtended(console::kScanUp, t + 4);
  v_.backend.AddExtended(console::kScanHome, t + 6);
  v_.backend.AddKey('x', t + 8);
  app::RunCommand(v_.P(), 'u');
  // 18 rows of the list on 25 rows: rows 6 to 23.
  const auto first = v_.backend.LastAt(t + 1), end = v_.backend.LastAt(t + 3), up = v_.backend.LastAt(t + 5),
             home = v_.backend.LastAt(t + 7);
  // LastAt gives pointers, so a missing frame has to stop the test here, before they are followed.
  ASSERT_TRUE(first && end && up && home);
  EXPECT_EQ(first->Text(6, 2, 11), " Node  1: ");
  EXPECT_EQ(first->Text(23, 2, 11), " Node 18: ");
  EXPECT_EQ(first->Text(24, 2, 36), " Up Down PgUp PgDn Home End: move  ");
  // The last page stays full: with 30 nodes and 18 rows the top one is 30 - 18 + 1 = 13.
  EXPECT_EQ(end->Text(6, 2, 11), " Node 13: ");
  EXPECT_EQ(end->Text(23, 2, 11), " Node 30: ");
  // Up moves the list itself by one row, from 13 to 12, and not a cursor within it.
  EXPECT_EQ(up->Text(6, 2, 11), " Node 12: ");
  EXPECT_EQ(home->Text(6, 2, 11), " Node  1: ");
  EXPECT_EQ(v_.backend.KeysLeft(), 0u);
}

TEST_F(NodesPanel, TellsAMissingNodeDabAndF10Quits) {
  // SetUp has written the file, so it is taken away before the panel opens.
  std::filesystem::remove(tree_.Path("ctrl/node.dab"));
  v_.backend.record = true;
  const uint32_t t = v_.backend.Clock();
  v_.backend.AddExtended(console::kScanF10, t + 1);
  app::RunCommand(v_.P(), 'u');
  // The frame from the opening second, before F10 arrives at t + 1.
  const testing_viewer::RecordingBackend::Frame* shown = v_.backend.LastAt(t);
  ASSERT_NE(shown, nullptr);
  // The 3 extra characters are the leading space and the ": " after the path, so the check holds
  // whatever the length of the temporary directory's name.
  EXPECT_EQ(shown->Text(5, 2, 60).substr(0, tree_.Path("ctrl/node.dab").size() + 3),
            " " + tree_.Path("ctrl/node.dab") + ": ");
  // Searched for across the row, because its column depends on the length of the path before it.
  EXPECT_NE(shown->Text(5, 2, 78).find("No such file or directory"), std::string::npos);
  EXPECT_EQ(shown->Attrs(5, 3, 3), "1C");  // light red
  // Unlike the 'x' in the first panel test, F10 goes beyond the panel and leaves the quit code for
  // the viewer.
  EXPECT_EQ(v_.View().KeyCode, store::kQuitCode);
}

}  // namespace
