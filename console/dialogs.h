// The two shared panels that every layer may need: the message box and the
// wait with the idle time-out. program::Panels implements them; lower
// layers reach them through this interface, so nothing points back up.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/notice.h"

namespace console {

// Modes of WaitKey, by their numbers in the DOS program; any other number
// waits as kPeek does.
enum class WaitMode : uint8_t {
  kDiscard = 0,  // wait, then read the key and discard it
  kPeek = 1,     // wait only; the key stays unread
  kRead = 5,     // wait, then read the key and return it
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a text (CP437 bytes; "\n\r" starts a row) in the message box and
  // waits for a key.
  virtual void ShowMessage(std::string_view cp437Text) = 0;
  // Waits for a key with the idle time-out; 68 when it expired (KeyCode is
  // then 68 too), in mode 5 the key's first byte, otherwise 0.
  virtual uint16_t WaitKey(WaitMode mode) = 0;
  // Gives the system's reason (an errno value) for the failure just told,
  // where it can be read: on standard error in a run without a terminal.
  virtual void TellReason(int /*error*/) {}
  // A failure to open, create or write a file: the text in the message box
  // with the system's reason (an errno value) told beside it, in the box on
  // a terminal, on standard error without one.
  virtual void ShowFailure(std::string_view cp437Text, int error) {
    ShowMessage(cp437Text);
    if (error != 0) TellReason(error);
  }
  // Shows the notices one box after another, each reason where it says.
  void Tell(std::span<const Notice> notices) {
    for (const Notice& n : notices) {
      if (n.reasonInBox) {
        ShowFailure(n.text, n.reason);
      } else {
        ShowMessage(n.text);
        if (n.reason != 0) TellReason(n.reason);
      }
    }
  }
};

}  // namespace console
