/*
 * Changes one slot's record in an index file and checks that nothing else moved. write_index_files
 * parses the current bytes, edits a copy of the model or adds a record through add_record, encodes
 * it, parses the result again and hands both models with both byte strings to compare. The second
 * parse matters because compare slices the new bytes by the start and end that reading gives each
 * record. A failed check returns an error in place of the bytes.
 */
#include "soundswitch-send/autoloops/index_writer.h"

#include <algorithm>
#include <iterator>

#include "core/base/byte_writer.h"
#include "soundswitch-send/autoloops/bank_lists.h"
#include "soundswitch-send/requests/request_checks.h"
#include "soundswitch/format/factory_banks.h"
#include "soundswitch/format/text_field.h"

namespace lumvik {
namespace {

using Bytes = std::vector<std::uint8_t>;

const IndexRecord* record_of(const IndexFile& index, std::uint32_t slot_index) {
  const auto found = std::find_if(index.records.begin(), index.records.end(),
                                  [&](const IndexRecord& r) { return r.slot_index == slot_index; });
  return found == index.records.end() ? nullptr : &*found;
}

// Gives the bytes one record should have, so compare can check the slot's record without relying
// on write_index_file. Nothing when the name can't be written as a text field.
std::optional<Bytes> encode_record(const IndexRecord& record) {
  Bytes out;
  ByteWriter w(out);
  w.u32le(2).u32le(record.slot_index).u32le(record.bars).u32le(1);
  if (!append_text_field(out, record.name)) return std::nullopt;
  ByteWriter(out).u32le(record.bank);
  return out;
}

// Where the record count stands: what is left before the records and lists. Nothing when
// the records and lists would take more than the file holds.
std::optional<std::size_t> index_start(const IndexFile& index, std::size_t length) {
  // Counted back from the end of the file: 4 bytes for the record count, each record's own length,
  // and for each list a 4-byte word, 4 bytes per entry and 1 more byte. A list of 3 entries takes
  // 4 + 12 + 1 = 17.
  std::size_t tail = 4;
  for (const IndexRecord& r : index.records) tail += r.end - r.start;
  for (const auto& list : index.bank_lists) tail += 4 + 4 * list.size() + 1;
  if (tail > length) return std::nullopt;
  return length - tail;
}

// Steps 5.2: a record for an empty slot, only in the Ex file and only where the bank's list
// still follows the factory order.
SendResult<void> add_record(IndexFile& index, const AutoloopToSend& loop) {
  const std::uint32_t slot_index = loop.slot - 1;
  const std::uint32_t bank = bank_of_slot(loop.slot);
  if (bank >= index.bank_lists.size()) return send_fail(SendError::check("the bank's list"));
  const auto factory = factory_bank_list(bank);
  std::vector<std::uint32_t>& list = index.bank_lists[bank];
  const bool fillable = index.kind == kIndexExKind && is_factory_subsequence(list, factory) &&
                        std::find(list.begin(), list.end(), slot_index) == list.end();
  if (!fillable) return send_fail(SendError::numbered(SendError::Kind::empty_slot_not_known, loop.slot));
  std::vector<std::uint32_t> placed;
  for (const std::uint32_t entry : factory) {
    // Walking the factory order puts the new index where it belongs: with factory 40, 41, 42 and
    // list 40, 42, adding 41 gives 40, 41, 42. No old entry is lost, because fillable has shown
    // that each one occurs in the factory list.
    if (entry == slot_index || std::find(list.begin(), list.end(), entry) != list.end()) placed.push_back(entry);
  }
  list = std::move(placed);
  // lower_bound needs the records in ascending slot_index order, and inserting at its answer keeps
  // them so. Start and end are 0 because the record has no place in a file until the result is
  // read back.
  const auto before = std::lower_bound(index.records.begin(), index.records.end(), slot_index,
                                       [](const IndexRecord& r, std::uint32_t s) { return r.slot_index < s; });
  index.records.insert(before, IndexRecord{loop.name, slot_index, loop.bars, bank, 0, 0});
  return {};
}

// Step 8: the new file against the old, everything but the one slot unchanged.
SendResult<void> compare(const IndexFile& old_index, std::span<const std::uint8_t> old_bytes, const IndexFile& new_index,
                         std::span<const std::uint8_t> new_bytes, const AutoloopToSend& loop) {
  const std::uint32_t slot_index = loop.slot - 1;
  const IndexRecord* old_record = record_of(old_index, slot_index);
  const IndexRecord* record = record_of(new_index, slot_index);
  // An existing record must keep the bank it had, even where bank_of_slot would give another; only
  // an added one takes the computed bank.
  const std::uint32_t bank = old_record ? old_record->bank : bank_of_slot(loop.slot);
  if (!record || record->name != loop.name || record->bars != loop.bars || record->bank != bank) {
    return send_fail(SendError::check("the autoloop's record read back"));
  }
  const auto fresh = encode_record(*record);
  if (!fresh || !std::ranges::equal(*fresh, new_bytes.subspan(record->start, record->end - record->start))) {
    return send_fail(SendError::check("the autoloop's record read back"));
  }
  const bool added = old_record == nullptr;
  if (new_index.records.size() != old_index.records.size() + (added ? 1 : 0)) {
    return send_fail(SendError::check("the count of records"));
  }
  const auto old_start = index_start(old_index, old_bytes.size());
  const auto new_start = index_start(new_index, new_bytes.size());
  if (!old_start || !new_start) return send_fail(SendError::check("the index's start"));
  // The start ends just before the record count, so it must match to the byte even when a record
  // was added and the count went up by one.
  if (*old_start != *new_start || !std::ranges::equal(old_bytes.first(*old_start), new_bytes.first(*new_start))) {
    return send_fail(SendError::check("the index's start changed"));
  }
  for (const IndexRecord& old_other : old_index.records) {
    if (old_other.slot_index == slot_index) continue;
    // Matched by slot index, not by position, because a longer name or an added record shifts the
    // bytes of the records after it.
    const IndexRecord* other = record_of(new_index, old_other.slot_index);
    if (!other || !std::ranges::equal(old_bytes.subspan(old_other.start, old_other.end - old_other.start),
                                      new_bytes.subspan(other->start, other->end - other->start))) {
      return send_fail(SendError::check("another autoloop's record changed"));
    }
  }
  for (std::size_t b = 0; b < std::min(old_index.bank_lists.size(), new_index.bank_lists.size()); ++b) {
    const auto& before = old_index.bank_lists[b];
    const auto& after = new_index.bank_lists[b];
    if (!added || b != record->bank) {
      if (before != after) return send_fail(SendError::check("a bank's list changed"));
      continue;
    }
    std::vector<std::uint32_t> without;
    std::copy_if(after.begin(), after.end(), std::back_inserter(without), [&](std::uint32_t s) { return s != slot_index; });
    // Taking the slot out must give back the old list, and the new list must be exactly one
    // longer, so a slot that was never placed or was placed twice fails.
    if (after.empty() || without != before || after.size() != without.size() + 1) {
      return send_fail(SendError::check("a bank's list changed"));
    }
  }
  if (old_index.bank_lists.size() != new_index.bank_lists.size() || old_index.bank_names != new_index.bank_names) {
    return send_fail(SendError::check("the banks changed"));
  }
  return {};
}

}  // namespace

std::optional<Bytes> encode_index_file(const IndexFile& index) {
  Bytes out;
  if (!write_index_file(index, out)) return std::nullopt;
  return out;
}

SendResult<IndexFile> read_index_checked(std::string_view file_name, std::span<const std::uint8_t> bytes) {
  auto index = read_index_file(bytes);
  if (!index) return send_fail(SendError::autoloop_format(std::string(file_name), index.error()));
  const auto again = encode_index_file(*index);
  if (!again || !std::ranges::equal(*again, bytes)) {
    return send_fail(SendError::check("an index file the writer doesn't give back"));
  }
  return std::move(*index);
}

std::string_view index_file_for(std::uint32_t slot) { return slot <= 32 ? kIndexFileName : kIndexExFileName; }

SendResult<Bytes> write_index_files(std::span<const std::uint8_t> current, const AutoloopToSend& loop) {
  if (auto failure = validate_autoloop(loop)) return send_fail(SendError::invalid(*failure));
  const std::string_view name = index_file_for(loop.slot);
  LUMVIK_TRY(old_index, read_index_checked(name, current));
  // Slot 33 with the bytes of the first index file stops here, before its record could be looked
  // up or added in the wrong file.
  if (old_index.kind != (loop.slot <= 32 ? kIndexKind : kIndexExKind)) {
    return send_fail(SendError::check("the other index file"));
  }

  // The copy leaves old_index as it was read, for compare to hold the result against.
  IndexFile index = old_index;
  const auto found = std::find_if(index.records.begin(), index.records.end(),
                                  [&](const IndexRecord& r) { return r.slot_index == loop.slot - 1; });
  if (found != index.records.end()) {
    found->name = loop.name;
    found->bars = loop.bars;
  } else {
    LUMVIK_TRY_VOID(add_record(index, loop));
  }
  auto encoded = encode_index_file(index);
  if (!encoded) return send_fail(SendError::check("index read back"));
  auto read_back = read_index_checked(name, *encoded);
  if (!read_back) return send_fail(SendError::check("index read back"));
  LUMVIK_TRY_VOID(compare(old_index, current, *read_back, *encoded, loop));
  return std::move(*encoded);
}

}  // namespace lumvik
