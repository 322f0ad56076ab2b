// The five options of lomvik.ini, one row each: the key, the member of the
// scheme it sets, how its value reads and writes, and its built-in default as
// the file holds it after "=". The reader, the writer and a new scheme's
// defaults all walk this one table, in file order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "config/color_scheme.h"

namespace config {

enum class OptionForm : uint8_t {
  kNumber,  // the number after "=", kept to the member's width
  kName,    // the text after "=", at most 30 characters, as it stands
  kStem,    // the same with its blanks dropped
};

// A number member is read modulo its width (a uint16_t or int16_t takes the
// low 16 bits) and written in decimal, a 16-bit one as a signed number.
using OptionMember =
    std::variant<uint8_t ColorScheme::*, uint16_t ColorScheme::*, int16_t ColorScheme::*, std::string ColorScheme::*>;

struct IniOption {
  std::string_view key;
  OptionForm form;
  OptionMember member;
  std::string_view defaultValue;
};

inline constexpr auto kIniOptions = std::to_array<IniOption>({
    {"StartUpMode", OptionForm::kNumber, &ColorScheme::StartUpMode, "0"},
    {"TimeOut", OptionForm::kNumber, &ColorScheme::TimeOut, "180"},
    {"DispErrorLog", OptionForm::kNumber, &ColorScheme::DispErrorLog, "1"},
    {"UserWatchName", OptionForm::kName, &ColorScheme::UserWatchName, "Harrowgate Softcrafts        "},
    {"TelixLog", OptionForm::kStem, &ColorScheme::TelixLog, "Vert"},
});

constexpr bool FormsFitMembers() {
  for (const IniOption& o : kIniOptions)
    if ((o.form == OptionForm::kNumber) == std::holds_alternative<std::string ColorScheme::*>(o.member)) return false;
  return true;
}
static_assert(FormsFitMembers(), "a number option on a text member, or a name on a number");

// Sets an option from the text after its line's first "=" (nothing: the
// line has no "="). A number without one keeps its value; a name or stem is
// emptied first, so it stays empty.
void SetOption(ColorScheme& scheme, const IniOption& option, std::optional<std::string_view> value);

// The option's value as the file holds it after "=".
std::string OptionText(const ColorScheme& scheme, const IniOption& option);

}  // namespace config
