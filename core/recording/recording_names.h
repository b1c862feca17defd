#pragma once
// Naming recording files: a free, safe file name from a display name, and the check of a
// file name the page sends back.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/base/error.h"

namespace lumvik {

inline constexpr const char* kInvalidRecordingName = "invalid recording name";

// The display name made safe as a file name: letters and digits of any script and
// space - _ ( ) . kept, everything else "-"; trimmed; at most 80 characters; "Show" when empty.
std::string sanitize_recording_name(std::string_view display_name);

// The first of "<base>.lumvikrec", "<base> (2).lumvikrec", ... in the folder that is free:
// neither the file nor a music file left by an earlier recording of that name exists.
std::filesystem::path unique_recording_path(const std::filesystem::path& folder, std::string_view display_name);

// A recording's file name from the page joined to the folder; refuses an empty name, one
// holding "/" or "\", a NUL, and "..", with "invalid recording name".
Result<std::filesystem::path> check_recording_name(const std::filesystem::path& folder, std::string_view name);

}  // namespace lumvik
