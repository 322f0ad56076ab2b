// The Quick Stats panel: the day's event counts over the document window.
#pragma once

#include "config/color_scheme.h"
#include "console/console.h"
#include "console/dialogs.h"
#include "stats/event_counts.h"
#include "store/document.h"

namespace stats {

// The Quick Stats panel over the loaded document; the key that closes it is
// left unread for the viewer.
void ShowQuickStats(console::Console& con, console::Dialogs& dialogs, const config::ColorScheme& scheme,
                    const store::Document& doc);
// The same with the counts already counted (by the load's own pass): the
// lines are not read again.
void ShowQuickStats(console::Console& con, console::Dialogs& dialogs, const config::ColorScheme& scheme,
                    const store::Document& doc, const EventCounts& counted);

}  // namespace stats
