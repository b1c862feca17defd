/*
 * Converts fixtures and the cached fixture list between JSON and structs. Reading is strict: small
 * helpers return nothing for a missing or mistyped value, read_share_fixture then refuses the
 * fixture, and parse_list_cache refuses the whole cache. Writing uses ordered JSON, so keys keep
 * the order in which they are set. Both directions must use the same keys, or a cache written here
 * couldn't be read back.
 */
#include "core/gdtf_share/share_fixture.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "core/base/json_limits.h"
#include "core/gdtf_share/share_client.h"

namespace lumvik {
namespace {


// The pointer leads into the object given and is valid only while that object lives unchanged. A
// null pointer means the key is absent, and a JSON null comes back as a value.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> text(const nlohmann::json& object, const char* key) {
  const nlohmann::json* value = member(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<std::uint64_t> unsigned_number(const nlohmann::json* value) {
  // The JSON parser stores integers without a minus sign as unsigned, so -1, 12.0 and "12" are all
  // refused. A value built in code from a plain int is stored as signed and would be refused too.
  if (!value || !value->is_number_unsigned()) return std::nullopt;
  return value->get<std::uint64_t>();
}

std::optional<std::int64_t> signed_number(const nlohmann::json* value) {
  if (!value || !value->is_number_integer()) return std::nullopt;
  if (value->is_number_unsigned()) {
    const auto number = value->get<std::uint64_t>();
    // The conversion below would turn a larger number negative: 9223372036854775808 is one too
    // many and gives nothing.
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  return value->get<std::int64_t>();
}

// Missing or null: absent; a text: kept; anything else: the fixture is refused.
bool optional_text(const nlohmann::json& object, const char* key, std::optional<std::string>& out) {
  const nlohmann::json* value = member(object, key);
  if (!value || value->is_null()) return true;
  if (!value->is_string()) return false;
  out = value->get<std::string>();
  return true;
}

// Each mode must be a pair such as ["Basic", 16]. One bad pair refuses the whole list, while an
// empty list is accepted.
std::optional<std::vector<std::pair<std::string, std::uint32_t>>> read_modes(const nlohmann::json* value) {
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<std::pair<std::string, std::uint32_t>> modes;
  for (const nlohmann::json& mode : *value) {
    if (!mode.is_array() || mode.size() != 2 || !mode[0].is_string()) return std::nullopt;
    auto footprint = unsigned_number(&mode[1]);
    // Checked before narrowing to 32 bits, where 4294967296 would become 0.
    if (!footprint || *footprint > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    modes.emplace_back(mode[0].get<std::string>(), static_cast<std::uint32_t>(*footprint));
  }
  return modes;
}

}  // namespace

std::optional<ShareFixture> read_share_fixture(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  auto rid = unsigned_number(member(value, "rid"));
  auto uuid = text(value, "uuid");
  auto manufacturer = text(value, "manufacturer");
  auto fixture = text(value, "fixture");
  auto revision = text(value, "revision");
  auto uploader = text(value, "uploader");
  auto creator = text(value, "creator");
  auto last_modified = signed_number(member(value, "lastModified"));
  auto filesize = unsigned_number(member(value, "filesize"));
  auto modes = read_modes(member(value, "modes"));
  // All ten values are required, but an empty string or a 0 is still a value and passes.
  if (!rid || !uuid || !manufacturer || !fixture || !revision || !uploader || !creator || !last_modified ||
      !filesize || !modes) {
    return std::nullopt;
  }
  // The values are given by position and several neighbours are strings, so a changed field order
  // in the struct would mix them up without a compile error.
  ShareFixture read{*rid,      std::move(*uuid),    std::move(*manufacturer), std::move(*fixture),
                    std::move(*revision), std::move(*uploader), std::move(*creator),
                    *last_modified, *filesize, std::move(*modes), std::nullopt, std::nullopt};
  // These two may be missing or null, but a value of another type refuses the fixture just as a
  // bad required one does.
  if (!optional_text(value, "name", read.name) || !optional_text(value, "longName", read.long_name)) {
    return std::nullopt;
  }
  return read;
}

nlohmann::ordered_json share_fixture_json(const ShareFixture& fixture) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["rid"] = fixture.rid;
  object["uuid"] = fixture.uuid;
  object["manufacturer"] = fixture.manufacturer;
  object["fixture"] = fixture.fixture;
  object["revision"] = fixture.revision;
  object["uploader"] = fixture.uploader;
  object["creator"] = fixture.creator;
  object["lastModified"] = fixture.last_modified;
  object["filesize"] = fixture.filesize;
  nlohmann::ordered_json modes = nlohmann::ordered_json::array();
  for (const auto& [name, footprint] : fixture.modes) modes.push_back(nlohmann::ordered_json::array({name, footprint}));
  object["modes"] = std::move(modes);
  // An absent name leaves its key out instead of writing null, and reading treats both the same.
  if (fixture.name) object["name"] = *fixture.name;
  if (fixture.long_name) object["longName"] = *fixture.long_name;
  return object;
}

nlohmann::ordered_json list_cache_json(const ListCache& cache) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  // The format number lets parse_list_cache turn away a file laid out differently, so it needs to
  // change along with the layout.
  object["format"] = kListCacheFormat;
  object["fetchedAt"] = cache.fetched_at;
  if (cache.etag) object["etag"] = *cache.etag;
  nlohmann::ordered_json fixtures = nlohmann::ordered_json::array();
  for (const ShareFixture& fixture : cache.fixtures) fixtures.push_back(share_fixture_json(fixture));
  object["fixtures"] = std::move(fixtures);
  return object;
}

std::optional<ListCache> parse_list_cache(std::string_view text_of_file) {
  const auto parsed = parse_json_text(text_of_file);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& json = *parsed;
  auto format = unsigned_number(member(json, "format"));
  // Tested before the other keys, so a file in another format is never partly interpreted.
  if (!format || *format != kListCacheFormat) return std::nullopt;
  auto fetched_at = signed_number(member(json, "fetchedAt"));
  const nlohmann::json* fixtures = member(json, "fixtures");
  if (!fetched_at || !fixtures || !fixtures->is_array()) return std::nullopt;

  ListCache cache;
  cache.fetched_at = *fetched_at;
  if (const nlohmann::json* etag = member(json, "etag")) {
    // A tag that isn't a string, null included, refuses the cache. A string that merely can't be
    // sent is dropped below and the fixtures are kept.
    if (!etag->is_string()) return std::nullopt;
    // Checked again on the way in: a tag edited in the file must not reach a request header.
    if (is_sendable_header_value(etag->get_ref<const std::string&>())) cache.etag = etag->get<std::string>();
  }
  cache.fixtures.reserve(fixtures->size());
  for (const nlohmann::json& fixture : *fixtures) {
    auto read = read_share_fixture(fixture);
    // A list with gaps would look complete, so a single unreadable fixture discards it all.
    if (!read) return std::nullopt;
    cache.fixtures.push_back(std::move(*read));
  }
  return cache;
}

}  // namespace lumvik
