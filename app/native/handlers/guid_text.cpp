/*
 * Converts GUIDs between text and their 16 stored bytes, using one position table for both
 * directions. Parsing collects the bytes in text order and then rearranges them; writing
 * rearranges first and then prints. Text that went through both comes back in lower case and
 * without braces.
 */
#include "app/native/handlers/guid_text.h"

#include "app/native/commands/format_text.h"

namespace lumvik {
namespace {

// Text position of each stored byte: groups 1-3 byte-reversed, groups 4-5 in order.
constexpr std::array<int, 16> kTextOrder = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

// Gives 0 to 15, or -1 for any other character, which the caller must test before combining
// digits.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Result<Guid> parse_guid_text(std::string_view text) {
  const auto refuse = [&] { return fail(format_text("not a GUID: {}", text)); };
  std::string_view body = text;
  // Braces count only as a pair; with just one, the length check below refuses the text.
  if (body.size() == 38 && body.front() == '{' && body.back() == '}') body = body.substr(1, 36);
  if (body.size() != 36) return refuse();
  std::array<std::uint8_t, 16> in_text_order{};
  std::size_t pos = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    // The checked length of 36 is 32 digits plus these four hyphens, which keeps pos + 1 inside
    // the text.
    if (pos == 8 || pos == 13 || pos == 18 || pos == 23) {
      if (body[pos] != '-') return refuse();
      ++pos;
    }
    const int hi = hex_value(body[pos]);
    const int lo = hex_value(body[pos + 1]);
    if (hi < 0 || lo < 0) return refuse();
    in_text_order[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    pos += 2;
  }
  Guid guid;
  // Text starting 01020304 is stored as 04 03 02 01: bytes[0] takes text position 3.
  for (std::size_t i = 0; i < 16; ++i) guid.bytes[i] = in_text_order[static_cast<std::size_t>(kTextOrder[i])];
  return guid;
}

std::string guid_to_text(const Guid& guid) {
  std::array<std::uint8_t, 16> in_text_order{};
  // The table consists of swaps, so it is its own inverse.
  for (std::size_t i = 0; i < 16; ++i) in_text_order[static_cast<std::size_t>(kTextOrder[i])] = guid.bytes[i];
  std::string text;
  for (std::size_t i = 0; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    constexpr char kHex[] = "0123456789abcdef";
    text += kHex[in_text_order[i] >> 4];
    text += kHex[in_text_order[i] & 0x0f];
  }
  return text;
}

}  // namespace lumvik
