/*
 * Builds a venue's slot table by searching the file for the venue id and looking at what follows
 * each occurrence. The id, 1 and 32 introduce the records of slots 1 to 32; the id and 2 introduce
 * those of slots 33 to 128, followed by 128 movement-and-fade blocks. read_slot_table gathers both
 * kinds of run through read_records and read_movement_block, then joins them into one table. The
 * second run is required and the first optional, and more than one of either is an error.
 */
#include "soundswitch-send/sections/slot_table.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "soundswitch/format/text_field.h"

namespace lumvik {
namespace {

constexpr std::uint32_t kMaxListEntries = 4096;
constexpr std::size_t kSlots = 128;
constexpr std::size_t kFirstRunSlots = 32;

// A list's count at `at`, and the entries fit: the offset after them.
std::optional<std::size_t> list_end(VenueBytes file, std::size_t at, std::size_t entry_size, std::uint32_t& count) {
  // The limit on n bounds the product: at most 4096 * 31 = 126,976 bytes for the largest entry
  // used here. count is written only on success.
  const auto n = u32_at(file, at);
  if (!n || *n > kMaxListEntries || !fits(file, at + 4, std::size_t{*n} * entry_size)) return std::nullopt;
  count = *n;
  return at + 4 + std::size_t{*n} * entry_size;
}

// ranges runs parallel to records. at is the offset after the last record, set once all of them
// have been read, and blocks is filled only for a second run.
struct Run {
  std::size_t at = 0;
  std::vector<SlotRecordRead> records;
  std::vector<ByteRange> ranges;
  std::vector<LookMovementBlock> blocks;
};

VenueSectionError unreadable(const Guid& venue, std::uint32_t slot) {
  return {VenueSectionError::Kind::slot_unreadable, venue, slot};
}

// Reads `count` records from `at`; the number of the first that fails, or 0.
std::uint32_t read_records(VenueBytes file, std::size_t at, std::size_t count, std::uint32_t first_slot, Run& run) {
  for (std::size_t i = 0; i < count; ++i) {
    auto record = read_slot_record(file, at);
    // Slot numbers start at 1 or 33, so 0 is free to mean success.
    if (!record) return first_slot + static_cast<std::uint32_t>(i);
    run.ranges.push_back({at, record->end});
    at = record->end;
    record->record.slot = first_slot + static_cast<std::uint32_t>(i);
    run.records.push_back(std::move(*record));
  }
  run.at = at;
  return 0;
}

}  // namespace

std::optional<std::size_t> SlotTable::record_index(std::uint32_t slot) const {
  // The index can't be computed from the slot: without a first run, slot 33 is at index 0, with
  // one it is at index 32.
  for (std::size_t i = 0; i < venue.look_slots.size(); ++i) {
    if (venue.look_slots[i].slot == slot) return i;
  }
  return std::nullopt;
}

std::optional<SlotRecordRead> read_slot_record(VenueBytes file, std::size_t offset) {
  if (!u32_is(file, offset, 5) || !u32_is(file, offset + 4, 1)) return std::nullopt;
  const auto name = read_text_field(file, offset + 8);
  if (!name) return std::nullopt;
  SlotRecordRead out;
  out.record.name = name->text;
  std::size_t at = name->end;
  std::uint32_t n = 0;
  // Five counted lists follow the name back to back, with entries of 12, 12, 12, 20 and 16 bytes.
  // Each list_end call proves the entries fit before they are dereferenced, and its result is
  // where the next list's count stands.
  auto end = list_end(file, at, 12, n);
  if (!end) return std::nullopt;
  for (std::uint32_t i = 0; i < n; ++i) {
    out.record.intensities.push_back({*u32_at(file, at + 4 + i * 12), *f64_at(file, at + 8 + i * 12)});
  }
  at = *end;
  if (!(end = list_end(file, at, 12, n))) return std::nullopt;
  for (std::uint32_t i = 0; i < n; ++i) {
    out.record.strobes.push_back({*u32_at(file, at + 4 + i * 12), *f64_at(file, at + 8 + i * 12)});
  }
  at = *end;
  if (!(end = list_end(file, at, 12, n))) return std::nullopt;
  for (std::uint32_t i = 0; i < n; ++i) {
    out.record.colours.push_back({*u32_at(file, at + 4 + i * 12), *u32_at(file, at + 8 + i * 12)});
  }
  at = *end;
  if (!(end = list_end(file, at, 20, n))) return std::nullopt;
  for (std::uint32_t i = 0; i < n; ++i) {
    out.record.aims.push_back({*u32_at(file, at + 4 + i * 20), *guid_at(file, at + 8 + i * 20)});
  }
  at = *end;
  if (!(end = list_end(file, at, 16, n))) return std::nullopt;
  for (std::uint32_t i = 0; i < n; ++i) {
    // The entry's first u32 is passed over; only the three after it are kept.
    const std::size_t e = at + 4 + i * 16;
    out.record.attributes.push_back({*u32_at(file, e + 4), *u32_at(file, e + 8), *u32_at(file, e + 12)});
  }
  out.end = *end;
  return out;
}

std::optional<LookMovementBlock> read_movement_block(VenueBytes file, std::size_t offset) {
  if (!u32_is(file, offset, 6) || !fits(file, offset + 4, 1)) return std::nullopt;
  LookMovementBlock block;
  block.empty_flag = file[offset + 4];
  if (block.empty_flag > 1) return std::nullopt;
  std::uint32_t n = 0;
  const auto end = list_end(file, offset + 5, 31, n);
  if (!end || !fits(file, *end, 16)) return std::nullopt;
  for (std::uint32_t i = 0; i < n; ++i) {
    // Entries start after the tag (4), the flag (1) and the count (4), so entry 1 is at offset +
    // 40. Of its 31 bytes, 8 to 13 and the last one are not read.
    const std::size_t e = offset + 9 + i * 31;
    SlotMovement m{*u32_at(file, e), *u32_at(file, e + 4), *f64_at(file, e + 14), *f64_at(file, e + 22)};
    // Infinite or NaN values reject the block, as do such fades below.
    if (!std::isfinite(m.speed) || !std::isfinite(m.size)) return std::nullopt;
    block.movements.push_back(m);
  }
  block.fade_in = *f64_at(file, *end);
  block.fade_out = *f64_at(file, *end + 8);
  if (!std::isfinite(block.fade_in) || !std::isfinite(block.fade_out)) return std::nullopt;
  block.bytes = {offset, *end + 16};
  return block;
}

std::expected<SlotTable, VenueSectionError> read_slot_table(VenueBytes file, const Guid& venue) {
  const VenueSectionError none{VenueSectionError::Kind::no_slots, venue, 0};
  if (file.size() < 16) return std::unexpected(none);
  std::vector<Run> first_runs;
  std::vector<Run> second_runs;
  bool slot_33_damaged = false;
  const std::boyer_moore_horspool_searcher search(venue.bytes.begin(), venue.bytes.end());
  auto from = file.begin();
  while (true) {
    const auto match = std::search(from, file.end(), search);
    if (match == file.end()) break;
    const std::size_t j = static_cast<std::size_t>(match - file.begin());
    // Moving on by one byte, not past the run, means every occurrence of the id is examined.
    from = match + 1;
    const auto k = u32_at(file, j + 16);
    if (k == 1u && u32_is(file, j + 20, 32)) {
      Run run;
      const std::uint32_t failed = read_records(file, j + 24, kFirstRunSlots, 1, run);
      // If even the first record fails, the id is taken to stand here for something else and the
      // search continues. A later failure means a real run is broken, and the whole read stops.
      if (failed == 1) continue;
      if (failed != 0) return std::unexpected(unreadable(venue, failed));
      first_runs.push_back(std::move(run));
    } else if (k == 2u) {
      if (!read_slot_record(file, j + 20)) {
        // The record's two opening words are there but the rest doesn't read. This is only
        // remembered, since another occurrence may still hold a good second run; it decides the
        // error if none does.
        if (u32_is(file, j + 20, 5) && u32_is(file, j + 24, 1)) slot_33_damaged = true;
        continue;
      }
      Run run;
      const std::uint32_t failed = read_records(file, j + 20, kSlots - kFirstRunSlots, 33, run);
      if (failed != 0) return std::unexpected(unreadable(venue, failed));
      // The blocks start right after slot 128's record but count from slot 1, so they cover the
      // first run's slots too, even when that run is absent.
      std::size_t at = run.at;
      for (std::uint32_t slot = 1; slot <= kSlots; ++slot) {
        auto block = read_movement_block(file, at);
        if (!block) return std::unexpected(unreadable(venue, slot));
        at = block->bytes.end;
        run.blocks.push_back(std::move(*block));
      }
      second_runs.push_back(std::move(run));
    }
  }
  if (first_runs.size() > 1 || second_runs.size() > 1) {
    return std::unexpected(VenueSectionError{VenueSectionError::Kind::two_slot_runs, venue, 0});
  }
  if (second_runs.empty()) {
    if (slot_33_damaged) return std::unexpected(unreadable(venue, 33));
    return std::unexpected(none);
  }
  SlotTable table;
  table.venue.id = venue;
  // First run before second keeps the records in slot order, and record_bytes gets its entry in
  // the same step so that one index serves both.
  for (Run* run : {first_runs.empty() ? nullptr : &first_runs[0], &second_runs[0]}) {
    if (run == nullptr) continue;
    for (std::size_t i = 0; i < run->records.size(); ++i) {
      table.venue.look_slots.push_back(std::move(run->records[i].record));
      table.record_bytes.push_back(run->ranges[i]);
    }
  }
  table.blocks = std::move(second_runs[0].blocks);
  for (const LookMovementBlock& block : table.blocks) {
    // The emptiness test works from the venue alone, so each block's flag and movement count are
    // copied there, in slot order.
    table.venue.slot_table.push_back({block.empty_flag, block.movements.size()});
  }
  return table;
}

}  // namespace lumvik
