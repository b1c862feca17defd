#include "core/recording/write_check.h"

namespace lumvik {

// Stand-in until the shared write guard lands: refuses only a NUL in the path.
Result<void> check_recording_write(const std::filesystem::path& path) {
  if (path.native().find('\0') != std::string::npos) return fail("the path holds a NUL character");
  return {};
}

}  // namespace lumvik
