/*
 * Serialises a venue-file description into one byte vector, front to back: header, profiles,
 * venues, look tables, padding, Position lists and attribute cues. Each writer method appends its
 * piece and returns false on a bad name or count, which stops the whole write. Lights, cells and
 * tree entries are tied together by running reference numbers, which the light and tree passes
 * count separately and must count alike. Values known only later, or set at fixed offsets, are
 * patched into zero bytes written earlier.
 */
#include "soundswitch/generator/venue_file.h"

#include <algorithm>

#include "soundswitch/format/field_marks.h"
#include "soundswitch/format/text_field.h"

namespace lumvik::generator {
namespace {

// Set on the reference stored with a light's cell, so reference 1 is written as 0x80000001; the
// tree stores its keys without it.
constexpr std::uint32_t kCellReferenceFlag = 0x80000000;
// The block ends with the category, four bytes at offset 215, hence 219.
constexpr std::size_t kLightFieldsSize = 219;  // after a light's last cell text

// Both members write to the same vector, so a position taken from w_ is also an index into out_. A
// method that returns false leaves its partial bytes behind.
class VenueWriter {
 public:
  VenueWriter(std::vector<std::uint8_t>& out, bool trees_first) : w_(out, nullptr), out_(out), trees_first_(trees_first) {}

  bool text(const std::string& value) { return append_text_field(out_, value); }

  bool profile(const ProfileSpec& p) {
    if (p.modes.empty() || p.modes.size() > 64) return false;
    // Name, u32 1, maker, u32 0, then the profile's GUID: its anchor.
    if (!text(p.name)) return false;
    w_.u32(1);
    if (!text(p.manufacturer)) return false;
    w_.u32(0);
    const std::size_t anchor = w_.position();
    w_.guid(p.id);
    // The GUID takes 16 of the 41 bytes, so 25 zeros follow. The two u32 after them fill 41 to 48,
    // which puts the mode count at 49.
    zeros(anchor + 41 - w_.position());
    // A declared count replaces only this number; the loop below still writes every real mode.
    w_.u32(4).u32(0).u32(p.declared_modes.value_or(static_cast<std::uint32_t>(p.modes.size()))).u32(0);  // the mode count at anchor + 49
    for (std::size_t i = 0; i < p.modes.size(); ++i) {
      const ModeSpec& m = p.modes[i];
      if (m.cells.empty() || m.cells.size() > 1024 || m.channels > 512) return false;
      // The mode's section: u32 4, the cell count, the cells; then its channel count, u32 1 and its name.
      w_.u32(4).u32(static_cast<std::uint32_t>(m.cells.size()));
      for (const CellSpec& c : m.cells) {
        if (!cell(c)) return false;
      }
      w_.u32(m.channels).u32(1);
      if (!text(m.name)) return false;
    }
    w_.u32(0).u32(0).u32(1).u32(1);  // after the last mode's name
    return true;
  }

  bool cell(const CellSpec& c) {
    w_.u32(3).u32(5).u32(static_cast<std::uint32_t>(c.attributes.size()));
    for (const AttributeSpec& a : c.attributes) {
      if (!attribute(a)) return false;
    }
    w_.u32(1);
    return text(c.name);
  }

  bool attribute(const AttributeSpec& a) {
    // Channels count from 0, so 511 is the highest; from may equal to.
    if (a.channel > 511 || (a.fine && *a.fine > 511) || a.to < a.from || a.ranges.size() > 1024) return false;
    w_.u32(2).u32(a.id).u32(1);
    if (!text(a.name)) return false;
    // The first choice says whether there are one or two channels. The fine channel's u32 is
    // written either way, as 0 when absent, so the layout after it does not shift.
    w_.u32(1).u32(1).u16(0).u32(a.fine ? 2 : 1).u32(a.channel).u32(a.fine.value_or(0));
    w_.u32(1).u32(1).u16(0).u8(0).u8(1).u32(1).u32(1);
    if (!text(a.name)) return false;
    w_.u32(static_cast<std::uint32_t>(a.ranges.size()));
    for (const RangeSpec& r : a.ranges) {
      w_.u32(4).u16(r.from).u16(r.to).u32(1);
      if (!text(r.name)) return false;
      w_.u32(0).u32(r.action).u8(0);
    }
    w_.u32(a.from).u32(a.to);
    return true;
  }

