#include "core/recording/recording_meta.h"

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
  return recording_meta_json(meta).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Result<RecordingMeta> recording_meta_from_json(const nlohmann::json& value) {
  if (!value.is_object()) return fail("invalid type: expected struct RecordingMeta");
  RecordingMeta meta;
  const std::pair<const char*, std::string*> fields[] = {
      {"name", &meta.name}, {"created", &meta.created}, {"source", &meta.source}, {"appVersion", &meta.app_version}};
  for (const auto& [key, target] : fields) {
    auto it = value.find(key);
    if (it == value.end()) return fail(std::string("missing field `") + key + "`");
    if (!it->is_string()) return fail(std::string("invalid type for `") + key + "`: expected a string");
    *target = it->get<std::string>();
  }
  return meta;
}

Result<RecordingMeta> parse_recording_meta(std::string_view text) {
  nlohmann::json value;
  try {
    value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    return fail(error.what());
  }
  return recording_meta_from_json(value);
}

}  // namespace lumvik
