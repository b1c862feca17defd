/*
 * Turns a recording's description into JSON and back. Writing builds an ordered object from the
 * struct and dumps it on one line; reading parses the text, then takes the four texts out one by
 * one and stops at the first that is missing, of the wrong type or too long.
 */
#include "core/recording/recording_meta.h"

#include "core/base/json_limits.h"

#include <nlohmann/json.hpp>

namespace lumvik {

nlohmann::ordered_json recording_meta_json(const RecordingMeta& meta) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["name"] = meta.name;
  json["created"] = meta.created;
  json["source"] = meta.source;
  json["appVersion"] = meta.app_version;
  return json;
}

std::string recording_meta_text(const RecordingMeta& meta) {
  // The replace handler turns bytes that are not valid UTF-8 into U+FFFD; the default handler
  // would throw here.
  return recording_meta_json(meta).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Result<void> check_recording_texts(std::string_view name, std::string_view created) {
  if (name.size() > kMaxRecordingNameBytes) {
    return fail("A recording's name is at most " + std::to_string(kMaxRecordingNameBytes) + " bytes.");
  }
  if (created.size() > kMaxRecordingFieldBytes) {
    return fail("The recording's time is at most " + std::to_string(kMaxRecordingFieldBytes) + " bytes.");
  }
  return {};
}

Result<RecordingMeta> recording_meta_from_json(const nlohmann::json& value) {
  if (!value.is_object()) return fail("invalid type: expected struct RecordingMeta");
  RecordingMeta meta;
  // These keys must stay the same as those recording_meta_json writes, or a header just written
  // could not be read back.
  const std::pair<const char*, std::string*> fields[] = {
      {"name", &meta.name}, {"created", &meta.created}, {"source", &meta.source}, {"appVersion", &meta.app_version}};
  for (const auto& [key, target] : fields) {
    auto it = value.find(key);
    if (it == value.end()) return fail(std::string("missing field `") + key + "`");
    if (!it->is_string()) return fail(std::string("invalid type for `") + key + "`: expected a string");
    // Comparing addresses singles out the name: it may take 1024 bytes, the other three 64, so a
    // 65-byte source is refused.
    const std::size_t bound = target == &meta.name ? kMaxRecordingNameBytes : kMaxRecordingFieldBytes;
    if (it->get_ref<const std::string&>().size() > bound) return fail(std::string("`") + key + "` is too long");
    *target = it->get<std::string>();
  }
  return meta;
}

Result<RecordingMeta> parse_recording_meta(std::string_view text) {
  LUMVIK_TRY(value, parse_json_text(text));
  return recording_meta_from_json(value);
}

}  // namespace lumvik
