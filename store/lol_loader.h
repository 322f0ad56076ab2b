// The logon-list loader: appends the day's logon list (the log's name with
// "lol" for its extension) below a daily log, framed by a header and a ruler.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "store/document.h"

namespace store {

class PathResolver;

// What the loader tells its caller on the way, who may show it (the loading
// panel does): the room it is about to take for the list, and then the free
// memory it checks that room against.
struct LolProgress {
  std::function<void(size_t room)> allocating;  // may be empty
  std::function<uint64_t()> freeMemory;         // empty: console::MeasureFreeMemory
  PathResolver* paths = nullptr;                // finds the list; none: a resolver of its own
};

// Appends the list for the log at logPath. The list is looked for by the
// path in upper case, as the DOS program had it; logPath itself is left as it
// is (a caller that keeps the path in upper case after a daily log turns it
// itself). Nothing is drawn.
void AppendLogonList(Document& doc, std::string_view logPath, const LolProgress& progress = {});
// The room the list's lines take in memory as the loading panel tells it:
// its index for a list of `size` bytes of 70-byte lines, and its frame.
uint64_t ListRoomFor(uint64_t size);
// The logon list beside a daily log: the log's name with "lol" for its
// extension (its last three characters replaced).
std::string LogonListPathOf(std::string_view logPath);

}  // namespace store
