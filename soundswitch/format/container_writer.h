#pragma once
// Writes an autoloop file in SoundSwitch's container layout: the inverse of read_container.
// Block numbers, own offsets, the footer and the directory follow from the content.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "soundswitch/format/autoloop_file.h"
#include "soundswitch/format/field_marks.h"

namespace lumvik {

// Where the writer put the parts a caller compares: each section's [start, end), the Main
// track's start and the end of its two bytes after the length (before any closing lists),
// and the footer (0 without movement blocks).
struct ContainerOffsets {
  std::vector<std::pair<std::size_t, std::size_t>> sections;
  std::size_t main_start = 0;
  std::size_t main_end = 0;
  std::size_t footer = 0;
};

// `marks`, when given, receives every checked field (for tests that break one).
std::vector<std::uint8_t> write_container(const AutoloopFile& file, FieldMarks* marks = nullptr,
                                          ContainerOffsets* offsets = nullptr);

}  // namespace lumvik
