#pragma once
// The short description at the head of every recording file: who made it, when and how.

#include <string>

#include <nlohmann/json.hpp>

#include "core/base/error.h"

namespace lumvik {

struct RecordingMeta {
  std::string name;
  std::string created;     // ISO 8601 text from the page, stored as given
  std::string source;      // "live" or "phase0-capture"
  std::string app_version;

  bool operator==(const RecordingMeta&) const = default;
};

inline constexpr const char* kLiveSource = "live";
inline constexpr const char* kCaptureSource = "phase0-capture";

// Keys in the fixed order name, created, source, appVersion.
nlohmann::ordered_json recording_meta_json(const RecordingMeta& meta);

// Compact JSON (no spaces), UTF-8 kept as is; the text written into a recording's header.
std::string recording_meta_text(const RecordingMeta& meta);

// A parsed JSON value as a meta: all four texts required, other keys ignored.
Result<RecordingMeta> recording_meta_from_json(const nlohmann::json& value);

// The header's description bytes; fails with the JSON reader's message.
Result<RecordingMeta> parse_recording_meta(std::string_view text);

}  // namespace lumvik
