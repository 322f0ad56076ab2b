/*
 * Turns option text into members of the scheme and back, visiting the member pointer each table
 * row carries. The constructor sets its defaults through the same SetOption as the reader, so a
 * default is parsed, cut and stripped like a value from the file.
 */
#include "config/ini_options.h"

#include <type_traits>

namespace config {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The number read as atol reads it (white space, an optional sign, digits up
// to the first non-digit; no digits give 0), kept modulo 2^64, so the low bits
// an option keeps are exact however long the number.
uint64_t Number(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  uint64_t n = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) n = n * 10 + static_cast<uint64_t>(text[i] - '0');
  // Unsigned negation wraps: "-1" gives 2^64 - 1, whose low 16 bits, 0xFFFF, become -1 in an
  // int16_t.
  return negative ? uint64_t{0} - n : n;
}

template <typename T>
void SetNumber(T& member, uint64_t n) {
  if constexpr (std::is_same_v<T, int16_t>) {
    member = static_cast<int16_t>(static_cast<uint16_t>(n));
  } else {
    member = static_cast<T>(n);
  }
}

void SetText(std::string& member, OptionForm form, std::string_view value) {
  // The cut comes before blanks are dropped, so blanks count towards the 30 characters of a stem.
  value = value.substr(0, kMaxNameLength);
  if (form == OptionForm::kName) {
    member = value;
    return;
  }
  // This appends, so the member must already be empty; SetOption clears it first.
  for (char c : value)
    if (c != ' ') member += c;
}

}  // namespace

void SetOption(ColorScheme& scheme, const IniOption& option, std::optional<std::string_view> value) {
  std::visit(
      [&](auto member) {
        auto& field = scheme.*member;
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(field)>, std::string>) {
          field.clear();
          if (value) SetText(field, option.form, *value);
        } else if (value) {
          // An empty value after "=" still arrives here and sets 0.
          SetNumber(field, Number(*value));
        }
      },
      option.member);
}

std::string OptionText(const ColorScheme& scheme, const IniOption& option) {
  return std::visit(
      [&](auto member) -> std::string {
        const auto& field = scheme.*member;
        using T = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return field;
        } else if constexpr (std::is_same_v<T, uint16_t>) {
          // Reading -25536 back modulo 2^16 restores 40000.
          return std::to_string(static_cast<int16_t>(field));  // 40000 is written as -25536
        } else {
          return std::to_string(field);
        }
      },
      option.member);
}

ColorScheme::ColorScheme() {
  for (const IniOption& option : kIniOptions) SetOption(*this, option, option.defaultValue);
}

}  // namespace config
