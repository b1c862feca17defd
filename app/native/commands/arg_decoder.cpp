/*
 * Turns the JSON payload of a request into typed CommandArgs. For each argument spec of the
 * command, decode_args looks up the key, measures a text in place and hands the value to
 * read_value, which picks a reader by kind: a JSON reader, the shell's channel lookup or a reader
 * the handlers registered. Readers word just their own reason, and decode_args adds the key and
 * the command name on the way out. No state is kept between calls; the shell, the window and the
 * registered readers come in through ArgSource.
 */
#include "app/native/commands/arg_decoder.h"

#include <charconv>

#include "core/base/format_text.h"
#include "core/base/json_read.h"
#include "app/native/shell/page_interface.h"
#include "app/native/shell/shell_port.h"
#include "core/base/json_limits.h"
#include "core/base/utf8_text.h"

namespace lumvik {
namespace {

using nlohmann::json;

Result<std::shared_ptr<ByteChannel>> read_channel(const json& value, const ArgSource& source) {
  const auto refuse = [&] {
    // A value that is no string is shown as JSON. The replace handler matters there: dump would by
    // default throw on a nested string with invalid UTF-8.
    const std::string as_sent = quoted_prefix(value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, json::error_handler_t::replace));
    return fail(format_text("invalid channel value `{}`, expected a string in the `{}ID` format", as_sent,
                            kChannelRefPrefix));
  };
  if (!value.is_string()) return refuse();
  const auto text = value.get<std::string>();
  if (!text.starts_with(kChannelRefPrefix)) return refuse();
  const std::string_view digits = std::string_view(text).substr(kChannelRefPrefix.size());
  std::uint64_t id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // from_chars stops at the first character that is no digit, so `12x` leaves `end` at the `x` and
  // is refused. A sign or a number beyond 64 bits sets `error`.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return refuse();
  if (source.shell == nullptr) return refuse();
  auto channel = source.shell->channel(source.window, id);
  if (!channel) return refuse();
  return channel;
}

// A kind whose reader the handlers registered.
Result<ArgValue> read_registered(ArgKind kind, const json& value, const ArgSource& source) {
  // Without a reader map this is a default iterator, which must not be compared; the next test
  // therefore checks `readers` first.
  const auto found = source.readers ? source.readers->find(kind) : ArgReaders::const_iterator{};
  if (!source.readers || found == source.readers->end()) {
    return fail(format_text("no reader for the {} kind", arg_kind_name(kind)));
  }
  auto read = found->second(value);
  if (!read) return std::unexpected(std::move(read.error()));
  // Stays a std::any inside the variant, the case that CommandArgs::get and take unwrap with
  // any_cast.
  return ArgValue(std::move(*read));
}

// One present argument value, read as its kind.
Result<ArgValue> read_value(ArgKind kind, const json& value, const ArgSource& source) {
  const auto wrap = [](auto result) -> Result<ArgValue> {
    if (!result) return std::unexpected(result.error());
    return ArgValue(std::move(*result));
  };
  switch (kind) {
    case ArgKind::Text: return wrap(read_json_text(value));
    case ArgKind::OptionalText:
      // Null gives the same monostate as a key left out, so a body can't tell the two apart.
      if (value.is_null()) return ArgValue{};
      return wrap(read_json_text(value));
    case ArgKind::Bool: return wrap(read_json_bool(value));
    case ArgKind::OptionalNumber:
      if (value.is_null()) return ArgValue{};
      return wrap(read_json_number(value));
    case ArgKind::I32: return wrap(read_json_i32(value));
    case ArgKind::U64: return wrap(read_json_u64(value));
    case ArgKind::Json:
      // Copying a value recurses per level: one the shell did not measure is measured here.
      if (json_value_nests_deeper_than(value)) return fail(too_deep_text());
      return ArgValue(value);
    case ArgKind::Channel: return wrap(read_channel(value, source));
    case ArgKind::MenuState: return wrap(read_menu_state(value));
    case ArgKind::Usage: return wrap(read_usage(value));
    case ArgKind::UsageEvent: return wrap(read_usage_event(value));
    case ArgKind::Looks:
    case ArgKind::Autoloops: return read_registered(kind, value, source);
  }
  return fail("unknown argument kind");
}

// read_value accepts null for these same two kinds; a new optional kind has to be added in both
// places.
bool is_optional(ArgKind kind) { return kind == ArgKind::OptionalText || kind == ArgKind::OptionalNumber; }

bool is_text_kind(ArgKind kind) {
  return kind == ArgKind::Text || kind == ArgKind::OptionalText || kind == ArgKind::Channel;
}

// Measured in place, before the text is copied or looked at.
bool is_too_long(const ArgSpec& arg, const json& value) {
  // Counts bytes, not characters: with a bound of 4096, 4096 bytes pass and 4097 do not. The
  // is_string test comes first because get_ref throws on another type.
  return is_text_kind(arg.kind) && value.is_string() && value.get_ref<const std::string&>().size() > arg.max_bytes;
}

}  // namespace

Result<CommandArgs> decode_args(const CommandSpec& command, const json& payload, const ArgSource& source) {
  CommandArgs args;
  for (const auto& arg : command.args) {
    const auto refuse = [&](std::string_view reason) {
      return fail(format_text("invalid args `{}` for command `{}`: {}", arg.key, command.name, reason));
    };
    const json* value = json_member(payload, arg.key);  // a payload that is no object has no keys
    if (value == nullptr) {
      if (!is_optional(arg.kind)) return refuse(format_text("command {} missing required key {}", command.name, arg.key));
      // The key is stored even when it was left out, since CommandArgs looks keys up with at(),
      // which throws on a missing one.
      args.set(arg.key, ArgValue{});
      continue;
    }
    if (is_too_long(arg, *value)) return arg.too_long.empty() ? refuse("too long") : fail(std::string(arg.too_long));
    auto decoded = read_value(arg.kind, *value, source);
    if (!decoded) return refuse(decoded.error().message);
    args.set(arg.key, std::move(*decoded));
  }
  return args;
}

}  // namespace lumvik
