#pragma once
// UTF-8 as the program takes it from outside (packets, file names, typed names, files):
// one decoder and one rule for bytes that are not UTF-8. Each maximal ill-formed
// subsequence (a lead byte with the continuation bytes that still fit it, or a lone
// byte) stands for one U+FFFD, the rule Unicode recommends and browsers' decoders follow.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumvik {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// One step of decoding at `pos` (which must be inside the bytes): the scalar value and
// its byte length, or, for bytes that are not UTF-8, nothing and the length of the
// ill-formed subsequence to skip (at least 1).
struct Utf8Step {
  std::optional<char32_t> scalar;
  std::size_t length = 1;
};
Utf8Step decode_utf8_step(std::string_view bytes, std::size_t pos);

// The scalar values of well-formed UTF-8, or nothing when the bytes are not UTF-8
// (overlong forms, surrogates and values above U+10FFFF included).
std::optional<std::vector<char32_t>> decode_utf8(std::string_view bytes);

// The scalar values, each ill-formed subsequence read as U+FFFD.
std::vector<char32_t> decode_utf8_lossy(std::string_view bytes);

bool is_utf8(std::string_view bytes);

// The bytes as UTF-8 text, each ill-formed subsequence replaced by U+FFFD.
std::string utf8_or_replacement(std::string_view bytes);
std::string utf8_or_replacement(std::span<const std::uint8_t> bytes);

// A text from outside as an error message may quote it: at most `max_bytes` bytes, cut
// before a character that would not fit and then followed by "…"; invalid UTF-8 replaced.
std::string quoted_prefix(std::string_view text, std::size_t max_bytes = 200);

// A path as display text.
inline std::string path_text(const std::filesystem::path& path) { return utf8_or_replacement(path.native()); }

// Appends the UTF-8 form of a scalar value.
void append_utf8(std::string& out, char32_t scalar);

// Characters with the Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

// The text without Unicode white space at either end; bytes that are not UTF-8 are kept.
std::string_view trim_unicode_white_space(std::string_view text);

}  // namespace lumvik
