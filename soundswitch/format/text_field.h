#pragma once
// SoundSwitch's text field: u32 n, then n UTF-16LE code units of which the last is 0.
// Valid when 1 <= n <= 301, the units decode as UTF-16 and no character is below U+0020,
// in U+007F..U+009F, or U+FFFE / U+FFFF. Used by the index files and the venue-file readers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumvik {

inline constexpr std::uint32_t kMaxTextFieldUnits = 301;  // the final NUL counted

struct TextField {
  std::string text;  // UTF-8, without the NUL
  std::size_t end = 0;  // offset of the byte after the field
};

// The field at `offset`, or nothing when it is invalid or runs past the end.
std::optional<TextField> read_text_field(std::span<const std::uint8_t> bytes, std::size_t offset);
// Where the field at `offset` ends, checked as read_text_field checks it but without its text.
std::optional<std::size_t> text_field_end(std::span<const std::uint8_t> bytes, std::size_t offset);

// How a field at `offset` fails, for readers that tell a field cut short from a bad one.
enum class TextFieldFault { none, runs_past_end, invalid };
TextFieldFault text_field_fault(std::span<const std::uint8_t> bytes, std::size_t offset);

// Appends `text` (UTF-8) as a field; false, and nothing written, when it cannot be one
// (not UTF-8, a refused character, or more than 300 units).
bool append_text_field(std::vector<std::uint8_t>& out, std::string_view text);

}  // namespace lumvik
