#pragma once
// Where an export may write: only a path the native save dialog answered, once. A page
// (or anything speaking for it) cannot name another file to replace, such as a start-up
// file in the home or the program's own index.

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "core/base/error.h"

namespace lumvik {

inline constexpr std::string_view kNotChosenText =
    "Export writes only where you chose in the save dialog; nothing was written.";
inline constexpr std::string_view kNotAFileTargetText = "is not a regular file; nothing was written.";
// Paths answered and not yet used; the oldest goes first past this many.
inline constexpr std::size_t kMaxSaveGrants = 16;

struct SaveGrants {
  std::vector<std::filesystem::path> paths;  // oldest first
};

// The save dialog answered `path` (main thread, before the page hears the answer).
void grant_save_path(SaveGrants& grants, std::filesystem::path path);

// The export target for `path_text`: an absolute path the dialog answered (its grant is
// used up), where nothing or a regular file stands. Fails with kNotChosenText, or
// "{path} is not a regular file; nothing was written.".
Result<std::filesystem::path> take_export_target(SaveGrants& grants, std::string_view path_text);

}  // namespace lumvik
