/*
 * Splits an entry name at both kinds of slash and looks for a part that is exactly "..", after
 * testing for a leading slash or a drive.
 */
#include "core/gdtf/zip_entry_name.h"

namespace lumvik {

bool zip_entry_leaves_folder(std::string_view name) {
  if (name.empty()) return false;
  if (name[0] == '/' || name[0] == '\\') return true;
  if (name.size() >= 2 && name[1] == ':') return true;
  std::size_t start = 0;
  // A name ending in a slash gives one last empty part, and the next start lies past the end.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace lumvik
