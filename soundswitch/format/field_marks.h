#pragma once
// Where a writer put each field that a reader checks, and by which rule: the writers note
// them on request, so that a test can break any one field and know the reader's exact answer.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/byte_writer.h"
#include "soundswitch/format/guid.h"

namespace lumvik {

enum class FieldRule {
  magic,          // the first four bytes
  fixed,          // a value the layout fixes (or that must agree with another field)
  pointer,        // an offset that must point where it must
  version,        // a version the reader knows only some values of
  count,          // a count taken as it is
  bounded_count,  // a count with a largest value
  unique,         // must differ from an earlier field (at same_as)
};

struct FieldMark {
  std::size_t at = 0;    // the field's first byte
  std::size_t size = 4;  // its width
  FieldRule rule = FieldRule::fixed;
  std::string_view description;  // what the reader reports
  std::size_t report_at = 0;     // where the reader reports it
  std::size_t same_as = 0;       // unique: the earlier field it must differ from
};

using FieldMarks = std::vector<FieldMark>;

// Appends little-endian fields and, when given marks, notes the checked ones.
class MarkedWriter {
 public:
  MarkedWriter(std::vector<std::uint8_t>& out, FieldMarks* marks) : out_(out), writer_(out), marks_(marks) {}

  std::size_t position() const { return out_.size(); }
  std::vector<std::uint8_t>& bytes() { return out_; }

  MarkedWriter& u8(std::uint8_t value) { writer_.u8(value); return *this; }
  MarkedWriter& u16(std::uint16_t value) { writer_.u16le(value); return *this; }
  MarkedWriter& u32(std::uint32_t value) { writer_.u32le(value); return *this; }
  MarkedWriter& f64(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) writer_.u8(static_cast<std::uint8_t>(bits >> shift));
    return *this;
  }
  MarkedWriter& guid(const Guid& id) { writer_.bytes(id.bytes); return *this; }
  MarkedWriter& raw(std::span<const std::uint8_t> values) { writer_.bytes(values); return *this; }

  // A checked field: noted, then written.
  MarkedWriter& mark(FieldRule rule, std::size_t size, std::string_view description,
                     std::optional<std::size_t> report_at = std::nullopt, std::size_t same_as = 0) {
    if (marks_) marks_->push_back({position(), size, rule, description, report_at.value_or(position()), same_as});
    return *this;
  }
  MarkedWriter& fixed_u8(std::uint8_t value, std::string_view description) {
    return mark(FieldRule::fixed, 1, description).u8(value);
  }
  MarkedWriter& fixed_u16(std::uint16_t value, std::string_view description) {
    return mark(FieldRule::fixed, 2, description).u16(value);
  }
  MarkedWriter& fixed_u32(std::uint32_t value, std::string_view description) {
    return mark(FieldRule::fixed, 4, description).u32(value);
  }
  template <std::size_t N>
  MarkedWriter& fixed_u32s(const std::array<std::uint32_t, N>& values, std::string_view description) {
    for (const std::uint32_t value : values) fixed_u32(value, description);
    return *this;
  }
  MarkedWriter& fixed_bytes(std::span<const std::uint8_t> values, std::string_view description) {
    return mark(FieldRule::fixed, values.size(), description).raw(values);
  }
  MarkedWriter& count(std::size_t value) { return mark(FieldRule::count, 4, {}).u32(static_cast<std::uint32_t>(value)); }
  MarkedWriter& bounded_count(std::size_t value, std::string_view description) {
    return mark(FieldRule::bounded_count, 4, description).u32(static_cast<std::uint32_t>(value));
  }

  // Overwrites a u32 written earlier (an offset known only later).
  void put_u32(std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }

 private:
  std::vector<std::uint8_t>& out_;
  ByteWriter writer_;
  FieldMarks* marks_;
};

}  // namespace lumvik
