#pragma once
// A command's arguments after decoding: each key of the command's table row holds a value of
// its kind, so a command body only reads, never checks.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/native/commands/named_args.h"
#include "core/dmx/byte_channel.h"

namespace lumvik {

using ArgValue = std::variant<std::monostate,  // an optional argument given as null or left out
                              std::string, bool, double, std::int32_t, std::uint64_t, nlohmann::json,
                              std::shared_ptr<ByteChannel>, MenuState, Usage, UsageEvent,
                              std::any>;  // a kind read by a registered reader (the send requests)

class CommandArgs {
 public:
  void set(std::string_view key, ArgValue value) { values_.insert_or_assign(std::string(key), std::move(value)); }

  // Accessors for the kinds of the table; asking for a key or kind the command does not
  // have is a programming error (std::bad_variant_access, std::bad_any_cast).
  const std::string& text(std::string_view key) const { return get<std::string>(key); }
  std::optional<std::string> optional_text(std::string_view key) const { return optional<std::string>(key); }
  bool boolean(std::string_view key) const { return get<bool>(key); }
  std::optional<double> optional_number(std::string_view key) const { return optional<double>(key); }
  std::int32_t i32(std::string_view key) const { return get<std::int32_t>(key); }
  std::uint64_t u64(std::string_view key) const { return get<std::uint64_t>(key); }
  const nlohmann::json& json(std::string_view key) const { return get<nlohmann::json>(key); }
  const std::shared_ptr<ByteChannel>& channel(std::string_view key) const {
    return get<std::shared_ptr<ByteChannel>>(key);
  }

  // An optional argument that came as null or not at all.
  bool none(std::string_view key) const { return std::holds_alternative<std::monostate>(find(key)); }

  template <typename T>
  const T& get(std::string_view key) const {
    const ArgValue& value = find(key);
    if (const auto* read = std::get_if<std::any>(&value)) return std::any_cast<const T&>(*read);
    return std::get<T>(value);
  }

  // Moves a large value (a show document, the send requests) out of the arguments.
  template <typename T>
  T take(std::string_view key) {
    ArgValue& value = values_.at(std::string(key));
    if (auto* read = std::get_if<std::any>(&value)) return std::any_cast<T>(std::move(*read));
    if constexpr (is_alternative<T>(static_cast<ArgValue*>(nullptr))) return std::move(std::get<T>(value));
    else throw std::bad_any_cast();  // a registered reader's kind comes only as std::any
  }

 private:
  template <typename T, typename... Kinds>
  static constexpr bool is_alternative(std::variant<Kinds...>*) { return (std::is_same_v<T, Kinds> || ...); }

  const ArgValue& find(std::string_view key) const { return values_.at(std::string(key)); }

  template <typename T>
  std::optional<T> optional(std::string_view key) const {
    const auto& value = find(key);
    if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
    return std::get<T>(value);
  }

  std::map<std::string, ArgValue> values_;
};

}  // namespace lumvik