  bool venue(const VenueSpec& v) {
    w_.u32(4).guid(v.id).u32(1);
    if (!text(v.name)) return false;
    w_.u32(15).u32(2).u32(1);
    if (trees_first_ && !tree(v)) return false;
    // Both counters restart at 1 for each venue. A one-cell light followed by a two-cell light
    // gets reference 1, then 2 and 3.
    std::uint32_t reference = 1;
    std::uint32_t fixture = 1;
    for (const LightSpec& l : v.lights) {
      if (l.cells < 1 || l.cells > 1024) return false;
      for (std::uint32_t i = 0; i < l.cells; ++i) {
        // Before the first cell text: u32 7, the cell count and its negation mark a light's start.
        if (i == 0) w_.u32(7).u32(l.cells).u32(0u - l.cells);
        else w_.u32(0).u32(0).u32(0);
        w_.u32(kCellReferenceFlag + reference + i).u32(0).u32(0).u32(0);
        if (!text("Fixture " + std::to_string(fixture++))) return false;
      }
      light_fields(l);
      reference += l.cells;
    }
    return trees_first_ || tree(v);
  }

  void light_fields(const LightSpec& l) {
    const std::size_t end = w_.position();
    // The whole block must exist before the lines below overwrite bytes inside it; what they do
    // not touch stays zero.
    zeros(kLightFieldsSize);
    // A raw byte from the description wins over the flag, so values other than 0 and 1 can be
    // written.
    out_[end + 166] = l.odd.invert_tilt_byte.value_or(l.invert_tilt ? 1 : 0);
    out_[end + 167] = l.odd.invert_pan_byte.value_or(l.invert_pan ? 1 : 0);
    std::copy(l.profile.bytes.begin(), l.profile.bytes.end(), out_.begin() + static_cast<std::ptrdiff_t>(end + 186));
    w_.put_u32(end + 203, l.mode);
    w_.put_u32(end + 207, l.channel);
    w_.put_u32(end + 215, l.category);
  }

  // The light tree: a reference entry per cell (key = reference), then the nodes: a one-cell
  // light as a top-level leaf, a light of several cells as a branch of one leaf per cell.
  bool tree(const VenueSpec& v) {
    std::uint32_t cells = 0;
    for (const LightSpec& l : v.lights) cells += l.cells;
    // A venue without cells gets no tree at all, not an empty one.
    if (cells == 0) return true;
    w_.u32(cells);
    for (std::uint32_t k = 0; k < cells; ++k) {
      w_.u32(7).u32(0).u32(0).u32(k).u32(1).u32(k + 1).u32(1);
      if (!text("Ref")) return false;
      w_.u32(0).u32(0).u32(k + 1);  // a u32, no extra words, the key
    }
    // Clamped to the cell count, so a leaf cannot point past its own light. A value of 0 leaves
    // the light out of the nodes, though its reference entries above remain.
    const auto leaves_of = [](const LightSpec& l) { return std::min(l.odd.tree_leaves.value_or(l.cells), l.cells); };
    std::uint32_t top = 0;
    // This count precedes the nodes, so it must skip the same lights as the loop below.
    for (const LightSpec& l : v.lights) top += leaves_of(l) > 0 ? 1 : 0;
    w_.u32(0).u16(65535).u32(1).u32(0).u32(0).u32(top);
    std::uint32_t reference = 1;
    // Numbers for the leaves under branches; a light's own node should stay below this range to
    // remain distinct.
    std::uint32_t leaf_node = 100000;
    for (const LightSpec& l : v.lights) {
      const std::uint32_t leaves = leaves_of(l);
      if (leaves > 0 && l.cells == 1) {
        if (!leaf(l.node, l.name, reference)) return false;
      } else if (leaves > 0) {
        w_.u32(0).u32(3).u32(2).u32(l.node).u32(1);
        if (!text(l.name)) return false;
        w_.u32(1);
        if (!text(l.name)) return false;
        w_.u32(leaves);
        for (std::uint32_t i = 0; i < leaves; ++i) {
          if (!leaf(leaf_node++, "Cell " + std::to_string(i + 1), reference + i)) return false;
        }
        w_.u32(0);
      }
      // Advances by cells even when fewer leaves were written, to stay in step with venue(). With
      // three cells and two leaves the keys are 1 and 2, and the next light starts at 4.
      reference += l.cells;
    }
    return true;
  }

  bool leaf(std::uint32_t node, const std::string& name, std::uint32_t key) {
    w_.u32(1).u32(3).u32(2).u32(node).u32(1);
    if (!text(name)) return false;
    w_.u32(key).u32(0);
    return true;
  }

