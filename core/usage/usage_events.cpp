/*
 * Turns reports, user actions, heartbeats and exit into analytics events, all built on one session
 * held in AnalyticsState. Each entry point first runs tick_session, which starts or replaces the
 * session, then accumulate_active_time, and only then adds its own events, so a session_start
 * comes before the events that belong to it. A session starts only while a usage report is held,
 * because every event copies figures from that report.
 */
#include "core/usage/usage_events.h"

#include <cmath>

#include "core/base/system_info.h"
#include "core/base/uuid.h"
#include "core/usage/usage_report.h"

namespace lumvik {
namespace {

using std::chrono::duration_cast;
using std::chrono::seconds;

// Whole seconds from `from` to `to`; nothing when `to` lies before `from`.
std::optional<long long> whole_seconds_between(WallTime from, WallTime to) {
  if (to < from) return std::nullopt;
  return duration_cast<seconds>(to - from).count();
}

bool before_1970(WallTime now) { return now.time_since_epoch().count() < 0; }

// The top eight bits of the activity word: 0x01000000 gives 1, which is port_in_use. With 0xFF
// there, track_event sends no failure event.
std::uint8_t failure_kind(std::uint32_t flags) { return static_cast<std::uint8_t>(flags >> 24); }

// A render_performance report worth sending: sane percentiles from enough frames.
bool plausible(const RenderPerformance& figures) {
  const double p50 = figures.frame_ms_p50;
  const double p95 = figures.frame_ms_p95;
  // Percentiles of 16 and 20 ms over 60 frames pass; the same over 59 frames, or with the two
  // swapped, do not.
  return std::isfinite(p50) && std::isfinite(p95) && p50 > 0 && p50 <= p95 && p95 <= 1000 && figures.frames >= 60;
}

}  // namespace

std::string_view node_failure_code(std::uint8_t kind) {
  switch (kind) {
    case 0: return "address_not_available";
    case 1: return "port_in_use";
    default: return "io";
  }
}

// Precondition: state.report holds a value and state.config points to a configuration, as both are
// read here without a check.
AnalyticsEvent queue_analytics_event(const AnalyticsState& state, const UsageSession& session, std::string_view name,
                                     std::uint32_t flags, WallTime now, nlohmann::json own) {
  const UsageReport& report = *state.report;
  const SystemInfo& system = system_info();
  nlohmann::json properties = {
      {"$process_person_profile", false},
      {"$lib", "lumvik"},
      {"$session_id", session.session_id},
      {"$app_version", session.app_version},
      {"$os", "Linux"},
      {"$os_version", system.os_version},
      {"arch", system.arch},
      {"$screen_width", report.screen_width},
      {"$screen_height", report.screen_height},
      {"language", report.language},
      {"gpu", report.gpu},
      {"lights", report.lights},
      {"custom_lights", report.custom_lights},
      {"fixture_profiles", report.fixture_profiles},
      {"moving_heads", report.moving_heads},
      {"source", (flags & kReplaySourceBit) ? "replay" : "live"},
  };
  // An event's own property replaces a common one of the same name. The two activity flags are
  // written afterwards, so no event can override those.
  for (auto& [key, value] : own.items()) properties[key] = value;
  properties["dmx_receiving"] = (flags & kDmxReceivingBit) != 0;
  properties["replay_playing"] = (flags & kReplayPlayingBit) != 0;
  return nlohmann::json{{"api_key", state.config->api_key},
                        {"event", name},
                        {"distinct_id", session.distinct_id},
                        {"properties", std::move(properties)},
                        {"timestamp", rfc3339_utc(now)}};
}

AnalyticsEvent end_session(const AnalyticsState& state, const UsageSession& session, std::uint32_t flags,
                           WallTime now) {
  // A clock set back to before the start gives no difference, and the duration is then sent as 0.
  const long long duration = whole_seconds_between(session.started, now).value_or(0);
  const long long active = duration_cast<seconds>(session.active).count();
  return queue_analytics_event(state, session, "session_end", flags, now,
                               {{"duration_s", duration}, {"active_s", active}});
}

void accumulate_active_time(AnalyticsState& state, std::uint32_t flags, WallTime now) {
  if (!state.session) return;
  UsageSession& session = *state.session;
  // The gap counts by what the flags said at its beginning, not at its end. Ticks 3 seconds apart
  // add 3 seconds, while ticks 30 seconds apart add only 5, so a sleeping machine does not count
  // as active. When the clock went backwards nothing is added, but last_tick still moves to the
  // new time.
  if (session.active_at_last_tick && now >= session.last_tick) {
    session.active += std::min<std::chrono::nanoseconds>(now - session.last_tick, kMaxActiveGap);
  }
  session.last_tick = now;
  session.active_at_last_tick = is_active(flags);
}

AnalyticsEvents tick_session(AnalyticsState& state, std::uint32_t flags, WallTime now) {
  if (!analytics_enabled(state) || !state.report) return {};
  if (state.session) {
    const auto age = whole_seconds_between(state.session->started, now);
    // At 82,799 whole seconds the session stays, at 82,800 it is replaced. A clock set back to
    // before the start leaves age empty, and that replaces the session too.
    if (age && *age <= kMaxSessionSeconds) return {};
  }
  // A version 7 UUID holds its milliseconds unsigned, so a negative time would turn into a huge
  // one in the cast below.
  if (before_1970(now)) return {};
  // The new id first: without random bits no session starts and the old one stays.
  const auto unix_ms = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const auto id = new_uuid_v7(static_cast<std::uint64_t>(unix_ms), state.random);
  if (!id) return {};

  AnalyticsEvents events;
  if (state.session) {
    // The old session gets its last stretch of activity before session_end reads the total.
    accumulate_active_time(state, flags, now);
    events.push_back(end_session(state, *state.session, flags, now));
  }
  UsageSession session;
  session.distinct_id = *state.stats.install_id;
  session.session_id = uuid_text(*id);
  session.app_version = state.version;
  session.started = now;
  session.last_tick = now;
  state.session = std::move(session);
  events.push_back(queue_analytics_event(state, *state.session, "session_start", flags, now));
  return events;
}

AnalyticsEvents track_event(AnalyticsState& state, std::uint32_t flags, WallTime now) {
  AnalyticsEvents events = tick_session(state, flags, now);
  // Right after a start or a replacement last_tick equals now, so this adds nothing and only notes
  // whether the session is active.
  accumulate_active_time(state, flags, now);
  if (!state.session) return events;
  UsageSession& session = *state.session;
  if ((flags & kDmxReceivingBit) && !session.dmx_received_sent) {
    session.dmx_received_sent = true;
    events.push_back(queue_analytics_event(state, session, "dmx_received", flags, now));
  }
  if ((flags & kReplayPlayingBit) && !session.replay_started_sent) {
    session.replay_started_sent = true;
    events.push_back(queue_analytics_event(state, session, "replay_started", flags, now));
  }
  const std::uint8_t kind = failure_kind(flags);
  // insert tells whether the kind is new to this session, so kinds 1, 1, 0 give two events. The
  // set holds kinds, not codes: 2 and 3 both read "io" but are reported separately.
  if (kind != 0xFF && session.reported_failures.insert(kind).second) {
    events.push_back(queue_analytics_event(state, session, "node_start_failed", flags, now,
                                           {{"code", node_failure_code(kind)}}));
  }
  return events;
}

AnalyticsEvents record_usage_report(AnalyticsState& state, const Usage& usage, std::uint32_t flags, WallTime now) {
  if (!analytics_enabled(state)) return {};
  // Stored before the tick, since tick_session starts nothing without a report; the first report
  // is thus what lets a session begin.
  state.report = clean_usage(usage);
  return track_event(state, flags, now);
}

AnalyticsEvents track_usage_action(AnalyticsState& state, const UsageEvent& action, std::uint32_t flags,
                                   WallTime now) {
  AnalyticsEvents events = track_event(state, flags, now);
  // Without a session the action is dropped, not kept for a later one.
  if (!state.session) return events;
  UsageSession& session = *state.session;
  const auto make = [&](std::string_view name, nlohmann::json own = nlohmann::json::object()) {
    events.push_back(queue_analytics_event(state, session, name, flags, now, std::move(own)));
  };
  if (const auto* added = std::get_if<FixtureAdded>(&action)) {
    if (added->quantity >= 1 && added->quantity <= 512) make("fixture_added", {{"quantity", added->quantity}});
  } else if (std::holds_alternative<RendererStartFailed>(action)) {
    if (!session.renderer_start_failed_sent) {
      session.renderer_start_failed_sent = true;
      make("renderer_start_failed");
    }
  } else if (const auto* plan = std::get_if<DescribePlanUsage>(&action)) {
    if (plan->steps <= 12) make("describe_plan", {{"outcome", plan->outcome}, {"steps", plan->steps}});
  } else if (const auto* figures = std::get_if<RenderPerformance>(&action)) {
    // The first figures of a session count as if the full 570 seconds had passed. If the clock
    // went back behind the last report, since is empty and nothing is sent until the clock has
    // passed that time by 570 seconds.
    const auto since = session.last_render_performance
                           ? whole_seconds_between(*session.last_render_performance, now)
                           : std::optional<long long>(kRenderPerformanceEvery.count());
    // Implausible figures leave last_render_performance alone, so they do not delay the next good
    // ones.
    if (plausible(*figures) && since && *since >= kRenderPerformanceEvery.count()) {
      session.last_render_performance = now;
      make("render_performance", {{"frames", figures->frames},
                                  {"frame_ms_p50", figures->frame_ms_p50},
                                  {"frame_ms_p95", figures->frame_ms_p95}});
    }
  }
  return events;
}

AnalyticsEvents heartbeat_round(AnalyticsState& state, std::uint32_t flags, WallTime now) {
  AnalyticsEvents events = track_event(state, flags, now);
  if (is_active(flags) && state.session) {
    events.push_back(queue_analytics_event(state, *state.session, "heartbeat", flags, now));
  }
  return events;
}

AnalyticsEvents exit_round(AnalyticsState& state, std::uint32_t flags, WallTime now) {
  // The tick can still replace an old session here; the result is then session_end, session_start
  // and a second session_end with a duration of 0.
  AnalyticsEvents events = tick_session(state, flags, now);
  accumulate_active_time(state, flags, now);
  if (state.session) {
    events.push_back(end_session(state, *state.session, flags, now));
    state.session.reset();
  }
  // Dropped only after end_session, which reads the report.
  state.report.reset();
  return events;
}

}  // namespace lumvik
