#pragma once
// The write guard as the recording files use it: every recording, summary and removal
// passes it before the file system is touched.

#include <filesystem>

#include "core/base/error.h"

namespace lumvik {

Result<void> check_recording_write(const std::filesystem::path& path);

}  // namespace lumvik
