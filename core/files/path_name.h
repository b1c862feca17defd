#pragma once
// One file or folder name that came from outside (a page, an index file) and is about to
// be joined onto a folder: it must stay one entry inside that folder.

#include <string_view>

#include "core/base/error.h"

namespace lumvik {

// Refuses an empty name, "." and "..", and any name holding "/", "\" or a NUL character,
// with "\"{}\" isn't a valid name for a file or folder".
Result<void> check_path_name(std::string_view name);

bool is_safe_path_name(std::string_view name);

}  // namespace lumvik
