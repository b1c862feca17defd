/*
 * Converts the shows index between its JSON text and ShowsIndex. Reading is all or nothing:
 * read_pair finds the two fields of the root and of each entry, and one unusable entry rejects the
 * whole index. Whether active names a listed show is not checked here; load_shows_store does that.
 */
#include "core/shows/shows_index.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/base/strict_json.h"
#include "core/files/path_name.h"

namespace lumvik {

using Json = nlohmann::ordered_json;

namespace {

// A two-field record read either as an object with both keys or as a two-element array.
bool read_pair(const Json& value, const char* first_key, const char* second_key, const Json*& first,
               const Json*& second) {
  if (value.is_array()) {
    // The array form is positional: ["a","B"] gives id "a" and name "B", and a third element is
    // refused.
    if (value.size() != 2) return false;
    first = &value[0];
    second = &value[1];
    return true;
  }
  if (!value.is_object()) return false;
  auto a = value.find(first_key);
  auto b = value.find(second_key);
  if (a == value.end() || b == value.end()) return false;
  // The pointers lead into value, so they are good only while it lives; on false they are left as
  // they were.
  first = &*a;
  second = &*b;
  return true;
}

std::optional<ShowInfo> read_show_info(const Json& value) {
  const Json* id = nullptr;
  const Json* name = nullptr;
  if (!read_pair(value, "id", "name", id, name)) return std::nullopt;
  if (!id->is_string() || !name->is_string()) return std::nullopt;
  ShowInfo info{id->get<std::string>(), name->get<std::string>()};
  // The id becomes a folder path: one that could name anything but its own folder is damage.
  if (!is_safe_path_name(info.id)) return std::nullopt;
  return info;
}

}  // namespace

// Compares ids exactly, byte for byte, upper and lower case included.
bool ShowsIndex::lists(std::string_view id) const {
  return std::any_of(shows.begin(), shows.end(), [&](const ShowInfo& show) { return show.id == id; });
}

std::optional<ShowsIndex> parse_shows_index(std::string_view text) {
  // value must outlive the loop below, since active and shows point into it.
  auto value = parse_json_without_repeated_keys(text);
  if (!value) return std::nullopt;
  const Json* active = nullptr;
  const Json* shows = nullptr;
  if (!read_pair(*value, "active", "shows", active, shows)) return std::nullopt;
  if (!active->is_string() || !shows->is_array()) return std::nullopt;
  ShowsIndex index;
  index.active = active->get<std::string>();
  for (const Json& entry : *shows) {
    auto info = read_show_info(entry);
    if (!info) return std::nullopt;
    index.shows.push_back(std::move(*info));
  }
  return index;
}

std::string serialize_shows_index(const ShowsIndex& index) {
  Json shows = Json::array();
  for (const ShowInfo& show : index.shows) shows.push_back(Json{{"id", show.id}, {"name", show.name}});
  // ordered_json writes keys in the order they were added, so these assignments set the order in
  // the file.
  Json root = Json::object();
  root["active"] = index.active;
  root["shows"] = std::move(shows);
  // Bytes that are not valid UTF-8 are written as the replacement character; the default handler
  // would throw instead.
  return root.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace lumvik
