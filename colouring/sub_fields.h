// FindSubFields: the colour pairs that the colour editor offers for a
// daily-log line, told by the line's first characters. A field is where its
// foreground and its background byte live in the ColorScheme, with the name
// the editor shows for it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/color_scheme.h"
#include "store/log_dialect.h"

namespace colouring {

constexpr int kMaxSubFields = 4;

struct SubField {
  std::string_view name;  // e.g. "ModemConOddFore & ModemConOddBack"
  uint8_t* fore = nullptr;
  uint8_t* back = nullptr;
};

struct SubFields {
  uint16_t count = 0;  // 1 to kMaxSubFields
  std::array<SubField, kMaxSubFields> fields{};
};

// Every line gets at least one field: a line the table does not know is
// offered the normal pair, ForeGround & BackGround. In a 3.x log the codes
// and texts that only 3.x writes offer the pairs they are drawn in.
SubFields FindSubFields(std::string_view line, config::ColorScheme& scheme, store::LogDialect dialect);

}  // namespace colouring
