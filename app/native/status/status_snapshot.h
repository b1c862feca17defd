#pragma once
// The one picture of the native side that every window draws from: copied out of the
// shared state on demand, written as compact JSON with a fixed key order, never kept.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/prefs/preferences.h"
#include "core/recording/player.h"  // PlaybackStatus
#include "core/shows/shows_index.h"  // ShowInfo

namespace lumvik {

struct NodeErrorStatus {
  std::string code;
  std::string message;
};

struct RecordingStatus {
  std::string name;
  std::string file;  // the last component of the recording file's path
  std::uint64_t elapsed_ms = 0;
  std::uint64_t frames = 0;
  std::optional<std::string> music;  // "waiting", "music", "silence"; none without music capture
};

// Keys in this order; an absent part is written as null.
struct StatusSnapshot {
  std::optional<nlohmann::ordered_json> node;  // the running node, as the node writes itself
  std::optional<NodeErrorStatus> node_error;
  nlohmann::ordered_json config;  // the node configuration in force
  std::string platform = "linux";
  std::string source = "live";  // or "replay"
  std::optional<RecordingStatus> recording;
  std::optional<PlaybackStatus> playback;
  std::string recordings_dir;
  std::vector<ShowInfo> shows;
  std::string active_show;
  std::uint64_t shows_rev = 0;
  std::string app_version;
  std::optional<bool> analytics_consent;
  std::optional<bool> crash_reports_consent;
  bool reports_enabled = true;
  bool pending_crash = false;
  bool keep_in_menu_bar = true;
  bool seen_live = false;
  std::optional<Guide> guide;
  bool mini_pinned = false;
  bool music_supported = false;
  bool record_music = false;
  std::int32_t music_offset_ms = 0;
};

// Compact JSON, keys in the order above.
std::string status_to_json(const StatusSnapshot& snapshot);

// Whole milliseconds from `then` to `now` (seconds * 1000 + nanoseconds / 1e6, rounded
// down); 0 when `then` lies after `now`.
std::uint64_t whole_ms_between(std::chrono::steady_clock::time_point then, std::chrono::steady_clock::time_point now);

}  // namespace lumvik
