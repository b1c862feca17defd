/*
 * Builds a new venue file in memory from the old bytes and the wanted looks and Positions; nothing
 * is written to disk here. Requests are checked first, because later steps rely on known venues.
 * Each change then becomes an Edit, a range of the old file with its new bytes, and offsets refer
 * to the old file until the sorted edits are merged in one pass. Only then are the places of
 * records in the new file worked out and the result checked as a whole.
 */
#include "soundswitch-send/edit/look_edit.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/base/format_text.h"
#include "soundswitch-send/requests/request_checks.h"
#include "soundswitch-send/sections/position_list.h"
#include "soundswitch-send/sections/venue_lights.h"

namespace lumvik {
namespace {

using Kind = SendError::Kind;

SendError no_venue(const Guid& venue) {
  return SendError::venue_section({VenueSectionError::Kind::no_venue, venue, 0});
}

// The pointer reaches into `venues` and holds only while that vector is unchanged; null means no
// such venue.
const VenueLights* find_venue(const std::vector<VenueLights>& venues, const Guid& id) {
  for (const VenueLights& v : venues) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

SendResult<void> check_aim_heads(const VenueLights& venue, const AimToSend& aim) {
  for (const AimedHead& h : aim.heads) {
    if (!venue.has_pair(h.cell, h.node)) return send_fail(SendError::numbered(Kind::unknown_cell_node, h.cell, h.node));
  }
  return {};
}

// Requests against the venues and lights of the file (steps 2 and 3).
SendResult<void> check_requests(const std::vector<VenueLights>& venues, const std::vector<LookPlan>& looks,
                                const std::vector<PositionToAdd>& adds) {
  for (const PositionToAdd& add : adds) {
    if (auto failure = check_aim(add.aim)) return send_fail(SendError::invalid(*failure));
    const VenueLights* venue = find_venue(venues, add.venue);
    if (!venue) return send_fail(no_venue(add.venue));
    LUMVIK_TRY_VOID(check_aim_heads(*venue, add.aim));
  }
  // A slot number is unique only within its venue, so the pair is the key: slot 3 in two venues
  // passes, slot 3 twice in one is refused. Two looks for one slot would otherwise produce edits
  // of the same bytes.
  std::set<std::pair<Guid, std::uint32_t>> slots;
  for (const LookPlan& plan : looks) {
    const LookToSend& look = plan.look;
    if (auto failure = validate_look(look)) return send_fail(SendError::invalid(*failure));
    if (!slots.insert({look.venue, look.slot}).second) return send_fail(SendError::invalid("a slot twice"));
    const VenueLights* venue = find_venue(venues, look.venue);
    if (!venue) return send_fail(no_venue(look.venue));
    for (const LookLight& l : look.lights) {
      if (!venue->has_cell(l.cell)) return send_fail(SendError::numbered(Kind::unknown_cell, l.cell));
    }
    for (const MovementToSend& m : look.movements) {
      if (!venue->has_cell(m.cell)) return send_fail(SendError::numbered(Kind::unknown_cell, m.cell));
    }
    for (const AttributeToSend& a : look.attributes) {
      if (!venue->has_node(a.node)) return send_fail(SendError::numbered(Kind::unknown_node, a.node));
    }
    if (look.aim) LUMVIK_TRY_VOID(check_aim_heads(*venue, *look.aim));
  }
  return {};
}

SendResult<PositionList> position_list(VenueBytes file) {
  auto list = read_position_list(file);
  if (!list) return send_fail(SendError::venue_section(list.error()));
  return std::move(*list);
}

// Step 4: every named Position a look takes is there, with pan and tilt for the cell's node.
SendResult<void> check_named_positions(VenueBytes file, const std::vector<VenueLights>& venues,
                                       const std::vector<LookPlan>& looks) {
  // The Position list is read only when a look names a Position, so an unreadable list doesn't
  // stop the other looks at this step.
  const bool any = std::any_of(looks.begin(), looks.end(), [](const LookPlan& p) { return !p.look.positions.empty(); });
  if (!any) return {};
  LUMVIK_TRY(list, position_list(file));
  for (const LookPlan& plan : looks) {
    // Not tested for null: check_requests has already found the venue of each look, so it must run
    // first.
    const VenueLights* venue = find_venue(venues, plan.look.venue);
    for (const NamedPosition& p : plan.look.positions) {
      const auto node = venue->node_of(p.cell);
      if (!node) return send_fail(SendError::numbered(Kind::unknown_cell, p.cell));
      const PositionRecord* record = list.find(p.position);
      // A missing record, no block for this venue and no head for the node all leave this false
      // and give the same error.
      bool has_head = false;
      if (record) {
        for (const PositionVenueBlock& block : record->venues) {
          if (block.venue != plan.look.venue) continue;
          for (const PositionHeadEntry& h : block.heads) has_head = has_head || h.node == *node;
        }
      }
      if (!has_head) return send_fail(SendError::numbered(Kind::position_cell_gone, p.cell));
    }
  }
  return {};
}

// Borrows its aim from the looks or adds given to apply_looks, so it must not outlive them.
struct ToPlace {
  const AimToSend* aim;
  Guid venue;
  PositionMode mode;
  Guid id;
};

// Where each Position id was placed: old-file range (reuse) or offset inside the tail edit (create).
struct Placement {
  // Tells which of the two meanings `range` has.
  bool created = false;
  ByteRange range;
};

// Moves an old offset by the size change of the edits that end at or before it. The edits must be
// sorted and free of overlap, since the loop stops at the first later one. If 100 to 120 became 30
// bytes, offset 120 moves to 130 and offset 90 stays.
std::size_t shifted(std::size_t old_offset, const std::vector<Edit>& edits) {
  std::int64_t shift = 0;
  for (const Edit& e : edits) {
    if (e.end > old_offset) break;
    shift += static_cast<std::int64_t>(e.bytes.size()) - static_cast<std::int64_t>(e.end - e.start);
  }
  return static_cast<std::size_t>(static_cast<std::int64_t>(old_offset) + shift);
}

// Writes the lowest byte first over bytes already there, so `out` must reach at least to at + 4.
void put_u32_at(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

SendResult<LookEditResult> apply_looks(VenueBytes file, const std::vector<LookPlan>& looks,
                                       const std::vector<PositionToAdd>& adds) {
  const auto venues = venue_lights(file);
  LUMVIK_TRY_VOID(check_requests(venues, looks, adds));
  LUMVIK_TRY_VOID(check_named_positions(file, venues, looks));

  // One table for each venue, read from the old file and shared by the looks of that venue.
  std::map<Guid, SlotTable> tables;
  for (const LookPlan& plan : looks) {
    if (tables.contains(plan.look.venue)) continue;
    auto table = read_slot_table(file, plan.look.venue);
    if (!table) return send_fail(SendError::venue_section(table.error()));
    tables.emplace(plan.look.venue, std::move(*table));
  }

  std::vector<Edit> edits;
  for (std::size_t k = 0; k < looks.size(); ++k) {
    const LookPlan& plan = looks[k];
    const auto table = tables.find(plan.look.venue);
    if (table == tables.end()) return send_fail(SendError::check("slots"));
    const SlotTable& t = table->second;
    const std::uint32_t slot = plan.look.slot;
    const auto index = t.record_index(slot);
    // Slots count from 1 and `blocks` from 0, so slot 1 uses blocks[0]. This test has to come
    // before the accesses below, as a slot of 0 would wrap around.
    if (slot < 1 || slot > t.blocks.size() || !index) return send_fail(SendError::invalid("slot"));
    if (!t.is_empty(slot) && !plan.replace) return send_fail(SendError::numbered(Kind::slot_taken, slot));
    if (plan.look.aim && plan.mode == PositionMode::none) return send_fail(SendError::invalid("aim without a Position mode"));
    const auto record = encode_slot_record(slot_content(plan.look, plan.look.aim ? std::optional(plan.position_id) : std::nullopt));
    if (!record) return send_fail(SendError::invalid("name"));
    // Both edits of a look carry k, which leads from the slot record back to its look once the new
    // offset is known.
    edits.push_back({t.record_bytes[*index].start, t.record_bytes[*index].end, *record, Edit::What::slot_record, k});
    const ByteRange block = t.blocks[slot - 1].bytes;
    edits.push_back({block.start, block.end, encode_movement_block(plan.look), Edit::What::movement_block, k});
  }

  // Looks come before adds, and this order decides the numbers and the file order of new
  // Positions.
  std::vector<ToPlace> to_place;
  for (const LookPlan& plan : looks) {
    if (plan.look.aim && plan.mode != PositionMode::none) {
      to_place.push_back({&*plan.look.aim, plan.look.venue, plan.mode, plan.position_id});
    }
  }
  for (const PositionToAdd& add : adds) to_place.push_back({&add.aim, add.venue, add.mode, add.id});

  std::map<Guid, Placement> placements;
  std::size_t created = 0;
  if (!to_place.empty()) {
    LUMVIK_TRY(list, position_list(file));
    const auto count = static_cast<std::uint32_t>(list.records.size());
    Bytes new_records;
    std::vector<std::uint32_t> new_numbers;
    for (const ToPlace& p : to_place) {
      if (p.mode == PositionMode::reuse) {
        const PositionRecord* existing = list.find(p.id);
        if (!existing) return send_fail(SendError::check("Position gone"));
        // Reuse changes nothing: the record is encoded again under its old number and must match
        // the stored bytes exactly. A Position with the same id but another aim is refused, not
        // overwritten.
        const auto expected = encode_position_record(existing->number, p.venue, *p.aim, p.id);
        if (!expected || !std::equal(expected->begin(), expected->end(), file.begin() + static_cast<std::ptrdiff_t>(existing->start),
                                     file.begin() + static_cast<std::ptrdiff_t>(existing->end))) {
          return send_fail(SendError::check("Position differs"));
        }
        placements[p.id] = {false, {existing->start, existing->end}};
        continue;
      }
      // An id can be created only once. Reuse looks in the old list alone, so a later entry can't
      // reuse an id created in this call either.
      if (list.find(p.id) || placements.contains(p.id)) return send_fail(SendError::invalid("new Position id taken"));
      // New numbers go on from the old count: with 5 records, the first two new ones get 5 and 6.
      const std::uint32_t number = count + static_cast<std::uint32_t>(created++);
      const auto record = encode_position_record(number, p.venue, *p.aim, p.id);
      if (!record) return send_fail(SendError::invalid("aim"));
      // Counted from the first new record, as the tail's place in the new file isn't known yet.
      placements[p.id] = {true, {new_records.size(), new_records.size() + record->size()}};
      new_records.insert(new_records.end(), record->begin(), record->end());
      new_numbers.push_back(number);
    }
    if (created > 0) {
      // Replaces the end of the list from its terminator on. With 5 old and 2 new records it holds
      // the two records, 0xFFFFFFFF, the count 7, the old order and then 5 and 6, so new Positions
      // come last.
      Bytes tail = new_records;
      const auto append_u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) tail.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
      };
      append_u32(0xFFFFFFFF);
      append_u32(count + static_cast<std::uint32_t>(created));
      for (const std::uint32_t n : list.order) append_u32(n);
      for (const std::uint32_t n : new_numbers) append_u32(n);
      edits.push_back({list.terminator, list.end, std::move(tail), Edit::What::position_tail, 0});
    }
  }

  // The merge below only moves forward through the file, so the edits must be in file order.
  std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.start < b.start; });
  for (std::size_t i = 0; i < edits.size(); ++i) {
    // Edits may touch but not overlap: after 100 to 120 the next may start at 120, not at 119.
    // Once sorted, only the first needs testing against the header.
    if ((i == 0 && edits[i].start < kVenueHeaderSize) || (i > 0 && edits[i].start < edits[i - 1].end)) {
      return send_fail(SendError::check("overlapping changes"));
    }
  }
  // Signed, since an edit may shrink the file: 20 bytes replaced by 14 count as -6.
  std::int64_t growth = 0;
  for (const Edit& e : edits) growth += static_cast<std::int64_t>(e.bytes.size()) - static_cast<std::int64_t>(e.end - e.start);
  if (file.size() < kVenueHeaderSize) {
    return send_fail(SendError::venue_section({VenueSectionError::Kind::header_too_short, {}, 0}));
  }
  std::uint32_t header[2];
  for (int h = 0; h < 2; ++h) {
    // Both header numbers, at 8 and 12, move by the whole growth. The range is tested before the
    // cast, which would silently drop the upper bits.
    const std::int64_t moved = static_cast<std::int64_t>(*u32_at(file, 8 + 4 * static_cast<std::size_t>(h))) + growth;
    if (moved < 0 || moved > 0xFFFFFFFFll) return send_fail(SendError::check("header size"));
    header[h] = static_cast<std::uint32_t>(moved);
  }

