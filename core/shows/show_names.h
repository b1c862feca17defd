#pragma once
// The rules for a show's display name and for the id (folder name) made from it.

#include <string>
#include <string_view>

#include "core/base/error.h"

namespace lumvik {

inline constexpr std::size_t kMaxShowNameLength = 60;  // characters, after trimming
inline constexpr std::size_t kMaxShowIdLength = 40;

// The name trimmed of Unicode white space, or "A show's name is 1–60 characters.".
Result<std::string> validate_show_name(std::string_view name);

// The id a trimmed name suggests before collisions are counted: lower-case ASCII letters
// and digits, every other run of characters one "-", no trailing "-", "show" when nothing
// is left, cut to 40 characters.
std::string show_id_base(std::string_view name);

}  // namespace lumvik
