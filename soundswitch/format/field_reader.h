#pragma once
// The strict readers' cursor: each field is read at the current position, which then moves
// past it; a field that does not fit is "the file ends inside a field at {its offset}", a
// fixed value that differs is "at {offset}: {description} isn't what the format says".
//
//   FieldReader in(bytes);
//   TRY_FIELD(in.expect_u32(4, desc::kSectionStart));
//   TRY_FIELD_AS(count, in.u32());

#include <array>
#include <bit>
#include <cstdint>
#include <span>

#include "core/base/byte_reader.h"
#include "soundswitch/format/format_error.h"
#include "soundswitch/format/guid.h"
#include "soundswitch/format/text_field.h"

namespace lumvik {

class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> bytes) : in_(bytes), bytes_(bytes) {}

  std::size_t position() const { return in_.position(); }
  std::size_t size() const { return in_.size(); }
  bool at_end() const { return in_.remaining() == 0; }
  std::span<const std::uint8_t> bytes() const { return bytes_; }

  FormatResult<std::uint8_t> u8() { return field(in_.u8()); }
  FormatResult<std::uint16_t> u16() { return field(in_.u16le()); }
  FormatResult<std::uint32_t> u32() { return field(in_.u32le()); }
  FormatResult<double> f64() {
    auto raw = field(in_.bytes(8));
    if (!raw) return std::unexpected(raw.error());
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | (*raw)[static_cast<std::size_t>(i)];
    return std::bit_cast<double>(bits);
  }
  FormatResult<Guid> guid() {
    auto raw = field(in_.bytes(16));
    if (!raw) return std::unexpected(raw.error());
    Guid id;
    std::copy(raw->begin(), raw->end(), id.bytes.begin());
    return id;
  }

  // A text field: one cut short ends inside it; an invalid one is `what` at its count.
  FormatResult<std::string> text(std::string_view what) {
    const std::size_t at = position();
    switch (text_field_fault(bytes_, at)) {
      case TextFieldFault::runs_past_end:
        return std::unexpected(FormatError::ends_inside(at));
      case TextFieldFault::invalid:
        return std::unexpected(FormatError::not_as_said(at, what));
      case TextFieldFault::none:
        break;
    }
    auto field = read_text_field(bytes_, at);
    in_.bytes(field->end - at);
    return std::move(field->text);
  }

  FormatResult<void> expect_u8(std::uint8_t value, std::string_view what) { return expect(u8(), value, what, 1); }
  FormatResult<void> expect_u16(std::uint16_t value, std::string_view what) { return expect(u16(), value, what, 2); }
  FormatResult<void> expect_u32(std::uint32_t value, std::string_view what) { return expect(u32(), value, what, 4); }
  // Several u32 in turn, each checked on its own and reported at its own offset.
  template <std::size_t N>
  FormatResult<void> expect_u32s(const std::array<std::uint32_t, N>& values, std::string_view what) {
    for (const std::uint32_t value : values) {
      if (auto checked = expect_u32(value, what); !checked) return checked;
    }
    return {};
  }
  // A run of fixed bytes, reported at its first byte.
  FormatResult<void> expect_bytes(std::span<const std::uint8_t> values, std::string_view what) {
    const std::size_t at = position();
    auto raw = field(in_.bytes(values.size()));
    if (!raw) return std::unexpected(raw.error());
    if (!std::equal(raw->begin(), raw->end(), values.begin())) return std::unexpected(FormatError::not_as_said(at, what));
    return {};
  }

 private:
  template <typename T>
  FormatResult<T> field(std::optional<T> value) {
    if (!value) return std::unexpected(FormatError::ends_inside(position()));
    return *value;
  }
  template <typename T>
  FormatResult<void> expect(FormatResult<T> got, T value, std::string_view what, std::size_t size) {
    if (!got) return std::unexpected(got.error());
    if (*got != value) return std::unexpected(FormatError::not_as_said(position() - size, what));
    return {};
  }

  ByteReader in_;
  std::span<const std::uint8_t> bytes_;
};

}  // namespace lumvik

// TRY_FIELD(expr): returns a FormatResult's error early. TRY_FIELD_AS(var, expr): also binds.
#define TRY_FIELD(expr)                                                   \
  do {                                                                    \
    auto lumvik_field_ = (expr);                                          \
    if (!lumvik_field_) return std::unexpected(lumvik_field_.error());    \
  } while (0)
#define TRY_FIELD_AS(var, expr)                                           \
  auto var##_field_ = (expr);                                             \
  if (!var##_field_) return std::unexpected(var##_field_.error());        \
  auto var = std::move(*var##_field_)
