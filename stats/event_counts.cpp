// PLACEHOLDER until the event counting lands.
#include "stats/event_counts.h"

namespace stats {

EventCounts CountEvents(const store::Document&, const std::function<void(int32_t)>&) { return {}; }

}  // namespace stats
