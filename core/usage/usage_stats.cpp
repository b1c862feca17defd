/*
 * Converts UsageStats to and from the JSON of stats.json. Reading goes from a size-limited file
 * read through a strict parse to read_record, which checks field by field, and a failure at any
 * stage ends in default stats. Saving goes the other way: the path check, the text, the folder,
 * then the write through a temporary file.
 */
#include "core/usage/usage_stats.h"

#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "core/base/strict_json.h"
#include "core/files/atomic_writer.h"
#include "core/files/bounded_read.h"
#include "core/files/write_guard.h"

namespace lumvik {
namespace {

using Json = nlohmann::ordered_json;

// A hand-edited file of a few lines; anything this large is not ours.
constexpr std::uint64_t kMaxStatsBytes = 64 * 1024;

bool read_choice(const Json& value, std::optional<bool>& out) {
  if (value.is_null()) return out = std::nullopt, true;
  if (!value.is_boolean()) return false;
  out = value.get<bool>();
  return true;
}

bool read_install_id(const Json& value, std::optional<std::string>& out) {
  if (value.is_null()) return out = std::nullopt, true;
  if (!value.is_string()) return false;
  out = value.get<std::string>();
  return true;
}

// An unsigned integer written without sign or fraction, at most 2^32 - 1.
bool read_revision(const Json& value, std::uint32_t& out) {
  // The parser marks -1 as signed and 1.0 as floating point, so both stop here. 4294967296 is
  // unsigned and is refused by the range check below.
  if (!value.is_number_unsigned()) return false;
  const auto number = value.get<std::uint64_t>();
  if (number > std::numeric_limits<std::uint32_t>::max()) return false;
  out = static_cast<std::uint32_t>(number);
  return true;
}

bool read_field(std::size_t field, const Json& value, UsageStats& stats) {
  switch (field) {
    case 0: return read_choice(value, stats.consent);
    case 1: return read_install_id(value, stats.install_id);
    case 2: return read_revision(value, stats.revision);
    case 3: return read_choice(value, stats.crash_reports);
  }
  return false;
}

// The index in this list is also the field number in read_field and the place in the array form,
// so the three must keep the same order.
constexpr std::string_view kKeys[] = {"consent", "installId", "revision", "crashReports"};

std::optional<UsageStats> read_record(const Json& value) {
  UsageStats stats;
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      for (std::size_t field = 0; field < std::size(kKeys); ++field) {
        // A key that matches none of the four is ignored, whatever its value, while a known key of
        // the wrong type voids the whole record.
        if (key == kKeys[field] && !read_field(field, member, stats)) return std::nullopt;
      }
    }
    return stats;
  }
  if (value.is_array()) {
    // A shorter array leaves the remaining fields at their defaults; a longer one is refused.
    if (value.size() > std::size(kKeys)) return std::nullopt;
    for (std::size_t field = 0; field < value.size(); ++field) {
      if (!read_field(field, value[field], stats)) return std::nullopt;
    }
    return stats;
  }
  return std::nullopt;
}

}  // namespace

UsageStats parse_usage_stats(std::string_view text) {
  const auto parsed = parse_json_without_repeated_keys(text);
  if (!parsed) return {};
  auto stats = read_record(*parsed);
  if (!stats) return {};
  // A consent given under another revision (or none) is asked again; its id is dropped.
  if (stats->consent == true && stats->revision != kConsentRevision) {
    stats->consent.reset();
    stats->install_id.reset();
    stats->revision = 0;
  }
  return *stats;
}

UsageStats read_usage_stats(const std::filesystem::path& path) {
  auto text = read_regular_file(path, kMaxStatsBytes);
  if (!text) return {};
  return parse_usage_stats(*text);
}

std::string usage_stats_text(const UsageStats& stats) {
  const auto or_null = [](const auto& value) { return value ? Json(*value) : Json(nullptr); };
  Json object = Json::object();
  object["consent"] = or_null(stats.consent);
  object["installId"] = or_null(stats.install_id);
  object["revision"] = stats.revision;
  object["crashReports"] = or_null(stats.crash_reports);
  // With the replace handler, invalid UTF-8 in the install id is written as the replacement
  // character; the default handler would throw.
  return object.dump(2, ' ', false, Json::error_handler_t::replace);
}

Result<void> save_usage_stats(const UsageStats& stats, const std::filesystem::path& path) {
  // The check comes before create_directories, so a refused path does not leave a new folder
  // behind.
  LUMVIK_TRY_VOID(check_write_path(path));
  const std::string text = usage_stats_text(stats);
  std::error_code error;
  // The error_code form does not throw on a system error, and its message holds no path. A folder
  // that already exists is no error.
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return fail(error.message());
  return write_via_json_tmp(path, text);
}

}  // namespace lumvik
