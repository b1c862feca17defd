#pragma once
// The list of GDTF Share's fixtures: answered from list.json unless a refresh is asked for,
// refreshed with the cache's entity tag, and written back as compact JSON.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/gdtf_share/share_error.h"
#include "core/gdtf_share/share_fixture.h"
#include "core/gdtf_share/share_service.h"

namespace lumvik {

inline constexpr std::uint64_t kShareListLimit = 32u * 1024 * 1024;

std::filesystem::path list_cache_path(const std::filesystem::path& share_dir);

// Nothing when list.json cannot be read or is not a cache of format 2.
std::optional<ListCache> read_list_cache(const std::filesystem::path& path);

// The cache's fetchedAt for gdtf_share_status, or nothing.
std::optional<std::int64_t> share_list_fetched_at(const ShareService& service);

// Unix seconds, 0 before 1970.
std::int64_t unix_seconds_now();

// From the cache when there is one and no refresh is asked for (no request at all);
// otherwise from the proxy. A failed refresh leaves list.json as it was; a cache that
// cannot be written is no failure. With no proxy address: `unavailable`, no request.
std::expected<ListCache, ShareError> gdtf_share_list(const ShareService& service, bool refresh,
                                                     const std::function<std::int64_t()>& now = unix_seconds_now);

// The 200 answer's body as the list's fixtures, or the `server` failure that names why not.
std::expected<std::vector<ShareFixture>, ShareError> read_list_answer(std::string_view body);

// {"fetchedAt", "fixtures"}: the list command's answer.
nlohmann::ordered_json share_list_json(const ListCache& cache);

}  // namespace lumvik
