/*
 * Turns the text of a page's request into a PageMessage or the refusal text for the page. Both
 * overloads parse within bounds and hand the outcome to message_of, which checks the shape and
 * moves the arguments out of the parsed value.
 */
#include "app/native/shell/page_message.h"

#include <istream>

#include "app/native/shell/page_interface.h"
#include "core/base/bounded_json.h"
#include "core/base/json_limits.h"

namespace lumvik {
namespace {

constexpr std::string_view kMalformed = "malformed request";

std::unexpected<std::string> refuse(std::string_view why = {}) {
  return std::unexpected(why.empty() ? std::string(kMalformed) : std::string(kMalformed) + ": " + std::string(why));
}

std::expected<PageMessage, std::string> message_of(Result<nlohmann::json> parsed) {
  if (!parsed) {
    const std::string& why = parsed.error().message;
    // The page is told of these two limits only; every other parse error becomes the bare refusal.
    return why == too_deep_text() || why == too_many_values_text() ? refuse(why) : refuse();
  }
  nlohmann::json& message = *parsed;
  if (!message.is_object()) return refuse();
  const auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty()) return refuse();
  PageMessage read{cmd->get<std::string>(), nlohmann::json::object()};
  // Moved, not copied: a big request is held once.
  if (const auto args = message.find("args"); args != message.end()) read.args = std::move(*args);
  return read;
}

}  // namespace

std::expected<PageMessage, std::string> read_page_message(std::string_view text) {
  if (text.size() > kMaxRequestBytes) return refuse("too long");
  return message_of(parse_bounded_json_text(text));
}

std::expected<PageMessage, std::string> read_page_message(TextPipe& pipe) {
  TextPipeBuffer buffer(pipe);
  std::istream in(&buffer);
  auto parsed = parse_bounded_json_stream(in);
  pipe.stop_reading();  // refused or read whole: the writer stops either way
  // Looked at before the parse result: a text cut off at the bound may fail as broken JSON, and
  // one that parsed is still refused.
  if (pipe.too_long()) return refuse("too long");
  return message_of(std::move(parsed));
}

}  // namespace lumvik
