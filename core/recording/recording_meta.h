#pragma once
// The short description at the head of every recording file: who made it, when and how.

#include <string>

#include <nlohmann/json_fwd.hpp>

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
// Bounds on what a description holds, so one recording cannot swell every listing: a
// name of 200 characters fits the first, an ISO 8601 time the second.
inline constexpr std::size_t kMaxRecordingNameBytes = 1024;
inline constexpr std::size_t kMaxRecordingFieldBytes = 64;  // created, source, appVersion
inline constexpr std::size_t kMaxRecordingMetaBytes = 4096;  // the description's JSON in a file
inline constexpr const char* kCaptureSource = "phase0-capture";

// Keys in the fixed order name, created, source, appVersion.
nlohmann::ordered_json recording_meta_json(const RecordingMeta& meta);

// Compact JSON (no spaces), UTF-8 kept as is; the text written into a recording's header.
std::string recording_meta_text(const RecordingMeta& meta);

// Refuses a name longer than kMaxRecordingNameBytes ("A recording's name is at most 1024
// bytes.") or a created text longer than kMaxRecordingFieldBytes ("The recording's time
// is at most 64 bytes.").
Result<void> check_recording_texts(std::string_view name, std::string_view created);

// A parsed JSON value as a meta: all four texts required and within their bounds, other
// keys ignored.
Result<RecordingMeta> recording_meta_from_json(const nlohmann::json& value);

// The header's description bytes; fails with "not valid JSON", "nested deeper than 512
// levels" or what recording_meta_from_json refuses.
Result<RecordingMeta> parse_recording_meta(std::string_view text);

}  // namespace lumvik
