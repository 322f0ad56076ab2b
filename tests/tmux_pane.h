// A detached tmux of its own for the end-to-end tests: one shell pane at a
// fixed size, keys in with send-keys, the screen back with capture-pane (with
// -e, its colours), the pane's state with display-message, and the colours of
// capture-pane -e read back into cells so that a test can name the PC colours
// it expects at a row and column.
#pragma once

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace testing_tmux {

using namespace std::chrono_literals;

inline bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// What a shell command writes on its standard output.
inline std::string Output(const std::string& command) {
  std::string out;
  if (FILE* f = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

// A text as one shell word.
inline std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// One terminal cell as the pane shows it: its glyph (UTF-8) and its colours
// as PC numbers (foreground 0-15, background 0-7), blink apart.
struct PaneCell {
  std::string glyph;
  int fore = 7;
  int back = 0;
  bool blink = false;
};
using PaneRow = std::vector<PaneCell>;

class Pane {
 public:
  // A shell pane of columns x rows; environment holds extra NAME=value pairs for it.
  Pane(int columns, int rows, const std::vector<std::string>& environment = {}) {
    static int serial = 0;
    socket_ = "lomvik-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    conf_ = (std::filesystem::temp_directory_path() / (socket_ + ".conf")).string();
    std::ofstream(conf_) << "set -g default-terminal tmux-256color\nset -g status off\n";
    std::string command = "new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
                          " -s t -e LC_ALL=C.UTF-8 -e PS1='$ '";
    for (const std::string& variable : environment) command += " -e " + Quote(variable);
    Tmux(command + " sh");
  }
  ~Pane() {
    Tmux("kill-server");
    std::filesystem::remove(conf_);
  }
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;

  std::string Tmux(const std::string& args) const {
    return Output("LC_ALL=C.UTF-8 tmux -L " + socket_ + " -f " + conf_ + " " + args + " 2>&1");
  }
  // Keys by tmux's names ("F1 PageDown M-f"), or text tmux does not know as a key.
  void Keys(const std::string& keys) const { Tmux("send-keys -t t " + keys); }
  // Text typed as it stands, no key names.
  void Type(const std::string& text) const { Tmux("send-keys -t t -l " + Quote(text)); }
  void TypeLine(const std::string& text) const {
    Type(text);
    Keys("Enter");
  }
  // A command line typed into the shell, with its exit code shown after it as EXIT=n.
  void Run(const std::string& command) const { TypeLine(command + "; echo EXIT=$?"); }

  std::string Screen(bool colours = false) const {
    return Tmux(std::string("capture-pane -p -t t") + (colours ? " -e" : ""));
  }
  // A display-message format of the pane ("#{alternate_on}"), without its line end.
  std::string Format(const std::string& format) const {
    std::string s = Tmux("display-message -p -t t " + Quote(format));
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }

  // Waits for the screen to hold (or, with present false, to lose) a text.
  bool WaitFor(const std::string& text, bool present = true, std::chrono::milliseconds timeout = 30s) const {
    return Poll(timeout, [&] { return (Screen().find(text) != std::string::npos) == present; });
  }
  bool WaitForFormat(const std::string& format, const std::string& value,
                     std::chrono::milliseconds timeout = 30s) const {
    return Poll(timeout, [&] { return Format(format) == value; });
  }

  // The pane's rows as cells, from capture-pane -e.
  std::vector<PaneRow> Cells() const { return ParseCapture(Screen(true)); }

  // Reads capture-pane -e output: SGR sequences change the colours of the
  // cells after them, across line ends, as tmux writes only what changes.
  static std::vector<PaneRow> ParseCapture(const std::string& text) {
    std::vector<PaneRow> rows(1);
    PaneCell pen;
    for (size_t i = 0; i < text.size();) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (c == 0x1B && i + 1 < text.size() && text[i + 1] == '[') {
        const size_t end = text.find_first_of("ABCDEFGHJKSTfmhlnsu", i + 2);
        if (end == std::string::npos) break;
        if (text[end] == 'm') ApplySgr(text.substr(i + 2, end - i - 2), pen);
        i = end + 1;
      } else if (c == '\n') {
        rows.emplace_back();
        ++i;
      } else {
        size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        PaneCell cell = pen;
        cell.glyph = text.substr(i, n);
        rows.back().push_back(cell);
        i += n;
      }
    }
    return rows;
  }

 private:
  // Asks until done() holds or the time is up, every 50 ms.
  template <typename Done>
  static bool Poll(std::chrono::milliseconds timeout, Done done) {
    for (auto end = std::chrono::steady_clock::now() + timeout; std::chrono::steady_clock::now() < end;) {
      if (done()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  // ANSI colour numbers back to the PC's (ANSI 1 is red, PC 1 is blue).
  static int PcColour(int ansi) {
    static constexpr std::array<int, 8> kPc = {0, 4, 2, 6, 1, 5, 3, 7};
    return kPc[ansi % 8] + (ansi >= 8 ? 8 : 0);
  }
  static void ApplySgr(const std::string& params, PaneCell& pen) {
    std::vector<int> codes;
    size_t at = 0;
    do {
      const size_t semi = params.find(';', at);
      const std::string part = params.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
      codes.push_back(part.empty() ? 0 : static_cast<int>(std::strtol(part.c_str(), nullptr, 10)));
      at = semi == std::string::npos ? std::string::npos : semi + 1;
    } while (at != std::string::npos);
    for (size_t k = 0; k < codes.size(); ++k) {
      const int n = codes[k];
      if (n == 0) {
        pen = PaneCell{};
      } else if (n == 5) {
        pen.blink = true;
      } else if (n == 25) {
        pen.blink = false;
      } else if (n >= 30 && n <= 37) {
        pen.fore = PcColour(n - 30);
      } else if (n >= 90 && n <= 97) {
        pen.fore = PcColour(n - 90 + 8);
      } else if (n == 39) {
        pen.fore = 7;
      } else if (n >= 40 && n <= 47) {
        pen.back = PcColour(n - 40);
      } else if (n >= 100 && n <= 107) {
        pen.back = PcColour(n - 100 + 8) % 8;
      } else if (n == 49) {
        pen.back = 0;
      } else if ((n == 38 || n == 48) && k + 2 < codes.size() && codes[k + 1] == 5) {
        const int colour = PcColour(codes[k + 2] % 16);
        if (n == 38) {
          pen.fore = colour;
        } else {
          pen.back = colour % 8;
        }
        k += 2;
      }
    }
  }

  std::string socket_;
  std::string conf_;
};

// The text of a row of a plain capture, from 1; empty past its end.
inline std::string RowOf(const std::string& screen, int row) {
  size_t at = 0;
  for (int r = 1; r < row && at != std::string::npos; ++r) {
    at = screen.find('\n', at);
    if (at != std::string::npos) ++at;
  }
  if (at == std::string::npos) return {};
  return screen.substr(at, screen.find('\n', at) - at);
}

}  // namespace testing_tmux
