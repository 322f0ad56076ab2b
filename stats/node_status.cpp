#include "stats/node_status.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace stats {
namespace {

// How a status is listed (nodestatus): the text, and whether the user, the
// action and the connection follow it.
struct StatusText {
  std::string_view text;  // "%s" the user's alias, "%d" the node in aux
  bool user, action, connection;
};
// node_vstatus's default texts, by enum node_status.
constexpr std::array<StatusText, 11> kStatuses = {{
    {"Waiting for connection", false, false, false},
    {"At login prompt", false, false, true},
    {"New user applying for access", false, false, true},
    {"In use", true, true, true},
    {"In use (quietly)", true, true, true},
    {"Offline", false, false, false},
    {"Networking", false, false, false},
    {"Waiting for all nodes to become inactive", false, false, false},
    {"Running external event", false, false, false},
    {"Waiting for node %d to finish external event", false, false, false},
    {"Logging out %s", true, false, false},
}};

// node_activity's default texts, by enum node_action. The ones that take a
// name or a number are filled by ActionText.
constexpr std::array<std::string_view, 26> kActions = {{
    "at main menu",                      // NODE_MAIN
    "reading messages",                  // NODE_RMSG
    "reading mail",                      // NODE_RMAL
    "sending mail",                      // NODE_SMAL
    "reading text files",                // NODE_RTXT
    "reading sent mail",                 // NODE_RSML
    "posting message",                   // NODE_PMSG
    "posting auto-message",              // NODE_AMSG
    "at external program menu",          // NODE_XTRN, aux 0; else "running ..."
    "changing defaults",                 // NODE_DFLT
    "at transfer menu",                  // NODE_XFER
    "downloading",                       // NODE_DLNG
    "uploading",                         // NODE_ULNG
    "transferring bidirectional",        // NODE_BXFR
    "listing files",                     // NODE_LFIL
    "logging on",                        // NODE_LOGN
    "chatting with %s",                  // NODE_LCHT: the sysop
    "in multinode global chat channel",  // NODE_MCHT, aux 0; else "in multinode chat channel %d"
    "chatting with %s",                  // NODE_GCHT: the guru
    "in chat section",                   // NODE_CHAT
    "performing sysop activities",       // NODE_SYSP
    "transferring QWK packet",           // NODE_TQWK
    // NODE_PCHT, aux 0: the sysop; else "in private chat with node %u"
    "in local chat with %s",
    "paging node %u for private chat",  // NODE_PAGE
    "retrieving from device #%d",       // NODE_RFSD
    "performing custom action",         // NODE_CUSTOM
}};
enum Action : uint8_t { kLocalChat = 16, kMultiChat = 17, kGuruChat = 18, kPrivateChat = 22, kPage = 23, kDevice = 24 };

struct ConnectionName {
  uint16_t value;
  std::string_view text;
};
// node_connection_desc; any other value is a rate, "at %ubps".
constexpr ConnectionName kConnections[] = {
    {0, "Locally"},      {0xFFFF, "via telnet"}, {0xFFFE, "via rlogin"},
    {0xFFFD, "via ssh"}, {0xFFFB, "via sftp"},   {0xFFFC, "via raw"},
};

constexpr std::string_view kRunning = "running";  // NodeActivityRunningXtrn's default

template <typename... Args>
std::string Format(std::string_view format, Args... args) {
  char out[256];
  std::snprintf(out, sizeof out, std::string(format).c_str(), args...);
  return out;
}

// The program's name as node_activity finds it: the node's status.ini code
// among xtrn.ini's programs, else the program numbered aux; else its code,
// else its number.
std::string XtrnText(const store::NodeRecord& r, const NodeContext& c, const BoardNames& names) {
  if (c.xtrn) {
    for (const BoardNames::Program& prog : names.programs)
      if (prog.code.size() == c.xtrn->size() &&
          std::equal(prog.code.begin(), prog.code.end(), c.xtrn->begin(), [](char a, char b) {
            return (a >= 'a' && a <= 'z' ? a - 32 : a) == (b >= 'a' && b <= 'z' ? b - 32 : b);
          }))
        return std::string(kRunning) + " " + prog.name;
  }
  if (r.aux >= 1 && r.aux <= names.programs.size())
    return std::string(kRunning) + " " + names.programs[r.aux - 1u].name;
  if (c.xtrn) return std::string(kRunning) + " external program " + *c.xtrn;
  return Format("%.*s external program #%d", static_cast<int>(kRunning.size()), kRunning.data(), int{r.aux});
}

// The ETA of a download, aux minutes after midnight, as nodestatus adds it.
std::string DownloadEta(uint16_t aux) {
  const int hours = aux / 60, minutes = aux - hours * 60;
  const int hour = hours == 0 ? 12 : hours > 12 ? hours - 12 : hours;
  return Format(" ETA %02d:%02d %s", hour, minutes, hours >= 12 ? "pm" : "am");
}

std::string ActionText(const store::NodeRecord& r, const NodeContext& c, const BoardNames& names) {
  if (r.misc & kNodeExt) return WithoutCodes(c.ext);
  if (r.action >= kActions.size()) return Format("unknown user action %d", int{r.action});
  const std::string_view text = kActions[r.action];
  std::string out;
  switch (r.action) {
    case kNodeActionXtrn: out = r.aux == 0 ? std::string(text) : XtrnText(r, c, names); break;
    case kLocalChat: out = Format(text, names.sysop.c_str()); break;
    case kMultiChat: out = r.aux == 0 ? std::string(text) : Format("in multinode chat channel %d", r.aux & 0xFF); break;
    case kGuruChat: {
      const size_t guru = r.aux < names.gurus.size() ? r.aux : 0;
      out = Format(text, names.gurus.empty() ? "The Guru" : names.gurus[guru].c_str());
      break;
    }
    case kPrivateChat:
      out = r.aux == 0 ? Format(text, names.sysop.c_str()) : Format("in private chat with node %u", unsigned{r.aux});
      break;
    case kPage: out = Format(text, unsigned{r.aux}); break;
    case kDevice: out = Format(text, int{r.aux}); break;
    default: out = std::string(text);
  }
  if (r.action == kNodeActionDownload) out += DownloadEta(r.aux);
  return out;
}

std::string UserProblem(uint16_t number, const NodeContext& c) {
  switch (c.user.found) {
    case store::NameFound::kNamed: return {};
    case store::NameFound::kDeleted: return Format("user #%u is a deleted user in name.dat", unsigned{number});
    case store::NameFound::kPastEnd:
      return Format("user #%u is past the end of name.dat (%u users)", unsigned{number}, c.nameRecords);
    case store::NameFound::kNoNumber: return "no user number in the record";
    case store::NameFound::kNoFile: return "name.dat could not be read";
  }
  return {};
}

void AddProblem(std::string& problems, std::string_view problem) {
  if (problem.empty()) return;
  if (!problems.empty()) problems += "; ";
  problems += problem;
}

}  // namespace

