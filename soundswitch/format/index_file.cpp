/*
 * Reads and writes index files: a header, four bank names, the autoloop records, then one slot
 * list per bank. The reader checks each field as it arrives and cross-checks the lists against the
 * records, stopping at the first failure. The file's kind selects the slot range and the longest
 * list allowed, so it has to be known before any record is read. The writer emits the same
 * sequence with marks but leaves the content's consistency to its caller.
 */
#include "soundswitch/format/index_file.h"

#include <bitset>

#include "soundswitch/format/container_layout.h"
#include "soundswitch/format/field_reader.h"
#include "soundswitch/format/index_layout.h"

namespace lumvik {
namespace {

constexpr std::uint32_t kBanks = 4;
constexpr std::uint32_t kSlotIndexes = 128;

struct Records {
  std::vector<IndexRecord> list;
  // Lets the list check find a record's bank by slot index without searching.
  std::array<int, kSlotIndexes> bank_of{};  // -1: no record for that slot index
};

// Reads the count and the records. Slot indexes must lie in the kind's range and rise strictly, so
// a slot has at most one record and its bank_of entry is set only once.
FormatResult<Records> read_records(FieldReader& in, const IndexKindRange& range) {
  const std::size_t count_at = in.position();
  TRY_FIELD_AS(count, in.u32());
  // Both ends belong to the range: 0 to 31 allows 32 records. A larger count is refused before any
  // record is read.
  if (count > range.last - range.first + 1)
    return std::unexpected(FormatError::not_as_said(count_at, index_desc::kRecordCount));
  Records records;
  records.bank_of.fill(-1);
  for (std::uint32_t i = 0; i < count; ++i) {
    IndexRecord record;
    record.start = in.position();
    TRY_FIELD(in.expect_u32(2, index_desc::kRecordVersion));
    const std::size_t index_at = in.position();
    TRY_FIELD_AS(slot_index, in.u32());
    const bool after_previous = records.list.empty() || slot_index > records.list.back().slot_index;
    // This range check also keeps the bank_of index below in bounds.
    if (slot_index < range.first || slot_index > range.last || !after_previous)
      return std::unexpected(FormatError::not_as_said(index_at, index_desc::kRecordIndex));
    TRY_FIELD_AS(bars, in.u32());
    TRY_FIELD(in.expect_u32(1, index_desc::kBeforeName));
    TRY_FIELD_AS(name, in.text(index_desc::kAutoloopName));
    const std::size_t bank_at = in.position();
    TRY_FIELD_AS(bank, in.u32());
    if (bank >= kBanks) return std::unexpected(FormatError::not_as_said(bank_at, index_desc::kRecordBank));
    record.name = std::move(name);
    record.slot_index = slot_index;
    record.bars = bars;
    record.bank = bank;
    record.end = in.position();
    records.bank_of[slot_index] = static_cast<int>(bank);
    records.list.push_back(std::move(record));
  }
  return records;
}

}  // namespace

// Fills in the first slot index, the last one and the longest bank list. An unknown kind returns
// false and leaves range untouched.
bool index_kind_range(std::uint32_t kind, IndexKindRange& range) {
  if (kind == kIndexKind) range = {0, 31, 8};
  else if (kind == kIndexExKind) range = {32, 127, 32};
  else return false;
  return true;
}

FormatResult<IndexFile> read_index_file(std::span<const std::uint8_t> bytes) {
  FieldReader in(bytes);
  const auto magic = in.u32();
  // A file shorter than four bytes gets the same answer as one with a wrong magic, not the "ends
  // inside a field" error.
  if (!magic || *magic != container::kMagic) return std::unexpected(FormatError::not_soundswitch());
  TRY_FIELD(in.expect_u32(container::kVersion, container::desc::kContainerVersion));
  TRY_FIELD_AS(first_offset, in.u32());
  TRY_FIELD_AS(second_offset, in.u32());
  // Both offsets are read before either is judged, so a file cut short in the second is reported
  // as such, and a nonzero value in either one is reported at the first.
  if (first_offset != 0 || second_offset != 0)
    return std::unexpected(FormatError::not_pointing(container::kFooterOffsetAt, index_desc::kContainerOffsets));
  TRY_FIELD_AS(kind, in.u32());
  IndexKindRange range;
  if (!index_kind_range(kind, range)) return std::unexpected(FormatError::unknown(kind, container::kSubVersionAt));
  TRY_FIELD(in.expect_u32(kBanks, index_desc::kBankCount));

  IndexFile file;
  file.kind = kind;
  for (std::string& name : file.bank_names) {
    TRY_FIELD(in.expect_u32(1, index_desc::kBeforeBankName));
    TRY_FIELD_AS(text, in.text(index_desc::kBankName));
    name = std::move(text);
  }
  TRY_FIELD_AS(records, read_records(in, range));

  // Shared by the four banks, so a slot listed twice is refused whether the repeat is in the same
  // list or another.
  std::bitset<kSlotIndexes> listed;
  for (std::uint32_t bank = 0; bank < kBanks; ++bank) {
    const std::size_t count_at = in.position();
    TRY_FIELD_AS(count, in.u32());
    if (count > range.longest_list) return std::unexpected(FormatError::not_as_said(count_at, index_desc::kListCount));
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t entry_at = in.position();
      TRY_FIELD_AS(slot_index, in.u32());
      const bool in_range = slot_index >= range.first && slot_index <= range.last;
      // A slot of the file's own range lists under its record's bank; one whose record is gone
      // may still be listed (SoundSwitch keeps the first file's lists whole).
      const int record_bank = in_range ? records.bank_of[slot_index] : -1;
      // The bound comes first because it guards the bitset lookup. In a file for slots 32 to 127,
      // slot 40 with a record in bank 0 fails under bank 1, while slot 3 has no record bank to
      // contradict and may be in any one list.
      const bool fits = slot_index < kSlotIndexes && !listed[slot_index] &&
                        (record_bank < 0 || record_bank == static_cast<int>(bank));
      if (!fits) return std::unexpected(FormatError::not_as_said(entry_at, index_desc::kListEntry));
      listed[slot_index] = true;
      file.bank_lists[bank].push_back(slot_index);
    }
    TRY_FIELD(in.expect_u8(1, index_desc::kAfterList));
  }
  // The reverse check: each record must be in some list. It can only run after the last list, and
  // it reports the record's start.
  for (const IndexRecord& record : records.list) {
    if (!listed[record.slot_index])
      return std::unexpected(FormatError::not_as_said(record.start, index_desc::kRecordMissing));
  }
  if (!in.at_end()) return std::unexpected(FormatError::left_over(in.position()));
  // Moved only now, because the loop above still needs the records.
  file.records = std::move(records.list);
  return file;
}

