/*
 * Decides whether a text can stand as one path entry, and words the refusal.
 */
#include "core/files/path_name.h"

#include <string>

namespace lumvik {

bool is_safe_path_name(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

Result<void> check_path_name(std::string_view name) {
  if (is_safe_path_name(name)) return {};
  std::string shown;
  for (char c : name) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  return fail("\"" + shown + "\" isn't a valid name for a file or folder");
}

}  // namespace lumvik
