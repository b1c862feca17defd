#pragma once
// The analytics state: the program version, the privacy choices (UsageStats), the
// analytics service's address and key, the page's last usage report and the running usage
// session. One member of AppState, shared by reference and reached only under its own
// lock (the analytics lock), which is never held while anything is posted.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/base/guarded.h"
#include "core/base/random_bytes.h"
#include "core/base/time_text.h"
#include "core/usage/usage_stats.h"

namespace lumvik {

// The ingest endpoint's base address (HTTPS) and the project's API key.
struct AnalyticsConfig {
  std::string endpoint;
  std::string api_key;
  std::string ca_file;  // a test build's certificate authority, else empty
};

// The page's figures after cleaning (report_usage).
struct UsageReport {
  std::vector<std::string> fixture_profiles;
  std::string gpu;
  std::string language;
  std::uint32_t lights = 0;
  std::uint32_t custom_lights = 0;
  std::uint32_t screen_width = 0;
  std::uint32_t screen_height = 0;
  bool moving_heads = false;
};

struct UsageSession {
  std::string distinct_id;  // the install id at the session's start
  std::string session_id;   // a version 7 UUID of the start time
  std::string app_version;
  std::set<std::uint8_t> reported_failures;  // node-start failure kinds already sent
  WallTime started;
  std::chrono::nanoseconds active{0};
  WallTime last_tick;
  std::optional<WallTime> last_render_performance;
  bool dmx_received_sent = false;
  bool replay_started_sent = false;
  bool renderer_start_failed_sent = false;
  bool active_at_last_tick = false;
};

struct AnalyticsState {
  std::string version;
  UsageStats stats;
  std::optional<AnalyticsConfig> config;
  std::optional<UsageReport> report;
  std::optional<UsageSession> session;
  // Where session ids take their random bits (the system's source; tests hand in theirs).
  RandomSource random = system_random;
};

// The analytics state behind the analytics lock, shared with the sender threads.
using SharedAnalytics = std::shared_ptr<Guarded<AnalyticsState>>;

// Consent given, an install id present and a configuration present.
inline bool analytics_enabled(const AnalyticsState& state) {
  return state.config.has_value() && consent_with_install_id(state.stats);
}

// The activity word's bits (see core/activity/activity_flags.h).
inline constexpr std::uint32_t kReplaySourceBit = 1u << 0;
inline constexpr std::uint32_t kDmxReceivingBit = 1u << 8;
inline constexpr std::uint32_t kReplayPlayingBit = 1u << 16;
inline bool is_active(std::uint32_t flags) { return (flags & (kDmxReceivingBit | kReplayPlayingBit)) != 0; }

}  // namespace lumvik
