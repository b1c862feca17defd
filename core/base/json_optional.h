#pragma once
// An optional value as JSON: the value itself, or null when it is missing.
#include <optional>

#include <nlohmann/json.hpp>

namespace lumvik {

template <typename T>
nlohmann::ordered_json or_null(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace lumvik