  LookEditResult result;
  result.look_records.resize(looks.size());
  result.look_positions.resize(looks.size());
  Bytes& out = result.bytes;
  out.reserve(static_cast<std::size_t>(static_cast<std::int64_t>(file.size()) + growth));
  out.insert(out.end(), file.begin(), file.begin() + 8);
  // The first 16 bytes are put together here and copying goes on at kVenueHeaderSize, so that
  // constant has to be 16, or bytes would be lost or doubled.
  out.resize(16);
  put_u32_at(out, 8, header[0]);
  put_u32_at(out, 12, header[1]);
  std::size_t cursor = kVenueHeaderSize;
  std::size_t tail_start = 0;
  for (const Edit& e : edits) {
    // Copies the unchanged bytes up to the edit; moving the cursor to e.end afterwards leaves out
    // the replaced ones.
    out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(cursor), file.begin() + static_cast<std::ptrdiff_t>(e.start));
    const std::size_t at = out.size();
    out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    if (e.what == Edit::What::slot_record) result.look_records[e.look] = {at, out.size()};
    if (e.what == Edit::What::position_tail) tail_start = at;
    cursor = e.end;
  }
  out.insert(out.end(), file.begin() + static_cast<std::ptrdiff_t>(cursor), file.end());

  // Turns a placement into a range of the new file. New records lie at the front of the tail edit,
  // so tail_start is added; reused ones keep their length, and only their start is shifted. An id
  // that was not placed gives nothing.
  const auto place_of = [&](const Guid& id) -> std::optional<PlacedPosition> {
    const auto p = placements.find(id);
    if (p == placements.end()) return std::nullopt;
    if (p->second.created) return PlacedPosition{id, {tail_start + p->second.range.start, tail_start + p->second.range.end}};
    return PlacedPosition{id, {shifted(p->second.range.start, edits), shifted(p->second.range.start, edits) +
                                                                          (p->second.range.end - p->second.range.start)}};
  };
  for (std::size_t k = 0; k < looks.size(); ++k) {
    // A look without an aim keeps an empty entry, so indexes still match `looks`.
    if (!looks[k].look.aim) continue;
    const auto place = place_of(looks[k].position_id);
    if (!place) return send_fail(SendError::check("Position placed"));
    result.look_positions[k] = place;
  }
  for (const PositionToAdd& add : adds) {
    const auto place = place_of(add.id);
    if (!place) return send_fail(SendError::check("Position placed"));
    result.added_positions.push_back(*place);
  }
  // Comes last because it takes the finished bytes together with the edits and places; a failure
  // here discards the result.
  LUMVIK_TRY_VOID(check_new_venue_file(file, out, {edits, looks, adds, result, created}));
  return result;
}

}  // namespace lumvik
