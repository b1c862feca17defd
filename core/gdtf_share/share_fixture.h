#pragma once
// One fixture of GDTF Share's list and the list cache (list.json) that keeps them at hand
// without the network. Both are read strictly: a value of the wrong shape is refused.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace lumvik {

struct ShareFixture {
  std::uint64_t rid = 0;  // this file revision's id; downloads ask for it
  std::string uuid;       // the fixture type's id, the same for all revisions
  std::string manufacturer;
  std::string fixture;
  std::string revision;
  std::string uploader;  // "Manuf." when the manufacturer uploaded it
  std::string creator;
  std::int64_t last_modified = 0;
  std::uint64_t filesize = 0;
  std::vector<std::pair<std::string, std::uint32_t>> modes;  // name, footprint in channels
  std::optional<std::string> name;
  std::optional<std::string> long_name;

  bool operator==(const ShareFixture&) const = default;
};

inline constexpr std::uint32_t kListCacheFormat = 2;

struct ListCache {
  std::int64_t fetched_at = 0;  // Unix seconds of the last fetch or confirmation
  std::optional<std::string> etag;
  std::vector<ShareFixture> fixtures;
};

// Nothing when the value is not an object of that shape; "name" and "longName" may be
// missing or null.
std::optional<ShareFixture> read_share_fixture(const nlohmann::json& value);

// Keys in their fixed order, "name" and "longName" left out when absent.
nlohmann::ordered_json share_fixture_json(const ShareFixture& fixture);

// The cache as written: {"format": 2, "fetchedAt", "etag"?, "fixtures"}.
nlohmann::ordered_json list_cache_json(const ListCache& cache);

// The cache of list.json's text, or nothing when it is not JSON of the cache's shape or its
// format is not 2. An entity tag that could not be sent again is dropped, the rest kept.
std::optional<ListCache> parse_list_cache(std::string_view text);

}  // namespace lumvik
