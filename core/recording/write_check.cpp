/*
 * Hands recording paths to the general write guard, its result unchanged.
 */
#include "core/recording/write_check.h"

#include "core/files/write_guard.h"

namespace lumvik {

Result<void> check_recording_write(const std::filesystem::path& path) { return check_write_path(path); }

}  // namespace lumvik
