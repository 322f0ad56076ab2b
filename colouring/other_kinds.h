// The colouring of the document kinds other than the daily log: Synchronet's
// logon.lst (L), the QWK hub's hello file (O), the guru log (G), the QWK
// new-files list (F), a Telix usage log (V) and Lomvik's help file (H). The
// error log (E) has its own file. Each either chooses a colour and leaves the
// line to DrawLine, or writes the line itself.
#pragma once

#include <string_view>

#include "colouring/pen.h"

namespace colouring {

Drawn DrawLogonListLine(Pen& pen, std::string_view line);
Drawn DrawQwkHelloLine(Pen& pen, std::string_view line);
Drawn DrawGuruLogLine(Pen& pen, std::string_view line);
Drawn DrawNewFilesLine(Pen& pen, std::string_view line);
Drawn DrawTelixLogLine(Pen& pen, std::string_view line);
Drawn DrawHelpFileLine(Pen& pen, std::string_view line);

}  // namespace colouring
