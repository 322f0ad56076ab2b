/*
 * Turns CP437 bytes into what a given encoding can carry, for display or for a file, and picks
 * that encoding from the environment. Tell formats a message and hands it to TellText, which
 * passes it through ShownText in the encoding EnvironmentCharset chooses and writes it to stderr.
 */
#include "console/shown_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "console/cp437.h"

namespace console {
namespace {

constexpr uint8_t kDelete = 0x7F;
constexpr char kCaretBase = '@';  // ^@ is NUL, ^[ ESC

bool IsControl(uint8_t c) { return c < 0x20 || c == kDelete; }

void AppendAscii(std::string& out, uint8_t c) {
  if (IsControl(c)) {
    out += '^';
    // ESC is 0x1B, and 0x40 + 0x1B is 0x5B, '['; DEL would land on 0xBF, outside ASCII, so it has
    // its own case.
    out += c == kDelete ? '?' : static_cast<char>(kCaretBase + c);
  } else {
    out += AsciiStandIn(c);
  }
}

}  // namespace

std::string ShownText(std::string_view text, Charset charset, bool keepLineFeeds) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    // Tested before the switch, which in ASCII would turn the line feed into ^J.
    if (keepLineFeeds && ch == '\n') {
      out += ch;
      continue;
    }
    switch (charset) {
      case Charset::kUtf8: AppendUtf8(out, Cp437Glyph(c)); break;
      case Charset::kCp437: out += static_cast<char>(Cp437StandIn(c)); break;
      case Charset::kCp437NoC1: out += static_cast<char>(Cp437NoC1StandIn(c)); break;
      case Charset::kAscii: AppendAscii(out, c); break;
    }
  }
  return out;
}

std::string WrittenText(std::string_view text, Charset charset) {
  if (charset == Charset::kCp437 || charset == Charset::kCp437NoC1) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<uint8_t>(ch);
    if (IsControl(c)) {
      out += ch;
    } else if (charset == Charset::kUtf8) {
      AppendUtf8(out, Cp437Glyph(c));
    } else {
      out += AsciiStandIn(c);
    }
  }
  return out;
}

Charset LineOptionCharset(std::string_view term, bool utf8Locale, const char* lomvikCharset, bool onTerminal) {
  if (lomvikCharset != nullptr)
    if (const std::optional<Charset> c = ParseCharset(lomvikCharset)) return *c;
  if (IsPcTerminal(term) || utf8Locale) return ChooseCharset(term, utf8Locale);
  return onTerminal ? Charset::kCp437NoC1 : Charset::kCp437;
}

Charset EnvironmentCharset() {
  const char* chosen = std::getenv("LOMVIK_CHARSET");
  if (chosen != nullptr)
    if (const std::optional<Charset> c = ParseCharset(chosen)) return *c;
  const char* term = std::getenv("TERM");
  const bool utf8 = LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
  // A string_view cannot be made from a null pointer, so an unset TERM goes in as empty text.
  return ChooseCharset(term != nullptr ? term : "", utf8);
}

void TellText(std::string_view text) {
  const std::string shown = ShownText(text, EnvironmentCharset(), true);
  std::fwrite(shown.data(), 1, shown.size(), stderr);
}

void Tell(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // The measuring vsnprintf uses up args, so the pass that fills the buffer needs its own copy.
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // A format error gives a negative length and an empty message 0; both write nothing.
  if (length > 0) {
    // One byte more than the length holds the terminating NUL, which the view passed on leaves
    // out.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    TellText(std::string_view(text.data(), static_cast<size_t>(length)));
  }
  va_end(again);
}

}  // namespace console
