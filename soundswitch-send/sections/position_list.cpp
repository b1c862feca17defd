/*
 * Reads the Position list into records that keep their byte offsets, so a caller can locate each
 * one in the file. read_position_list runs the shared scan with read_list_at, which reads records
 * in number order through read_record, then the terminator, the count and the display order. A
 * failure in any of these rejects the whole candidate offset, and the scan goes on from the next
 * byte.
 */
#include "soundswitch-send/sections/position_list.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "soundswitch-send/sections/single_list_scan.h"
#include "soundswitch/format/text_field.h"

namespace lumvik {
namespace {

constexpr std::uint32_t kMaxVenueBlocks = 256;
constexpr std::uint32_t kMaxHeads = 4096;

std::optional<PositionRecord> read_record(VenueBytes file, std::size_t at, std::uint32_t number) {
  PositionRecord record;
  record.number = number;
  record.start = at;
  if (!u32_is(file, at, number) || !u32_is(file, at + 4, 2)) return std::nullopt;
  const auto blocks = u32_at(file, at + 8);
  if (!blocks || *blocks < 1 || *blocks > kMaxVenueBlocks) return std::nullopt;
  at += 12;
  for (std::uint32_t b = 0; b < *blocks; ++b) {
    const auto venue = guid_at(file, at);
    const auto heads = u32_at(file, at + 20);
    if (!venue || !u32_is(file, at + 16, 2) || !heads || *heads > kMaxHeads) return std::nullopt;
    // This check covers all the heads of the block, which is why the reads in the loop below are
    // dereferenced without a test.
    if (!fits(file, at + 24, std::size_t{*heads} * 16)) return std::nullopt;
    PositionVenueBlock block{*venue, {}};
    at += 24;
    for (std::uint32_t h = 0; h < *heads; ++h, at += 16) {
      // A head takes 16 bytes: node, a fixed 1, pan, tilt. The 1 is checked but not kept.
      if (!u32_is(file, at + 4, 1)) return std::nullopt;
      block.heads.push_back({*u32_at(file, at), *u32_at(file, at + 8), *u32_at(file, at + 12)});
    }
    record.venues.push_back(std::move(block));
  }
  if (!u32_is(file, at, 1)) return std::nullopt;
  const auto name = read_text_field(file, at + 4);
  if (!name) return std::nullopt;
  const auto colour = u32_at(file, name->end);
  const auto id = guid_at(file, name->end + 4);
  if (!colour || !id) return std::nullopt;
  record.name = name->text;
  record.colour = *colour;
  record.id = *id;
  // After the name come the colour (4 bytes) and the id (16), so the record ends 20 bytes on.
  record.end = name->end + 20;
  return record;
}

std::optional<PositionList> read_list_at(VenueBytes file, std::size_t start) {
  PositionList list;
  list.start = start;
  std::size_t at = start;
  while (true) {
    const auto number = u32_at(file, at);
    // A record's number must equal its index. Any other value ends the loop, and only the
    // terminator is accepted there.
    if (!number || *number != list.records.size()) break;
    auto record = read_record(file, at, *number);
    if (!record) return std::nullopt;
    at = record->end;
    list.records.push_back(std::move(*record));
  }
  if (!u32_is(file, at, 0xFFFFFFFF) || !u32_is(file, at + 4, static_cast<std::uint32_t>(list.records.size()))) {
    return std::nullopt;
  }
  list.terminator = at;
  const std::size_t count = list.records.size();
  if (!fits(file, at + 8, count * 4)) return std::nullopt;
  for (std::size_t i = 0; i < count; ++i) list.order.push_back(*u32_at(file, at + 8 + i * 4));
  std::vector<std::uint32_t> sorted = list.order;
  std::sort(sorted.begin(), sorted.end());
  // The display order must be a permutation of the record numbers: {1, 0, 2} passes, {1, 1, 2}
  // fails at index 0. The sort works on a copy because the stored order is part of the result.
  for (std::size_t i = 0; i < count; ++i) {
    if (sorted[i] != i) return std::nullopt;
  }
  list.end = at + 8 + count * 4;
  return list;
}

}  // namespace

// The pointer refers into records, so it is valid only while that vector is unchanged. Should two
// records share an id, the first is returned.
const PositionRecord* PositionList::find(const Guid& id) const {
  for (const PositionRecord& r : records) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

std::expected<PositionList, VenueSectionError> read_position_list(VenueBytes file) {
  // The 2 is the second word of a record, the same value read_record requires after the number.
  auto scan = find_single_list<PositionList>(file, 2, read_list_at);
  if (scan.found == ListsFound::two) {
    return std::unexpected(VenueSectionError{VenueSectionError::Kind::two_position_lists, {}, 0});
  }
  if (!scan.list) return std::unexpected(VenueSectionError{VenueSectionError::Kind::no_position_list, {}, 0});
  return std::move(*scan.list);
}

}  // namespace lumvik
