/*
 * Finds the venue file's list of attribute cues and returns the number and id of its records.
 * read_attribute_cues hands list_at to the shared scan, which tries it at offsets where record 0
 * could start. list_at walks the records through record_end until the numbering stops, then checks
 * the terminator, the count and the order list behind them. A mismatch makes that offset yield
 * nothing and the scan moves on; finding two whole lists, or none, becomes an error.
 */
#include "soundswitch-send/sections/attribute_cues.h"

#include <algorithm>
#include <optional>
#include <set>

#include "soundswitch-send/sections/single_list_scan.h"
#include "soundswitch/format/text_field.h"

namespace lumvik {
namespace {

constexpr std::uint32_t kMaxBlocks = 256;
constexpr std::uint32_t kMaxEntries = 4096;
constexpr std::size_t kEntrySize = 16;

struct CueList {
  std::vector<AttributeCueRecord> records;
  std::size_t end = 0;
};

// Record `number` at `at`: number, 1, blocks; per block 16 bytes, 1, 1, n, n entries each
// beginning with u32 1; then 1, a string, a u32 and the id. Nothing when it doesn't read.
std::optional<std::size_t> record_end(VenueBytes file, std::size_t at, std::uint32_t number, Guid& id) {
  if (!u32_is(file, at, number) || !u32_is(file, at + 4, 1)) return std::nullopt;
  const auto blocks = u32_at(file, at + 8);
  if (!blocks || *blocks < 1 || *blocks > kMaxBlocks) return std::nullopt;
  at += 12;
  for (std::uint32_t b = 0; b < *blocks; ++b) {
    // Within a block the 16 leading bytes only have to exist, n stands at 24 and the entries start
    // at 28, so n = 2 gives a block of 28 + 32 = 60 bytes. An n of 0 is accepted.
    const auto entries = u32_at(file, at + 24);
    if (!fits(file, at, 16) || !u32_is(file, at + 16, 1) || !u32_is(file, at + 20, 1) || !entries ||
        *entries > kMaxEntries || !fits(file, at + 28, std::size_t{*entries} * kEntrySize)) {
      return std::nullopt;
    }
    at += 28;
    for (std::uint32_t e = 0; e < *entries; ++e, at += kEntrySize) {
      if (!u32_is(file, at, 1)) return std::nullopt;
    }
  }
  if (!u32_is(file, at, 1)) return std::nullopt;
  const auto name = text_field_end(file, at + 4);
  if (!name) return std::nullopt;
  const auto read_id = guid_at(file, *name + 4);
  if (!fits(file, *name, 4) || !read_id) return std::nullopt;
  id = *read_id;
  return *name + 20;
}

std::optional<CueList> list_at(VenueBytes file, std::size_t start) {
  CueList list;
  std::set<Guid> ids;
  std::size_t at = start;
  // Numbers must run 0, 1, 2 without a gap: after 0 and 1, a 3 ends the loop and then fails the
  // terminator check.
  while (u32_is(file, at, static_cast<std::uint32_t>(list.records.size()))) {
    const auto number = static_cast<std::uint32_t>(list.records.size());
    Guid id;
    const auto end = record_end(file, at, number, id);
    if (!end || !ids.insert(id).second) return std::nullopt;  // a repeated id doesn't read whole
    list.records.push_back({number, id});
    at = *end;
  }
  const std::size_t count = list.records.size();
  if (count == 0 || !u32_is(file, at, 0xFFFFFFFF) || !u32_is(file, at + 4, static_cast<std::uint32_t>(count)) ||
      !fits(file, at + 8, count * 4)) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> order;
  for (std::size_t i = 0; i < count; ++i) order.push_back(*u32_at(file, at + 8 + i * 4));
  // The order list must hold each record number once; sorting a copy shows it: {2, 0, 1} passes,
  // {0, 0, 2} doesn't.
  std::sort(order.begin(), order.end());
  for (std::size_t i = 0; i < count; ++i) {
    if (order[i] != i) return std::nullopt;
  }
  list.end = at + 8 + count * 4;
  return list;
}

}  // namespace

std::expected<std::vector<AttributeCueRecord>, VenueSectionError> read_attribute_cues(VenueBytes file) {
  auto scan = find_single_list<CueList>(file, 1, list_at);
  if (scan.found == ListsFound::two) {
    return std::unexpected(VenueSectionError{VenueSectionError::Kind::two_attribute_cue_lists, {}, 0});
  }
  if (!scan.list) return std::unexpected(VenueSectionError{VenueSectionError::Kind::no_attribute_cues, {}, 0});
  return std::move(scan.list->records);
}

}  // namespace lumvik