  bool positions(const std::vector<PositionSpec>& list, const std::optional<std::vector<std::uint32_t>>& order) {
    if (list.empty()) return true;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const PositionSpec& p = list[i];
      if (p.venues.empty() || p.venues.size() > 256) return false;
      w_.u32(static_cast<std::uint32_t>(i)).u32(2).u32(static_cast<std::uint32_t>(p.venues.size()));
      for (const auto& [venue, heads] : p.venues) {
        if (heads.size() > 4096) return false;
        w_.guid(venue).u32(2).u32(static_cast<std::uint32_t>(heads.size()));
        for (const PositionHead& h : heads) w_.u32(h.node).u32(1).u32(h.pan).u32(h.tilt);
      }
      w_.u32(1);
      if (!text(p.name)) return false;
      w_.u32(p.colour).guid(p.id);
    }
    // 0xFFFFFFFF stands where the next record's index would be and ends the records; the count and
    // the order list follow.
    w_.u32(0xFFFFFFFF).u32(static_cast<std::uint32_t>(list.size()));
    // A given order is written as it stands, and the count before it remains the number of
    // records.
    if (order) {
      for (const std::uint32_t i : *order) w_.u32(i);
      return true;
    }
    // The decrement sits in the condition because i is unsigned; two records give 1, 0.
    for (std::size_t i = list.size(); i-- > 0;) w_.u32(static_cast<std::uint32_t>(i));  // shown newest first
    return true;
  }

  bool attribute_cues(const std::vector<AttributeCueSpec>& list) {
    if (list.empty()) return true;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const AttributeCueSpec& c = list[i];
      w_.u32(static_cast<std::uint32_t>(i)).u32(1).u32(1);
      w_.guid(c.venue).u32(1).u32(1).u32(c.entries);
      // Each entry takes 16 bytes: a u32 of 1 and twelve zeros.
      for (std::uint32_t e = 0; e < c.entries; ++e) {
        w_.u32(1);
        zeros(12);
      }
      w_.u32(1);
      if (!text(c.name)) return false;
      w_.u32(0).guid(c.id);
    }
    w_.u32(0xFFFFFFFF).u32(static_cast<std::uint32_t>(list.size()));
    // Unlike Positions, cues are listed in ascending record order.
    for (std::size_t i = 0; i < list.size(); ++i) w_.u32(static_cast<std::uint32_t>(i));
    return true;
  }

  // One slot record: an empty slot's name is its number and its lists are empty.
  bool slot_record(std::uint32_t slot, const LookSlotSpec* look) {
    w_.u32(5).u32(1);
    if (!text(look ? look->name : std::to_string(slot))) return false;
    w_.u32(look ? static_cast<std::uint32_t>(look->intensities.size()) : 0);
    if (look) {
      for (const auto& [cell, level] : look->intensities) w_.u32(cell).f64(level);
    }
    w_.u32(0).u32(0).u32(0).u32(0);  // strobe, colour, aim and attribute lists
    return true;
  }

  // Needs look_slots to be set, which the caller checks. If two looks name the same slot the first
  // wins, and a look outside slots 1 to 128 is not written.
  bool look_table(const VenueSpec& v) {
    const LookTableSpec& t = *v.look_slots;
    const auto look_of = [&](std::uint32_t slot) -> const LookSlotSpec* {
      for (const LookSlotSpec& l : t.looks) {
        if (l.slot == slot) return &l;
      }
      return nullptr;
    };
    if (t.first_run) {
      w_.guid(v.id).u32(1).u32(32);
      for (std::uint32_t slot = 1; slot <= 32; ++slot) {
        if (!slot_record(slot, look_of(slot))) return false;
      }
    }
    // An empty list still writes its header with count 0 and the separator, while an unset one
    // writes neither.
    if (t.bank_names) {
      if (t.bank_names->size() > 4) return false;
      w_.u32(3).u8(static_cast<std::uint8_t>(t.bank_names->size()));
      for (const std::string& name : *t.bank_names) {
        w_.u32(1);
        if (!text(name)) return false;
      }
      w_.u32(4);  // the separator before the run's venue id
    }
    w_.guid(v.id).u32(2);
    for (std::uint32_t slot = 33; slot <= 128; ++slot) {
      if (!slot_record(slot, look_of(slot))) return false;
    }
    // These blocks cover all 128 slots even when the first run was left out, so a look in slot 5
    // then keeps its fade but not its name.
    for (std::uint32_t slot = 1; slot <= 128; ++slot) {
      const LookSlotSpec* look = look_of(slot);
      w_.u32(6).u8(look ? 0 : 1).u32(0).f64(look ? look->fade_in : 0).f64(0);
    }
    return true;
  }

