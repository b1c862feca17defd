/*
 * Converts between UTF-8 text and length-prefixed UTF-16LE fields. One decoder makes all the
 * checks for the three reading functions, which differ only in what they keep (the text, the end
 * offset or the fault), so they agree on which fields are valid. Writing applies the same
 * character filter and length limit, and collects the units in its own buffer first, so a refused
 * text leaves the output as it was.
 */
#include "soundswitch/format/text_field.h"

#include "core/base/byte_reader.h"
#include "core/base/byte_writer.h"
#include "core/base/utf8_text.h"

namespace lumvik {
namespace {

bool allowed_character(char32_t c) {
  return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && c != 0xFFFE && c != 0xFFFF;
}

bool is_high_surrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Checks the field at `offset` and hands each character to `put`; `end` is set when it reads.
template <typename Put>
TextFieldFault decode(std::span<const std::uint8_t> bytes, std::size_t offset, Put&& put, std::size_t& end) {
  const ByteReader in(bytes);
  const auto count = in.u32le_at(offset);
  if (!count) return TextFieldFault::runs_past_end;
  // The count includes the final 0 unit, so an empty text has count 1 and a count of 0 is refused.
  if (*count < 1 || *count > kMaxTextFieldUnits) return TextFieldFault::invalid;
  const std::size_t units_at = offset + 4;
  if (!in.fits(units_at, std::size_t{*count} * 2)) return TextFieldFault::runs_past_end;
  // Dereferences without a test: the fits check above covers each i below *count, so it must stay
  // ahead of the first use.
  const auto unit = [&](std::size_t i) -> std::uint32_t { return *in.u16le_at(units_at + 2 * i); };
  const std::size_t last = *count - 1;
  if (unit(last) != 0) return TextFieldFault::invalid;
  for (std::size_t i = 0; i < last; ++i) {
    char32_t c = unit(i);
    if (is_high_surrogate(c)) {
      // The partner must come before the final 0 unit, so a high surrogate at last - 1 is refused.
      if (i + 1 >= last || !is_low_surrogate(unit(i + 1))) return TextFieldFault::invalid;
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (is_low_surrogate(c)) {
      return TextFieldFault::invalid;
    }
    if (!allowed_character(c)) return TextFieldFault::invalid;
    // Characters are handed over before the rest is checked, so a later fault leaves a partial
    // text; read_text_field drops it.
    put(c);
  }
  end = units_at + std::size_t{*count} * 2;
  return TextFieldFault::none;
}

constexpr auto kIgnore = [](char32_t) {};

}  // namespace

std::optional<TextField> read_text_field(std::span<const std::uint8_t> bytes, std::size_t offset) {
  TextField field;
  const auto put = [&field](char32_t c) { append_utf8(field.text, c); };
  if (decode(bytes, offset, put, field.end) != TextFieldFault::none) return std::nullopt;
  return field;
}

std::optional<std::size_t> text_field_end(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::size_t end = 0;
  if (decode(bytes, offset, kIgnore, end) != TextFieldFault::none) return std::nullopt;
  return end;
}

TextFieldFault text_field_fault(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::size_t end = 0;
  return decode(bytes, offset, kIgnore, end);
}

bool append_text_field(std::vector<std::uint8_t>& out, std::string_view text) {
  const auto scalars = decode_utf8(text);
  if (!scalars) return false;
  std::vector<std::uint16_t> units;
  for (const char32_t c : *scalars) {
    if (!allowed_character(c)) return false;
    if (c >= 0x10000) {
      // The reverse of decode's sum: 0x1F600 - 0x10000 = 0xF600, whose high part 0x3D gives D83D
      // and low ten bits 0x200 give DE00.
      units.push_back(static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<std::uint16_t>(c));
    }
  }
  units.push_back(0);
  // Counted in units after the NUL is added: 300 units of text just fit, and a character above
  // U+FFFF uses two of them.
  if (units.size() > kMaxTextFieldUnits) return false;
  ByteWriter writer(out);
  writer.u32le(static_cast<std::uint32_t>(units.size()));
  for (const std::uint16_t u : units) writer.u16le(u);
  return true;
}

}  // namespace lumvik
