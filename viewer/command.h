// A row of the viewer's command table (app/key_loop.cpp): the code a key
// gives, the command it runs, and for a key Lomvik has added the line that
// the help's second page shows for it. The table is the key loop's; the help
// panel is handed it and draws those lines from it, in the table's order.
#pragma once

#include <cstdint>
#include <string_view>

namespace program {
struct Program;
}  // namespace program

namespace viewer {

struct Command {
  uint16_t code;
  void (*run)(program::Program&);
  std::string_view keys = {};  // as the help writes them ("f  x"); empty: no line of its own
  std::string_view does = {};  // what they do, on the same line
};

}  // namespace viewer
