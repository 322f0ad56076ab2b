// Files as the program sees them: paths resolved without regard to case, DOS
// text reading (store/text_reader.h), and files
// written whole or not at all (a temporary file beside the target, every
// write checked, flushed, renamed over the old one).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/text_reader.h"

namespace store {

// Resolves a path one component at a time: the exact name first, else a
// directory entry that matches without regard to ASCII case. Components that
// match nothing are kept as given, so the result names a file to create.
std::string ResolvePath(std::string_view path);

// Whether the path (resolved) names an existing regular file.
bool IsRegularFile(std::string_view path);

// Turns every line feed into carriage return and line feed (DOS text writing).
std::string ToDosText(std::string_view text);

// Writes the bytes as the file's whole new content: to a temporary file in
// the same directory, every write checked, flushed, then renamed over the old
// file (an existing entry that matches without regard to case is replaced).
// On any failure the old file stays exactly as it was and false is returned.
bool WriteFileWhole(std::string_view path, std::string_view bytes);

}  // namespace store

namespace store {

// Cuts the text at its first tab, then removes trailing characters whose code
// is 32 or less.
void TrimLine(std::string& text);

}  // namespace store
