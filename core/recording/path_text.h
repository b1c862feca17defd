#pragma once
// Paths as display text: bytes that are not valid UTF-8 become U+FFFD.

#include <filesystem>
#include <string>
#include <string_view>

namespace lumvik {

std::string utf8_or_replacement(std::string_view bytes);
inline std::string path_text(const std::filesystem::path& path) { return utf8_or_replacement(path.native()); }

}  // namespace lumvik
