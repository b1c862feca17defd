#pragma once
// SoundSwitch's autoloop index files: SoundSwitchAutoLoops.bin (kind 2, slot indexes 0 to 31)
// and SoundSwitchAutoLoopsEx.bin (kind 3, slot indexes 32 to 127) name the slots that hold
// an autoloop and place them in the four banks. Files store slot indexes: the number minus 1.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "soundswitch/format/field_marks.h"
#include "soundswitch/format/format_error.h"

namespace lumvik {

inline constexpr std::string_view kIndexFileName = "SoundSwitchAutoLoops.bin";
inline constexpr std::string_view kIndexExFileName = "SoundSwitchAutoLoopsEx.bin";
inline constexpr std::uint32_t kIndexKind = 2;
inline constexpr std::uint32_t kIndexExKind = 3;

struct IndexRecord {
  std::string name;
  std::uint32_t slot_index = 0;
  std::uint32_t bars = 0;
  std::uint32_t bank = 0;
  std::size_t start = 0;  // offset of the record's first byte
  std::size_t end = 0;    // offset of the byte after it
  friend bool operator==(const IndexRecord&, const IndexRecord&) = default;
};

struct IndexFile {
  std::uint32_t kind = kIndexKind;
  std::array<std::string, 4> bank_names;
  std::vector<IndexRecord> records;  // in file order
  std::array<std::vector<std::uint32_t>, 4> bank_lists;  // slot indexes in list order
  friend bool operator==(const IndexFile&, const IndexFile&) = default;
};

// The slot indexes a kind covers, [first, last], and its longest bank list; false for another kind.
struct IndexKindRange {
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  std::uint32_t longest_list = 0;
};
bool index_kind_range(std::uint32_t kind, IndexKindRange& range);

FormatResult<IndexFile> read_index_file(std::span<const std::uint8_t> bytes);

// The inverse of read_index_file (records' start and end are not taken from the input).
// False when a name cannot be a text field.
bool write_index_file(const IndexFile& file, std::vector<std::uint8_t>& out, FieldMarks* marks = nullptr);

}  // namespace lumvik
