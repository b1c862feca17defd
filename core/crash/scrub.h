#pragma once
// Privacy scrubbing of every report before it leaves the program or reaches the disk:
// the user's name in home-folder paths becomes "~", IPv4 addresses become "<ip>".

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace lumvik {

// Pass 1: "/Users/<name>", "/home/<name>" (any case) and "/root" become "~"; the separators
// before them stay only after a letter, a digit or ':' ("C:\~\app.js", "file:///~/x").
// Pass 2: four dotted numbers of at most 255 standing alone become "<ip>".
std::string scrub_report_text(std::string_view text);

// A Sentry event with server_name removed and its texts scrubbed: message, exception
// values and frame paths, thread frame paths, logentry, transaction, breadcrumb messages
// and the top-level texts of extra. Everything else stays as it is.
nlohmann::json scrub_report_event(nlohmann::json event);

}  // namespace lumvik
