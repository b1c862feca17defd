#pragma once
// Writes an autoloop file in SoundSwitch's container layout: the inverse of read_container.
// Block numbers, own offsets, the footer and the directory follow from the content.

#include <cstdint>
#include <vector>

#include "soundswitch/format/autoloop_file.h"
#include "soundswitch/format/field_marks.h"

namespace lumvik {

// `marks`, when given, receives every checked field (for tests that break one).
std::vector<std::uint8_t> write_container(const AutoloopFile& file, FieldMarks* marks = nullptr);

}  // namespace lumvik