bool StatusNamesUser(uint8_t status) { return status < kStatuses.size() && kStatuses[status].user; }

std::string ConnectionText(uint16_t connection) {
  for (const ConnectionName& c : kConnections)
    if (c.value == connection) return std::string(c.text);
  return Format("at %ubps", unsigned{connection});
}

std::string WithoutCodes(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 1) {
      // A Ctrl-A code: the letter goes with it; "Z" ends the text, "<"
      // takes back the character before.
      ++i;
      if (i >= text.size() || text[i] == 'Z') break;
      if (text[i] == '<' && !out.empty()) out.pop_back();
    } else if (c >= 32 && c != 127) {
      out += text[i];
    }
  }
  return out;
}

bool NamesWatchedUser(std::string_view alias, std::string_view watched) {
  if (watched.empty()) return false;
  const auto upper = [](std::string_view s) {
    std::string u(s);
    for (char& ch : u) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    return u;
  };
  return upper(alias).find(upper(watched)) != std::string::npos;
}

NodeView DescribeNode(int node, const store::NodeRecord& r, const NodeContext& c, const BoardNames& names) {
  NodeView v;
  v.node = node;
  v.record = r;
  if (r.status >= kStatuses.size()) {
    v.status = Format("Unknown status %u", unsigned{r.status});
    AddProblem(v.problem, "status out of range");
  } else {
    const StatusText& s = kStatuses[r.status];
    if (s.user) {
      AddProblem(v.problem, UserProblem(r.useron, c));
      if (c.user.found == store::NameFound::kNamed) v.user = c.user.alias;
    }
    if (r.status == kNodeLogout) {
      v.status = Format(s.text, v.user ? v.user->c_str() : "");
      while (!v.status.empty() && v.status.back() == ' ') v.status.pop_back();
    } else if (r.status == kNodeEventLimbo) {
      v.status = Format(s.text, int{r.aux});
    } else {
      v.status = std::string(s.text);
    }
    if (s.action) {
      v.action = ActionText(r, c, names);
      if (!(r.misc & kNodeExt) && r.action >= kActions.size()) AddProblem(v.problem, "action out of range");
    }
    if (s.connection) v.connection = ConnectionText(r.connection);
  }
  for (const NodeFlag& f : kNodeFlags)
    if (r.misc & f.bit) v.flags.push_back(&f);
  return v;
}

}  // namespace stats

namespace stats {

std::string NodeLine(const NodeView& v) {
  std::string line;
  if (v.action) {
    line = v.user ? *v.user : "user #" + std::to_string(v.record.useron);
    line += " " + *v.action;
  } else {
    line = v.status;
  }
  if (v.connection) line += " " + *v.connection;
  // The listing's brackets: quietly first, as its "Q" is, then the flags.
  std::vector<std::string_view> words;
  if (v.record.status == kNodeQuiet) words.push_back("quietly");
  for (const NodeFlag* f : v.flags) words.push_back(f->shown);
  if (!words.empty()) {
    line += " [";
    for (size_t i = 0; i < words.size(); ++i) line.append(i ? ", " : "").append(words[i]);
    line += "]";
  }
  if (v.record.errors != 0)
    line += " " + std::to_string(v.record.errors) + (v.record.errors == 1 ? " error" : " errors");
  return WithoutCodes(line);
}

}  // namespace stats
