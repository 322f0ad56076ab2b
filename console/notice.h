// A message for the message box, as a routine that shows nothing reports it
// to the caller that does: the text and the system's reason for a failure.
#pragma once

#include <string>

namespace console {

struct Notice {
  std::string text;         // CP437 bytes; "\n\r" starts a row
  int reason = 0;           // an errno value; 0: none to tell
  bool reasonInBox = true;  // false: told apart from the box only, where it can be read
};

}  // namespace console
