/*
 * Turns a manifest's release notes into one normal form, whichever of the two record forms they
 * come in. read_release_notes() walks the versions, read_entry() the items and read_item() the
 * texts, while pair_of() hides the record form from both inner readers. A nullopt from an inner
 * reader travels up and ends as an empty array.
 */
#include "core/update/release_notes.h"

#include <map>
#include <optional>
#include <string>
#include <nlohmann/json.hpp>

namespace lumvik {
namespace {

using Json = nlohmann::ordered_json;

// The two members of a record written as {first, second, ...} or [first, second]; nothing
// when one is missing (an object's keys never repeat: the reader refused that already).
std::optional<std::pair<const Json*, const Json*>> pair_of(const Json& value, const char* first, const char* second) {
  if (value.is_array()) {
    // Extra members of an object are ignored, but an array must have exactly two elements. The
    // returned pointers lead into `value` and last only as long as it does.
    if (value.size() != 2) return std::nullopt;
    return std::pair{&value[0], &value[1]};
  }
  if (!value.is_object() || !value.contains(first) || !value.contains(second)) return std::nullopt;
  return std::pair{&value[first], &value[second]};
}

std::optional<Json> read_item(const Json& value) {
  const auto members = pair_of(value, "type", "text");
  if (!members || !members->first->is_string() || !members->second->is_object()) return std::nullopt;
  std::map<std::string, std::string> texts;  // byte order
  for (const auto& [language, text] : members->second->items()) {
    if (!text.is_string()) return std::nullopt;
    texts[language] = text.get<std::string>();
  }
  Json sorted = Json::object();
  // ordered_json keeps insertion order, so filling it from the sorted map puts "de" before "en".
  for (auto& [language, text] : texts) sorted[language] = std::move(text);
  return Json{{"type", *members->first}, {"text", std::move(sorted)}};
}

std::optional<Json> read_entry(const Json& value) {
  const auto members = pair_of(value, "version", "notes");
  if (!members || !members->first->is_string() || !members->second->is_array()) return std::nullopt;
  Json items = Json::array();
  for (const auto& item : *members->second) {
    auto read = read_item(item);
    if (!read) return std::nullopt;
    items.push_back(std::move(*read));
  }
  return Json{{"version", *members->first}, {"notes", std::move(items)}};
}

}  // namespace

nlohmann::ordered_json read_release_notes(const nlohmann::ordered_json& manifest) {
  // On a const object operator[] needs a key that exists, hence contains() first.
  if (!manifest.is_object() || !manifest.contains("releaseNotes")) return Json::array();
  const Json& list = manifest["releaseNotes"];
  if (!list.is_array()) return Json::array();
  Json notes = Json::array();
  for (const auto& entry : list) {
    auto read = read_entry(entry);
    if (!read) return Json::array();
    notes.push_back(std::move(*read));
  }
  return notes;
}

}  // namespace lumvik
