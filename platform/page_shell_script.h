#pragma once
// The page-side shell interface, injected at document start into every page the shell
// shows, and the native side's calls into it: the one place where script for the pages is
// written. The contract is written down in app/native/shell/page_interface.h.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumvik {

// The script for the page of one window (its label and the GL renderer that draws the pages,
// empty when unknown, are baked in).
std::string page_shell_script(std::string_view window_label, std::string_view renderer = {});

// Scripts that call into a page's shell object and evaluate to nothing (they end in void 0);
// a page without the shell object ignores them.
std::string page_emit_call(std::string_view event, std::string_view payload_json);
std::string page_channel_call(std::uint64_t channel_id, std::span<const std::uint8_t> message);

// A text as a JSON string literal.
std::string json_string_literal(std::string_view text);

}  // namespace lumvik
