#pragma once
// Small UTF-8 helpers for names the user types: whether bytes are UTF-8, their Unicode
// scalar values, and trimming of Unicode white space.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumvik {

// The scalar values of well-formed UTF-8, or nothing when the bytes are not UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
std::optional<std::vector<char32_t>> decode_utf8(std::string_view bytes);

bool is_utf8(std::string_view bytes);

// Characters with the Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

// The text without Unicode white space at either end; the bytes must be UTF-8.
std::string_view trim_unicode_white_space(std::string_view text);

}  // namespace lumvik