// Returns false as soon as a text field can't be written, leaving out partly filled. Ranges, order
// and list membership are not checked, so a file that breaks those rules is written but refused by
// read_index_file.
bool write_index_file(const IndexFile& file, std::vector<std::uint8_t>& out, FieldMarks* marks) {
  out.clear();
  MarkedWriter w(out, marks);
  w.mark(FieldRule::magic, 4, {}).u32(container::kMagic);
  w.fixed_u32(container::kVersion, container::desc::kContainerVersion);
  w.mark(FieldRule::pointer, 4, index_desc::kContainerOffsets).u32(0);
  // Reported at the first offset's place, matching how the reader judges the pair.
  w.mark(FieldRule::pointer, 4, index_desc::kContainerOffsets, container::kFooterOffsetAt).u32(0);
  w.mark(FieldRule::version, 4, {}).u32(file.kind);
  w.fixed_u32(kBanks, index_desc::kBankCount);
  for (const std::string& name : file.bank_names) {
    // The mark covers the four bytes at the start of the text field, where the reader reports an
    // invalid text. The text is appended to the same vector, so later positions stay right.
    w.fixed_u32(1, index_desc::kBeforeBankName).mark(FieldRule::fixed, 4, index_desc::kBankName);
    if (!append_text_field(w.bytes(), name)) return false;
  }
  // The bound is only noted in the mark; a count that is too large is still written.
  w.bounded_count(file.records.size(), index_desc::kRecordCount);
  for (const IndexRecord& record : file.records) {
    w.fixed_u32(2, index_desc::kRecordVersion).u32(record.slot_index).u32(record.bars);
    w.fixed_u32(1, index_desc::kBeforeName).mark(FieldRule::fixed, 4, index_desc::kAutoloopName);
    if (!append_text_field(w.bytes(), record.name)) return false;
    w.mark(FieldRule::fixed, 4, index_desc::kRecordBank).u32(record.bank);
  }
  for (const auto& list : file.bank_lists) {
    w.bounded_count(list.size(), index_desc::kListCount);
    for (const std::uint32_t slot_index : list) w.u32(slot_index);
    w.fixed_u8(1, index_desc::kAfterList);
  }
  return true;
}

}  // namespace lumvik