  void zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }

 private:
  MarkedWriter w_;
  std::vector<std::uint8_t>& out_;
  bool trees_first_;
};

// The text must be a valid GUID, as the parsed result is dereferenced directly.
Guid guid_of(const char* text) { return *parse_guid_text(text); }

}  // namespace

// After a false return, out holds a partial file and must be discarded.
bool write_venue_file(const VenueFileSpec& spec, std::vector<std::uint8_t>& out) {
  out.clear();
  VenueWriter writer(out, spec.trees_first);
  writer.zeros(16);  // a file header the readers do not look at
  for (const ProfileSpec& p : spec.profiles) {
    if (!writer.profile(p)) return false;
  }
  for (const VenueSpec& v : spec.venues) {
    if (!writer.venue(v)) return false;
  }
  // Look tables come after the last venue, not each behind its own; they are matched by the venue
  // id they carry.
  for (const VenueSpec& v : spec.venues) {
    if (v.look_slots && !writer.look_table(v)) return false;
  }
  writer.zeros(spec.padding);
  for (std::uint32_t n = 0; n < spec.position_lists; ++n) {
    if (!writer.positions(spec.positions, spec.position_order)) return false;
  }
  if (!writer.attribute_cues(spec.attribute_cues)) return false;
  // The header's two offsets: a look edit moves both by the bytes it adds or takes away.
  const auto size = static_cast<std::uint32_t>(out.size());
  // Done last because the size is final only now. Both go lowest byte first into the zeroed
  // header: a file of 1000 bytes gets E8 03 00 00 at 8 and, for 992, E0 03 00 00 at 12.
  for (std::size_t i = 0; i < 4; ++i) {
    out[8 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    out[12 + i] = static_cast<std::uint8_t>((size - 8) >> (8 * i));
  }
  return true;
}

VenueFileSpec sample_venue_file() {
  const Guid wash = guid_of("6a0f3c1e-2b4d-4e8f-9a1b-2c3d4e5f6a7b");
  const Guid bar = guid_of("7b1e4d2f-3c5e-4f90-8b2c-3d4e5f6a7b8c");
  const Guid venue = guid_of("c0ffee00-1234-4abc-9def-0123456789ab");
  VenueFileSpec spec;
  AttributeSpec dimmer{1, "Dimmer", 0, std::nullopt, 0, 255, {{0, 255, 1, "Open"}}};
  // Pan and tilt take two channels each, coarse then fine; with the dimmer on 0 they fill channels
  // 0 to 4 of the five-channel mode.
  AttributeSpec pan{3, "Pan", 1, 2u, 0, 65535, {}};
  AttributeSpec tilt{4, "Tilt", 3, 4u, 0, 65535, {}};
  spec.profiles.push_back({wash, "Wash 7", "Lumen", {{"5 Channel", 5, {{"Wash", {dimmer, pan, tilt}}}}}, std::nullopt});
  spec.profiles.push_back(
      {bar, "Bar 2", "Lumen", {{"2 Cell", 2, {{"Left", {dimmer}}, {"Right", {{1, "Dimmer", 1, std::nullopt, 0, 255, {}}}}}}}, std::nullopt});
  spec.venues.push_back({venue, "Club", {{"Wash L", 21, 1, wash, 0, 0, true, false, 5, {}}, {"Bar", 30, 2, bar, 0, 511, false, false, 11, {}}},
                         LookTableSpec{true, std::vector<std::string>{"Warm", "Cold", "", "Party"}, {}}});
  // Node 21 is the wash, the light with pan and tilt, so its number here must match the one in the
  // venue above.
  spec.positions.push_back({guid_of("d1d2d3d4-0000-4000-8000-000000000001"), "Home", 0xFFFF8000, {{venue, {{21, 0x80000000, 0x40000000}}}}});
  spec.positions.push_back({guid_of("d1d2d3d4-0000-4000-8000-000000000002"), "Crowd", 0xFF00FF00, {{venue, {{21, 0xFFFFFFFF, 0}}}}});
  spec.attribute_cues.push_back({guid_of("a77c0e00-0000-4000-8000-000000000002"), "Gobo 1", venue, 2});
  spec.attribute_cues.push_back({guid_of("a77c0e00-0000-4000-8000-000000000001"), "Prism", venue, 1});
  return spec;
}

}  // namespace lumvik::generator
