/*
 * Serves the fixture list from list.json or from the proxy, and keeps list.json in step with the
 * last usable answer. gdtf_share_list reads the cache before anything else, even for a refresh,
 * because the request needs its entity tag and a 304 needs its fixtures. A 200 body goes through
 * read_list_answer instead. Both ways end in one ListCache, which is written to disk and returned;
 * each error returns before that write.
 */
#include "core/gdtf_share/share_list.h"

#include <chrono>
#include <system_error>
#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"
#include "core/files/atomic_writer.h"
#include "core/files/bounded_read.h"
#include "core/files/write_guard.h"
#include "core/gdtf_share/share_client.h"

namespace lumvik {
namespace fs = std::filesystem;

namespace {

// The cached list is ours, but lies in a folder anyone with the account can change: a
// pipe, a device or a file past any real list is no cache.
constexpr std::uint64_t kMaxListCacheBytes = 64 * 1024 * 1024;

std::optional<std::string> read_file_text(const fs::path& path) {
  auto text = read_regular_file(path, kMaxListCacheBytes);
  if (!text) return std::nullopt;
  return std::move(*text);
}

// Guard, folder, then a fresh temporary sibling renamed into place; failures are the
// caller's to ignore.
void write_list_cache(const fs::path& dir, const ListCache& cache) {
  const fs::path path = list_cache_path(dir);
  // Asked before the folder is made, so a refused path does not leave a new folder behind.
  if (!check_write_path(path)) return;
  std::error_code ignored;
  fs::create_directories(dir, ignored);
  // With `replace`, invalid UTF-8 in a string becomes U+FFFD. The default handler would throw
  // here, and a failed cache write must not cost the caller the list it just fetched.
  const std::string text = list_cache_json(cache).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  (void)write_atomic(path, text);
}

}  // namespace

fs::path list_cache_path(const fs::path& share_dir) { return share_dir / "list.json"; }

std::optional<ListCache> read_list_cache(const fs::path& path) {
  auto text = read_file_text(path);
  if (!text) return std::nullopt;
  return parse_list_cache(*text);
}

std::optional<std::int64_t> share_list_fetched_at(const ShareService& service) {
  auto cache = read_list_cache(list_cache_path(service.dir));
  if (!cache) return std::nullopt;
  return cache->fetched_at;
}

std::int64_t unix_seconds_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  return seconds < 0 ? 0 : static_cast<std::int64_t>(seconds);
}

std::expected<std::vector<ShareFixture>, ShareError> read_list_answer(std::string_view body) {
  auto parsed = parse_json_text(body);
  if (!parsed) return std::unexpected(share_server_failure("not JSON"));
  const nlohmann::json& json = *parsed;
  // The json is const, and operator[] on a const object needs the key to exist, so contains() has
  // to come first.
  const auto* format = json.is_object() && json.contains("format") ? &json["format"] : nullptr;
  // The type is checked before the value because nlohmann compares 1.0 and 1 as equal; without it
  // {"format":1.0} would pass.
  if (!format || !format->is_number_integer() || *format != 1) {
    return std::unexpected(share_server_failure("a list of another format"));
  }
  auto fixtures = json.find("fixtures");
  if (fixtures == json.end() || !fixtures->is_array()) return std::unexpected(share_server_failure("no list"));
  std::vector<ShareFixture> read;
  read.reserve(fixtures->size());
  for (const auto& element : *fixtures) {
    // An element of the wrong shape is skipped and the others keep their order: of three with a
    // bad second one, the first and third remain.
    if (auto fixture = read_share_fixture(element)) read.push_back(std::move(*fixture));
  }
  return read;
}

std::expected<ListCache, ShareError> gdtf_share_list(const ShareService& service, bool refresh,
                                                     const std::function<std::int64_t()>& now) {
  auto cache = read_list_cache(list_cache_path(service.dir));
  // The age of the cache plays no part. This stands before the address check, so a kept list is
  // still given when GDTF Share is off.
  if (cache && !refresh) return std::move(*cache);
  if (service.base_url.empty()) return std::unexpected(share_failure(share_code::kUnavailable));

  auto client = make_share_client(service.base_url, service.https);
  if (!client) return std::unexpected(client.error());
  ShareRequest request;
  request.timeout = std::chrono::seconds(120);
  request.path = "/v1/list";
  request.limit = kShareListLimit;
  if (cache) request.if_none_match = cache->etag;
  auto answer = share_get(*client, request);
  if (!answer) return std::unexpected(answer.error());

  ListCache fresh;
  // A 304 carries no fixtures, so it only counts with a cache to confirm; without one it falls to
  // the last branch and is reported as HTTP 304. Fixtures and tag stay the cache's, only the time
  // moves.
  if (answer->status == 304 && cache) {
    fresh = std::move(*cache);
    fresh.fetched_at = now();
  } else if (answer->status == 200) {
    auto fixtures = read_list_answer(answer->body);
    if (!fixtures) return std::unexpected(fixtures.error());
    fresh.fetched_at = now();
    // Taken over even when absent: an old tag kept beside new fixtures could later confirm the
    // wrong list.
    fresh.etag = std::move(answer->etag);
    fresh.fixtures = std::move(*fixtures);
  } else {
    return std::unexpected(share_error(answer->status, answer->body));
  }
  write_list_cache(service.dir, fresh);
  return fresh;
}

nlohmann::ordered_json share_list_json(const ListCache& cache) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["fetchedAt"] = cache.fetched_at;
  nlohmann::ordered_json fixtures = nlohmann::ordered_json::array();
  for (const ShareFixture& fixture : cache.fixtures) fixtures.push_back(share_fixture_json(fixture));
  object["fixtures"] = std::move(fixtures);
  return object;
}

}  // namespace lumvik
