#pragma once
// stats.json: the user's two privacy choices and the anonymous install id under which
// usage events go out. Read tolerantly once at start; written whole on every answer.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/error.h"

namespace lumvik {

// The consent revision every answer is given under; a consent of another revision is
// read as not asked.
inline constexpr std::uint32_t kConsentRevision = 1;

// Each choice is true, false or not asked (nothing); only true counts as consent.
struct UsageStats {
  std::optional<bool> consent;            // usage analytics
  std::optional<std::string> install_id;  // made when analytics consent is given
  std::uint32_t revision = 0;
  std::optional<bool> crash_reports;

  bool operator==(const UsageStats&) const = default;
};

// The file's text: any damage (not JSON, a wrong type, a repeated key, trailing data)
// gives the defaults, and the revision rule is applied.
UsageStats parse_usage_stats(std::string_view text);

// Never fails: a missing, unreadable or damaged file reads as the defaults.
UsageStats read_usage_stats(const std::filesystem::path& path);

// Two-space indent, keys in the order consent, installId, revision, crashReports, every
// key present, no final line feed.
std::string usage_stats_text(const UsageStats& stats);

// Write guard, the folder made when missing, then stats.json.tmp renamed into place.
// Fails with the guard's message or the system's error text alone.
Result<void> save_usage_stats(const UsageStats& stats, const std::filesystem::path& path);

// Consent given and an install id present.
inline bool consent_with_install_id(const UsageStats& stats) {
  return stats.consent == true && stats.install_id.has_value();
}

}  // namespace lumvik
