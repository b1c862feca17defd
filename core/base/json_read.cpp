/*
 * Reads one parsed JSON value as one C++ type, or gives an Error whose text says what was found
 * and what was expected. The scalar readers test the value's kind before they call get, so a
 * mismatch becomes a returned error and not a library exception. The integer readers share one
 * template that also checks the range. read_json_record brings objects and positional arrays to
 * the same object form, where json_member can then look a key up.
 */
#include "core/base/json_read.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "core/base/format_text.h"
#include "core/base/utf8_text.h"

namespace lumvik {

std::string describe_json_value(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null: return "null";
    case Type::boolean: return format_text("boolean `{}`", value.get<bool>());
    case Type::number_integer: return format_text("integer `{}`", value.get<std::int64_t>());
    case Type::number_unsigned: return format_text("integer `{}`", value.get<std::uint64_t>());
    // dump keeps the fraction visible, so 7.0 reads as `7.0` and cannot be mistaken for an
    // integer.
    case Type::number_float: return format_text("floating point `{}`", value.dump());
    // The prefix bounds how much of a long text enters the message, and dumping it as JSON adds
    // the quotes and escapes. dump throws on text that is not UTF-8, so quoted_prefix has to
    // replace bad bytes first.
    case Type::string: return format_text("string {}", nlohmann::json(quoted_prefix(value.get_ref<const std::string&>())).dump());
    case Type::array: return "sequence";
    case Type::object: return "map";
    default: return "value";
  }
}

Error invalid_type(const nlohmann::json& value, std::string_view expected) {
  return Error{format_text("invalid type: {}, expected {}", describe_json_value(value), expected)};
}

Result<std::string> read_json_text(const nlohmann::json& value) {
  if (!value.is_string()) return std::unexpected(invalid_type(value, "a string"));
  return value.get<std::string>();
}

Result<bool> read_json_bool(const nlohmann::json& value) {
  if (!value.is_boolean()) return std::unexpected(invalid_type(value, "a boolean"));
  return value.get<bool>();
}

Result<double> read_json_number(const nlohmann::json& value) {
  // Whole numbers pass too: 7 reads as 7.0, and integers beyond 2^53 may be rounded.
  if (!value.is_number()) return std::unexpected(invalid_type(value, "f64"));
  return value.get<double>();
}

namespace {

// Integers only: a number written with a fraction or exponent is a float to the parser
// and refused as a type mismatch, a whole number out of range as a value mismatch.
template <typename T>
Result<T> read_integer(const nlohmann::json& value, std::string_view name) {
  // Must come before the is_number_integer test, which is also true for unsigned values. Read as
  // int64, 18446744073709551615 would turn into -1 and pass as an i32.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
      return fail(format_text("invalid value: integer `{}`, expected {}", n, name));
    }
    return static_cast<T>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) {
        return fail(format_text("invalid value: integer `{}`, expected {}", n, name));
      }
    } else {
      // The sign is tested first because the cast would hide it: -1 becomes 18446744073709551615,
      // which is not above the u64 maximum.
      if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max()) {
        return fail(format_text("invalid value: integer `{}`, expected {}", n, name));
      }
    }
    return static_cast<T>(n);
  }
  return std::unexpected(invalid_type(value, name));
}

}  // namespace

Result<std::int32_t> read_json_i32(const nlohmann::json& value) { return read_integer<std::int32_t>(value, "i32"); }
Result<std::uint8_t> read_json_u8(const nlohmann::json& value) { return read_integer<std::uint8_t>(value, "u8"); }
Result<std::uint32_t> read_json_u32(const nlohmann::json& value) { return read_integer<std::uint32_t>(value, "u32"); }
Result<std::uint64_t> read_json_u64(const nlohmann::json& value) { return read_integer<std::uint64_t>(value, "u64"); }

Result<nlohmann::json> read_json_record(const nlohmann::json& value, std::string_view record_name,
                                        std::initializer_list<std::string_view> keys) {
  // An object is returned as it stands; its keys are not compared with `keys`.
  if (value.is_object()) return value;
  if (!value.is_array()) return std::unexpected(invalid_type(value, format_text("struct {}", record_name)));
  if (value.size() > keys.size()) {
    return fail(format_text("invalid length {}, expected struct {} with {} elements", value.size(), record_name,
                            keys.size()));
  }
  nlohmann::json record = nlohmann::json::object();
  std::size_t index = 0;
  // Pairs keys and elements by position: keys a, b, c with [1,2] give {"a":1,"b":2}, and c stays
  // absent.
  for (const auto key : keys) {
    if (index >= value.size()) break;
    record[std::string(key)] = value[index++];
  }
  return record;
}

// The pointer leads into `record` and lives no longer than it. A key whose value is null gives a
// pointer to that null, not nullptr.
const nlohmann::json* json_member(const nlohmann::json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  const auto found = record.find(key);
  return found == record.end() ? nullptr : &*found;
}

}  // namespace lumvik
