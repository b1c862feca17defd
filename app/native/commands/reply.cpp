/*
 * Turns a command's outcome into JSON text and passes it to the request's responder. Values and
 * error objects go through one helper that catches the JSON writer's exception, and whatever
 * cannot be written becomes a text rejection instead. Each answer fetches the responder through
 * take(), which empties the pointer, so the first answer wins and later ones find nothing to call.
 * The destructor rejects along the same path when the pointer is still set.
 */
#include "app/native/commands/reply.h"

#include <expected>
#include <optional>

#include "core/base/format_text.h"
#include "core/base/utf8_text.h"

namespace lumvik {
namespace {

// Compact JSON; invalid UTF-8 in a text is the writer's one failure.
template <typename Json>
std::expected<std::string, std::string> write_json(const Json& value) {
  try {
    return value.dump();
  } catch (const nlohmann::json::exception& e) {
    return std::unexpected(std::string(e.what()));
  }
}

}  // namespace

nlohmann::ordered_json serialize_command_error(CommandError error) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["kind"] = std::move(error.kind);
  object["message"] = std::move(error.message);
  return object;
}

nlohmann::ordered_json serialize_share_error(ShareError error) { return share_error_to_json(error); }

nlohmann::ordered_json serialize_relay_error(RelayError error) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["code"] = std::move(error.code);
  object["message"] = std::move(error.message);
  // Without a value the key is left out altogether; it is not written as null.
  if (error.resets) object["resets"] = std::move(*error.resets);
  return object;
}

std::string json_string_value(std::string_view text) {
  // The replace handler puts U+FFFD in place of invalid UTF-8 where write_json would fail, so
  // reject_text can still report a text with bad bytes.
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Reply::Reply(std::shared_ptr<Responder> responder, std::string command)
    : responder_(std::move(responder)), command_(std::move(command)) {}

// Moving empties the source's pointer, so the moved-from reply counts as answered and its
// destructor sends nothing.
Reply::Reply(Reply&& other) noexcept : responder_(std::move(other.responder_)), command_(std::move(other.command_)) {}

Reply::~Reply() {
  if (responder_) reject_text(format_text("command {} gave no reply", command_));
}

std::shared_ptr<Responder> Reply::take() { return std::exchange(responder_, nullptr); }

void Reply::resolve_null() { resolve_json_text("null"); }

template <typename Json>
void Reply::resolve_value(const Json& value) {
  auto text = write_json(value);
  if (text) {
    resolve_json_text(std::move(*text));
  } else {
    reject_text(text.error());
  }
}

void Reply::resolve(const nlohmann::json& value) { resolve_value(value); }
void Reply::resolve(const nlohmann::ordered_json& value) { resolve_value(value); }

void Reply::resolve_json_text(std::string json_text) {
  if (auto responder = take()) responder->resolve(std::move(json_text));
}

void Reply::reject_text(std::string_view text) {
  // Whatever a body quoted of its input, an error stays a message, never the input itself.
  // Cut once, never again: the cut form with its ellipsis is itself past the bound.
  const std::string message = text.size() > kMaxErrorTextBytes ? quoted_prefix(text, kMaxErrorTextBytes) : std::string(text);
  if (auto responder = take()) responder->reject(json_string_value(message));
}

void Reply::reject(const nlohmann::ordered_json& error_value) {
  const auto message = error_value.is_object() ? error_value.find("message") : error_value.end();
  std::optional<nlohmann::ordered_json> cut;
  if (message != error_value.end() && message->is_string() &&
      message->get_ref<const std::string&>().size() > kMaxErrorTextBytes) {
    // The argument is const, so the message is shortened in a copy, made only when it exceeds the
    // bound: 4096 bytes pass as they are, 4097 are cut. The other keys stay unchanged.
    cut = error_value;
    (*cut)["message"] = quoted_prefix(message->get_ref<const std::string&>(), kMaxErrorTextBytes);
  }
  auto text = write_json(cut ? *cut : error_value);
  // The responder has not been taken yet at this point, so reject_text can still use it to answer
  // with the writer's failure.
  if (!text) {
    reject_text(text.error());
    return;
  }
  if (auto responder = take()) responder->reject(std::move(*text));
}

}  // namespace lumvik
