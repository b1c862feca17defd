// The read-back of a look edit: the new venue file parsed again and compared with what the
// edit meant, before anything is written.
#include <algorithm>

#include "soundswitch-send/edit/look_edit.h"
#include "soundswitch-send/sections/position_list.h"

namespace lumvik {
namespace {

// Both ranges go through `fits` before an iterator is formed, so a range that runs off either file
// counts as a difference and the caller reports a failed check.
bool same_bytes(VenueBytes a, std::size_t a_at, VenueBytes b, std::size_t b_at, std::size_t count) {
  if (!fits(a, a_at, count) || !fits(b, b_at, count)) return false;
  return std::equal(a.begin() + static_cast<std::ptrdiff_t>(a_at), a.begin() + static_cast<std::ptrdiff_t>(a_at + count),
                    b.begin() + static_cast<std::ptrdiff_t>(b_at));
}

// The record with `placed`'s id holds one venue block for `venue` with exactly these heads,
// the name and colour, sits where the edit put it, and its number is in the order list.
bool position_reads_back(const PositionList& list, std::size_t expected_count, const PlacedPosition& placed,
                         const Guid& venue, const AimToSend& aim) {
  // A created Position adds one record and a reused one adds none, so the caller passes the old
  // count plus the created ones. A duplicate or lost record shows up here.
  if (list.records.size() != expected_count) return false;
  const PositionRecord* r = list.find(placed.id);
  if (!r || r->venues.size() != 1 || r->venues[0].venue != venue) return false;
  // `position_heads` sorts by node, so the record must hold its heads in that order too, not just
  // the same set.
  if (r->venues[0].heads != position_heads(aim)) return false;
  if (r->name != aim.name || r->colour != colour_word(aim.color)) return false;
  // Both ends must match the range noted while building. A record with the right content in
  // another place is refused, since callers are handed that range.
  if (r->start != placed.bytes.start || r->end != placed.bytes.end) return false;
  return std::find(list.order.begin(), list.order.end(), r->number) != list.order.end();
}

}  // namespace

SendResult<void> check_new_venue_file(VenueBytes old_file, VenueBytes new_file, const LookEditIntent& intent) {
  // Every byte outside the edits is the old byte, shifted by the growth before it.
  std::size_t o = kVenueHeaderSize;
  // The growth so far, signed because an edit may shrink the file. If one edit swaps 100 bytes for
  // 120, `s` is 20 and the old byte at 500 behind it is looked for at 520.
  std::int64_t s = 0;
  for (const Edit& e : intent.edits) {
    // The order test comes first: it refuses edits that overlap, are unsorted or reach into the
    // header, and it keeps the unsigned `e.start - o` from wrapping round to a huge count.
    if (e.start < o || !same_bytes(old_file, o, new_file, static_cast<std::size_t>(static_cast<std::int64_t>(o) + s), e.start - o)) {
      return send_fail(SendError::check("bytes outside the change"));
    }
    o = e.end;
    s += static_cast<std::int64_t>(e.bytes.size()) - static_cast<std::int64_t>(e.end - e.start);
  }
  // With the edits walked, `s` is the total growth. The size must match it exactly, or extra bytes
  // after the copied tail would go unseen. With no edits this compares the whole body behind the
  // header.
  if (static_cast<std::int64_t>(new_file.size()) != static_cast<std::int64_t>(old_file.size()) + s ||
      !same_bytes(old_file, o, new_file, static_cast<std::size_t>(static_cast<std::int64_t>(o) + s), old_file.size() - o)) {
    return send_fail(SendError::check("bytes outside the change"));
  }
  if (!same_bytes(old_file, 0, new_file, 0, 8)) return send_fail(SendError::check("header size"));
  // The words below are dereferenced straight from `u32_at`, so both files must be known to hold a
  // header first.
  if (old_file.size() < kVenueHeaderSize || new_file.size() < kVenueHeaderSize) {
    return send_fail(SendError::venue_section({VenueSectionError::Kind::header_too_short, {}, 0}));
  }
  // The words at 8 and 12 must each move by the total growth: with `s` at 20, an old 9000 has to
  // read 9020. The sums are done in signed 64 bits, so a shrinking file compares correctly.
  for (const std::size_t at : {std::size_t{8}, std::size_t{12}}) {
    if (static_cast<std::int64_t>(*u32_at(new_file, at)) != static_cast<std::int64_t>(*u32_at(old_file, at)) + s) {
      return send_fail(SendError::check("header size"));
    }
  }

  // One parsed table per venue, kept for the loop below, so several looks for one venue cost a
  // single parse.
  std::vector<std::pair<Guid, SlotTable>> tables;
  for (const LookPlan& plan : intent.looks) {
    const bool read = std::any_of(tables.begin(), tables.end(), [&](const auto& t) { return t.first == plan.look.venue; });
    if (read) continue;
    auto table = read_slot_table(new_file, plan.look.venue);
    if (!table) return send_fail(SendError::check("slots read back"));
    tables.emplace_back(plan.look.venue, std::move(*table));
  }
  const bool any_aim = std::any_of(intent.looks.begin(), intent.looks.end(), [](const LookPlan& p) { return p.look.aim.has_value(); });
  std::optional<PositionList> new_list;
  std::size_t expected_count = 0;
  // The Position lists are read just when a look aims or a Position is added. Looks without an aim
  // can therefore go into a file whose Position list doesn't read.
  if (any_aim || !intent.adds.empty()) {
    auto old_list = read_position_list(old_file);
    // A list that fails in the old file is reported as a fault of the venue file, while one that
    // fails in the new file is a failed check of the edit.
    if (!old_list) return send_fail(SendError::venue_section(old_list.error()));
    auto list = read_position_list(new_file);
    if (!list) return send_fail(SendError::check("Positions read back"));
    new_list = std::move(*list);
    expected_count = old_list->records.size() + intent.created;
  }

  for (std::size_t k = 0; k < intent.looks.size(); ++k) {
    const LookToSend& look = intent.looks[k].look;
    const auto table = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == look.venue; });
    if (table == tables.end()) return send_fail(SendError::check("slots"));
    const SlotTable& t = table->second;
    const auto index = t.record_index(look.slot);
    // Slots count from 1, so slot 0 has to be refused before `look.slot - 1` is used as an index
    // below.
    if (!index || look.slot < 1 || look.slot > 128 || look.slot > t.blocks.size()) {
      return send_fail(SendError::check("slot read back"));
    }
    // The expected content is worked out again from the request, and an aimed look must carry the
    // id its plan names.
    const auto expected = slot_content(look, look.aim ? std::optional(intent.looks[k].position_id) : std::nullopt);
    // `look_records` and `look_positions` are indexed by the look's place in `looks`, so the
    // builder has to fill both in that order, with one entry per look.
    const ByteRange recorded = intent.placed.look_records[k];
    if (!same_slot_content(t.venue.look_slots[*index], expected) || t.record_bytes[*index].start != recorded.start ||
        t.record_bytes[*index].end != recorded.end) {
      return send_fail(SendError::check("look read back"));
    }
    const LookMovementBlock& block = t.blocks[look.slot - 1];
    std::vector<MovementToSend> movements = look.movements;
    // The same stable order by cell that `encode_movement_block` writes. Movements that share a
    // cell stay in request order, so the two lists can be compared pair by pair.
    std::stable_sort(movements.begin(), movements.end(), [](const auto& a, const auto& b) { return a.cell < b.cell; });
    bool same = block.empty_flag == 0 && block.movements.size() == movements.size() && block.fade_in == look.fade_in &&
                block.fade_out == look.fade_out;
    for (std::size_t i = 0; same && i < movements.size(); ++i) {
      const SlotMovement& m = block.movements[i];
      same = m.cell == movements[i].cell && m.shape == movements[i].shape && m.speed == movements[i].speed &&
             m.size == movements[i].size;
    }
    // The field comparison leaves out the filler bytes of each movement, so the block is also
    // encoded afresh and compared byte for byte.
    const Bytes encoded = encode_movement_block(look);
    if (!same || block.bytes.end - block.bytes.start != encoded.size() ||
        !same_bytes(new_file, block.bytes.start, encoded, 0, encoded.size())) {
      return send_fail(SendError::check("slot table read back"));
    }
    const auto& placed = intent.placed.look_positions[k];
    // `new_list` holds a value here, because a look with an aim has set `any_aim` above.
    if (look.aim && placed && !position_reads_back(*new_list, expected_count, *placed, look.venue, *look.aim)) {
      return send_fail(SendError::check("Position read back"));
    }
  }

  if (!intent.adds.empty()) {
    if (!new_list) return send_fail(SendError::check("Positions"));
    // The sizes must agree before the loop, which pairs each added Position with its placed range
    // by index.
    if (intent.placed.added_positions.size() != intent.adds.size()) return send_fail(SendError::check("Position placed"));
    for (std::size_t i = 0; i < intent.adds.size(); ++i) {
      const PositionToAdd& add = intent.adds[i];
      if (!position_reads_back(*new_list, expected_count, intent.placed.added_positions[i], add.venue, add.aim)) {
        return send_fail(SendError::check("Position read back"));
      }
    }
  }
  return {};
}

}  // namespace lumvik
