/*
 * Converts ids between stored bytes and GUID text. Both directions go through kStoredOfText, so
 * parsing and formatting stay inverse to each other.
 */
#include "soundswitch/format/guid.h"

namespace lumvik {
namespace {

// The stored byte written at each text position: groups 1-3 reversed, groups 4-5 in order.
constexpr std::array<std::size_t, 16> kStoredOfText = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
// Dash positions in the 36-character text, counted after any braces are removed.
constexpr std::array<std::size_t, 4> kDashes = {8, 13, 18, 23};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Guid> parse_guid_text(std::string_view text) {
  if (text.size() >= 2 && text.front() == '{' && text.back() == '}') text = text.substr(1, text.size() - 2);
  // 32 digits and 4 dashes; this exact length keeps the unchecked indexing below in bounds.
  if (text.size() != 36) return std::nullopt;
  Guid id;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    for (const std::size_t dash : kDashes) {
      if (pos == dash) {
        if (text[pos] != '-') return std::nullopt;
        ++pos;
      }
    }
    const int high = hex_value(text[pos]);
    const int low = hex_value(text[pos + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // Text starting "00112233" stores 0x00 in byte 3 and 0x33 in byte 0.
    id.bytes[kStoredOfText[i]] = static_cast<std::uint8_t>(high * 16 + low);
    pos += 2;
  }
  return id;
}

std::string fmt_guid(const Guid& id) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < 16; ++i) {
    // i counts bytes in text order, so dashes follow 4, 6, 8 and 10 bytes.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    const std::uint8_t byte = id.bytes[kStoredOfText[i]];
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0F];
  }
  return text;
}

}  // namespace lumvik
