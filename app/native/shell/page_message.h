#pragma once
// One page request as its text arrives: {"cmd": name, "args": value}. Read within bounds
// (its length, what its value holds, its nesting) so that no text a page sends can cost
// more than a bounded amount of memory; a long text is read off the main loop, in pieces.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/base/text_pipe.h"

namespace lumvik {

// Texts up to this many characters (UTF-16 units: at most three times as many bytes) are
// read where they arrive; longer ones on the request thread, so that the main loop never
// stops for long on one message.
inline constexpr std::size_t kMaxMessageReadOnMainLoop = 64 * 1024;

struct PageMessage {
  std::string command;
  nlohmann::json args;  // an empty object when the message has none
};

// The message, or the refusal the page gets: "malformed request: too long", "malformed
// request: holds too many values", "malformed request: nested deeper than 512 levels", or
// "malformed request" (not JSON, not an object, or no command name).
std::expected<PageMessage, std::string> read_page_message(std::string_view text);

// The same for a text that arrives in pieces (core/base/text_pipe.h), read as it comes; the
// pipe's writer refuses it as too long past kMaxRequestBytes. Stops the pipe when done.
std::expected<PageMessage, std::string> read_page_message(TextPipe& pipe);

}  // namespace lumvik
