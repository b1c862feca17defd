#pragma once
// Breaking one checked field of a generated container file, and the reader's exact answer
// to it: a fixed value flipped, an offset moved, a version unknown, a count of 0xFFFFFFFF
// with the file ending right after it, an entry made equal to an earlier one.

#include <cstdint>
#include <vector>

#include "soundswitch/format/field_marks.h"
#include "soundswitch/format/format_error.h"

namespace lumvik::generator {

struct BrokenFile {
  std::vector<std::uint8_t> bytes;
  FormatError expected;
};

BrokenFile break_field(const std::vector<std::uint8_t>& bytes, const FieldMark& mark);

// The file cut at the field's first byte, and "the file ends inside a field at" that byte.
BrokenFile cut_at_field(const std::vector<std::uint8_t>& bytes, const FieldMark& mark);

}  // namespace lumvik::generator
