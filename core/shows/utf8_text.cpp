/*
 * Decodes strict UTF-8 to check, convert and trim text. One decoder is shared: it returns the
 * length of the scalar at a position, or 0 for bad bytes. Checking and converting give up at the
 * first 0, while trimming steps over that byte and keeps it.
 */
#include "core/shows/utf8_text.h"

#include <cstdint>

namespace lumvik {

namespace {

// Decodes one scalar at `pos`; returns its byte length, or 0 when the bytes there are not UTF-8.
std::size_t decode_one(std::string_view bytes, std::size_t pos, char32_t& out) {
  // A plain char may be signed, and 0xC3 would then be negative and pass for ASCII.
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byte(pos);
  if (lead < 0x80) {
    out = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t value = 0;
  // The smallest value that needs this many bytes.
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (pos + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  // Refuses overlong forms, values past Unicode's end and surrogates. The bytes C0 AF give 0x2F,
  // below the minimum 0x80.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  out = value;
  return length;
}

}  // namespace

std::optional<std::vector<char32_t>> decode_utf8(std::string_view bytes) {
  std::vector<char32_t> scalars;
  // A scalar takes at least one byte, so this is room enough.
  scalars.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    char32_t c = 0;
    const std::size_t length = decode_one(bytes, pos, c);
    if (length == 0) return std::nullopt;
    scalars.push_back(c);
    pos += length;
  }
  return scalars;
}

bool is_utf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    char32_t c = 0;
    const std::size_t length = decode_one(bytes, pos, c);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_unicode_white_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool seen = false;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    std::size_t length = decode_one(text, pos, c);
    if (length == 0) length = 1;  // not UTF-8: kept as it is
    // After a failed decode c is still 0, which is not white space, so the bad byte counts as
    // text.
    if (!is_unicode_white_space(c)) {
      if (!seen) begin = pos, seen = true;
      // Moves past each visible character, so inner spaces stay: "  a b " gives begin 2 and end 5.
      end = pos + length;
    }
    pos += length;
  }
  return seen ? text.substr(begin, end - begin) : std::string_view{};
}

}  // namespace lumvik
