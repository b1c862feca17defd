#pragma once
// Reading single JSON values as the command arguments' kinds, with the reader's own
// description of a mismatch ("invalid type: string \"7\", expected i32").

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"

namespace lumvik {

// How a value reads in a mismatch text: `integer `7``, `string "x"`, `map`, ...
std::string describe_json_value(const nlohmann::json& value);

// "invalid type: {what}, expected {expected}"
Error invalid_type(const nlohmann::json& value, std::string_view expected);

Result<std::string> read_json_text(const nlohmann::json& value);
Result<bool> read_json_bool(const nlohmann::json& value);
Result<double> read_json_number(const nlohmann::json& value);
Result<std::int32_t> read_json_i32(const nlohmann::json& value);
Result<std::uint8_t> read_json_u8(const nlohmann::json& value);
Result<std::uint32_t> read_json_u32(const nlohmann::json& value);
Result<std::uint64_t> read_json_u64(const nlohmann::json& value);

// A JSON object, or an array read positionally as the record whose keys are `keys`
// (missing trailing elements count as absent keys). Anything else is refused.
Result<nlohmann::json> read_json_record(const nlohmann::json& value, std::string_view record_name,
                                        std::initializer_list<std::string_view> keys);

// The member `key` of a record, or nullptr when absent.
const nlohmann::json* json_member(const nlohmann::json& record, std::string_view key);

}  // namespace lumvik
