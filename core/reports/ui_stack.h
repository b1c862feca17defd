#pragma once
// The page's error stacks (V8's "at f (file:line:col)" lines and the "f@file:line:col"
// form of other engines) as Sentry stack frames.

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace lumvik {

inline constexpr std::size_t kMaxUiStackFrames = 100;

// At most 100 frames from the first lines that give one, outermost call first. A frame:
// {abs_path, lineno, colno, function (when named), in_app: true}.
nlohmann::json parse_ui_stack(std::string_view stack);

}  // namespace lumvik
