#pragma once
// Zip entry names that an unpacker would put outside its folder: absolute, a drive, or
// with a ".." part ("/" and "\" both taken as separators).

#include <string_view>

namespace lumvik {

bool zip_entry_leaves_folder(std::string_view name);

}  // namespace lumvik
