#pragma once
// The page-side shell interface, injected at document start into every page the shell
// shows, and the native side's calls into it: the one place where script for the pages is
// written. The contract is written down in app/native/shell/page_interface.h.

#include <string>
#include <string_view>

namespace lumvik {

// The script for the page of one window (its label and the GL renderer that draws the pages,
// empty when unknown, are baked in).
std::string page_shell_script(std::string_view window_label, std::string_view renderer = {});

// A script that calls into a page's shell object and evaluates to nothing (it ends in void 0);
// a page without the shell object ignores it.
std::string page_emit_call(std::string_view event, std::string_view payload_json);

// The body of the function that hands a channel message to a page, called with the arguments
// `id` (the channel's id, a number) and `bytes` (the message as base64). The same text every
// time, so that the page's engine compiles it once.
inline constexpr std::string_view kPageChannelFunction = "window.__lumvik && window.__lumvik.channel(id, bytes);";

// A text as a JSON string literal.
std::string json_string_literal(std::string_view text);

}  // namespace lumvik
