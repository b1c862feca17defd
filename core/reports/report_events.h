#pragma once
// The two events the page's reports become: a UI error (caught or crashing) and the
// user's problem report with its diagnostics.

#include <optional>
#include <string>
#include <string_view>

#include "core/crash/report_event.h"

namespace lumvik {

inline constexpr std::size_t kMaxUiErrorCharacters = 4000;
inline constexpr std::size_t kMaxProblemCharacters = 5000;

// The first `count` characters (Unicode scalar values) of a text.
std::string first_characters(std::string_view text, std::size_t count);

// Level error, platform javascript, the message (scrubbed) as message and exception value,
// frames parsed from the stack, extra stack and (unless blank) componentStack, both
// scrubbed, the tag kind "ui_error", a new id and the time. The texts are cut to 4000
// characters first.
ReportEvent build_ui_error_event(std::string_view message, std::string_view stack, std::string_view component_stack,
                                 WallTime now);

// The description trimmed, 1 to 5000 characters; nothing otherwise.
std::optional<std::string> problem_description(std::string_view description);

// Level info, the description as message, release, the tag kind "user_report", extra
// diagnostics, and user {email} when an e-mail is given and not blank.
ReportEvent build_problem_report_event(const std::string& description, const std::optional<std::string>& email,
                                       const std::string& diagnostics, const std::string& release, WallTime now);

}  // namespace lumvik
