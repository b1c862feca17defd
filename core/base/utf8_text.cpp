/*
 * The readers here walk the bytes through decode_utf8_step and move on by the length it returns,
 * which is at least 1, so their loops end on malformed input too. They differ in what they do with
 * a step that has no scalar: give up, put U+FFFD in its place, or keep the raw bytes. append_utf8
 * goes the other way, from a scalar value to bytes. No state is kept between calls.
 */
#include "core/base/utf8_text.h"

namespace lumvik {

Utf8Step decode_utf8_step(std::string_view bytes, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  // The well-formed sequences by their lead byte; the second byte's range is narrower
  // after E0, ED, F0 and F4 (no overlong forms, surrogates or values above U+10FFFF).
  std::size_t need = 0;
  char32_t value = 0;
  std::uint8_t low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1, value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2, value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3, value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // Stray continuation bytes (80 to BF), C0, C1 and F5 to FF cannot start a sequence, so they
    // are skipped one at a time.
    return {std::nullopt, 1};
  }
  std::size_t good = 0;
  while (good < need && pos + 1 + good < bytes.size()) {
    const std::uint8_t next = byte(pos + 1 + good);
    const bool fits = good == 0 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    if (!fits) break;
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
    value = (value << 6) | (next & 0x3F);
    ++good;
  }
  // The byte that did not fit is left out of the length and is decoded afresh: E2 82 41 gives an
  // ill-formed step of 2, then 'A'. Input that ends in mid-sequence comes out here too.
  if (good < need) return {std::nullopt, 1 + good};
  return {value, 1 + need};
}

std::optional<std::vector<char32_t>> decode_utf8(std::string_view bytes) {
  std::vector<char32_t> scalars;
  // One slot per byte is enough, because a scalar takes at least one byte.
  scalars.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Step step = decode_utf8_step(bytes, pos);
    if (!step.scalar) return std::nullopt;
    scalars.push_back(*step.scalar);
    pos += step.length;
  }
  return scalars;
}

std::vector<char32_t> decode_utf8_lossy(std::string_view bytes) {
  std::vector<char32_t> scalars;
  scalars.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Step step = decode_utf8_step(bytes, pos);
    scalars.push_back(step.scalar.value_or(kReplacementCharacter));
    pos += step.length;
  }
  return scalars;
}

bool is_utf8(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Step step = decode_utf8_step(bytes, pos);
    if (!step.scalar) return false;
    pos += step.length;
  }
  return true;
}

std::string utf8_or_replacement(std::string_view bytes) {
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Step step = decode_utf8_step(bytes, pos);
    if (step.scalar) {
      // Accepted bytes are already in the shortest form, so they are copied instead of being
      // encoded again.
      text.append(bytes.substr(pos, step.length));
    } else {
      text.append(kReplacement);
    }
    pos += step.length;
  }
  return text;
}

std::string utf8_or_replacement(std::span<const std::uint8_t> bytes) {
  return utf8_or_replacement(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Expects a Unicode scalar value; the range alone picks the length, from one byte to four.
void append_utf8(std::string& out, char32_t scalar) {
  if (scalar < 0x80) {
    out.push_back(static_cast<char>(scalar));
  } else if (scalar < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (scalar >> 6)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else if (scalar < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (scalar >> 12)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (scalar >> 18)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((scalar >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (scalar & 0x3F)));
  }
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
    const Utf8Step step = decode_utf8_step(text, pos);
    // An ill-formed step counts as text to keep, so it stops the trimming on either side.
    if (!step.scalar || !is_unicode_white_space(*step.scalar)) {
      if (!seen) begin = pos, seen = true;
      // Moves past the latest kept character, so inner white space survives: " a b " gives begin 1
      // and end 4.
      end = pos + step.length;
    }
    pos += step.length;
  }
  return seen ? text.substr(begin, end - begin) : std::string_view{};
}

std::string quoted_prefix(std::string_view text, std::size_t max_bytes) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = decode_utf8_step(text, pos);
    std::string piece;
    append_utf8(piece, step.scalar.value_or(kReplacementCharacter));
    // The ellipsis comes on top of the limit: with max_bytes 4, "a" and "é" use 3 bytes and "€"
    // would make 6, so the result is "aé…".
    if (out.size() + piece.size() > max_bytes) return out + "\u2026";
    out += piece;
    pos += step.length;
  }
  return out;
}

}  // namespace lumvik
