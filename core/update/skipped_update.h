#pragma once
// skipped-update.txt: the version the user chose to skip, exactly as skipped, no line end.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/error.h"

namespace lumvik {

// The skipped version with white space trimmed; nothing when the file is missing,
// unreadable or blank.
std::optional<std::string> read_skipped_version(const std::filesystem::path& path);

// 1 to 64 of the ASCII letters, digits, ".", "+" and "-"; else "invalid version". Then the
// write guard, the folder, and the text written in place. Fails with the guard's message
// or the system's error text.
Result<void> skip_update_version(const std::filesystem::path& path, std::string_view version);

}  // namespace lumvik
