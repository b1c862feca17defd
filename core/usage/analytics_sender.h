#pragma once
// Sending usage events: each flush posts its events in order on a short-lived thread of its
// own, checking before every event that analytics is still enabled for the same install id.
// Nothing is queued, retried or stored; a failed post is dropped.

#include <chrono>

#include "core/base/error.h"
#include "core/usage/usage_events.h"

namespace lumvik {

inline constexpr std::chrono::seconds kAnalyticsPostTimeout{5};
inline constexpr std::chrono::seconds kExitPostTimeout{2};

// One event to "<endpoint>/capture/" as compact JSON; success only on a 2xx answer.
Result<void> post_analytics_event(const AnalyticsConfig& config, const AnalyticsEvent& event,
                                  std::chrono::milliseconds timeout);

// Posts the events in order, each after checking under the analytics lock that analytics
// is enabled and the event's distinct_id is the current install id; stops at the first
// that is not.
void send_analytics_batch(const SharedAnalytics& analytics, const AnalyticsConfig& config, AnalyticsEvents events);

// Called without the analytics lock: sends the events on a new detached thread.
void flush_analytics(const SharedAnalytics& analytics, AnalyticsEvents events);

// The exit's last events, posted in order without further checks on one thread, each with
// a 2 s time-out; waits for that thread at most 2 s.
void post_exit_events(const AnalyticsConfig& config, AnalyticsEvents events,
                      std::chrono::milliseconds wait = kExitPostTimeout);

}  // namespace lumvik
