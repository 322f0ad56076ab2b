/*
 * Turns the variable's value into a log format: null and empty give kAuto silently, while a value
 * ParseLogFormat refuses is reported before kAuto is used.
 */
#include "app/log_format_setting.h"

#include <cstdio>
#include <optional>

#include "console/shown_text.h"

namespace app {

store::LogFormat LogFormatSetting(const char* value) {
  if (value == nullptr || *value == '\0') return store::LogFormat::kAuto;
  if (const std::optional<store::LogFormat> format = store::ParseLogFormat(value)) return *format;
  console::Tell("Lomvik: LOMVIK_LOG_FORMAT=%s is not dos, v3 or auto; auto is used.\n", value);
  return store::LogFormat::kAuto;
}

}  // namespace app
