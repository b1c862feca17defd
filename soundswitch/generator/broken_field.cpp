/*
 * Damages one marked field in a copy of a generated file and pairs the result with the error
 * expected from the reader. The mark's rule chooses both the damage and the error. Offsets are
 * used unchecked, so a mark must come from the writing of these same bytes.
 */
#include "soundswitch/generator/broken_field.h"

#include <algorithm>

#include "soundswitch/format/container_layout.h"

namespace lumvik::generator {
namespace {

// The expected error carries this number, so it must stay a version the reader refuses.
constexpr std::uint32_t kUnknownVersion = 14;

// Writes the low byte first, so 14 becomes 0E 00 00 00; four bytes must exist at the offset.
void put_u32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

BrokenFile break_field(const std::vector<std::uint8_t>& bytes, const FieldMark& mark) {
  BrokenFile broken{bytes, {}};
  auto& out = broken.bytes;
  switch (mark.rule) {
    case FieldRule::magic:
      out[mark.at] ^= 0x01;
      broken.expected = FormatError::not_soundswitch();
      break;
    case FieldRule::fixed:
    case FieldRule::bounded_count:
      // Every byte changes, so no fixed value, range or equality still holds.
      for (std::size_t i = 0; i < mark.size; ++i) out[mark.at + i] ^= 0x5A;
      broken.expected = FormatError::not_as_said(mark.report_at, mark.description);
      break;
    case FieldRule::pointer:
      // Flipping this bit of the low byte moves the stored offset by exactly 4: 0x10 becomes 0x14,
      // and 0x14 becomes 0x10.
      out[mark.at] ^= 0x04;
      broken.expected = FormatError::not_pointing(mark.report_at, mark.description);
      break;
    case FieldRule::version:
      put_u32(out, mark.at, kUnknownVersion);
      broken.expected = FormatError::unknown(kUnknownVersion, mark.at);
      break;
    case FieldRule::count:
      put_u32(out, mark.at, 0xFFFFFFFF);
      // Nothing follows the count, so reading the first entry fails right at mark.at + 4, the
      // offset the error names.
      out.resize(mark.at + 4);
      broken.expected = FormatError::ends_inside(mark.at + 4);
      break;
    case FieldRule::unique:
      std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(mark.same_as), mark.size,
                  out.begin() + static_cast<std::ptrdiff_t>(mark.at));
      broken.expected = FormatError::not_as_said(mark.report_at, mark.description);
      break;
  }
  return broken;
}

BrokenFile cut_at_field(const std::vector<std::uint8_t>& bytes, const FieldMark& mark) {
  std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(mark.at));
  // A cut within the first four bytes is expected to read as a foreign file, not as one cut short.
  return {std::move(cut), mark.at < 4 ? FormatError::not_soundswitch() : FormatError::ends_inside(mark.at)};
}

}  // namespace lumvik::generator
