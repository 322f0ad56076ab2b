// The configuration file exec/lomvik.ini below BaseDir.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "config/color_scheme.h"
#include "config/ini_report.h"

namespace config {

std::string IniPath(std::string_view baseDir);

// What the reader tells its caller on the way, who may show it (the loading
// panel does): the file was opened, and each piece of it was read.
struct IniProgress {
  std::function<void()> opened;
  std::function<void()> pieceRead;
};

// Loads the scheme and options from the file, creating it from the values in
// memory when it is missing. Nothing is drawn; the report says what happened.
[[nodiscard]] IniReport ReadIniFile(ColorScheme& scheme, std::string_view baseDir, const IniProgress& progress = {});

// Writes the whole configuration (159 lines) whole or not at all: kWritten,
// or kNotWritten with the system's reason.
[[nodiscard]] IniReport WriteIniFile(const ColorScheme& scheme, std::string_view baseDir);

}  // namespace config
