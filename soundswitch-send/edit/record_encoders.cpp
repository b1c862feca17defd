/*
 * Turns requested looks and Positions into the byte layouts of the venue file. A look first
 * becomes sorted slot content and then bytes, while its movements and fades go into a block of
 * their own. The content step is separate so that the read-back can build the expected record
 * again and compare it with the parsed one. Numbers are written low byte first, each list is
 * preceded by its count, and entries are sorted stably, so the same request gives the same bytes.
 */
#include "soundswitch-send/edit/record_encoders.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "soundswitch/format/text_field.h"

namespace lumvik {
namespace {

// Low byte first whatever the machine's own order: 0x12345678 is written as 78 56 34 12.
void put_u32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// The bit pattern is written unchanged, so a value reads back exactly and can be compared bit for
// bit.
void put_f64(Bytes& out, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}
void put_guid(Bytes& out, const Guid& id) { out.insert(out.end(), id.bytes.begin(), id.bytes.end()); }

// Works on its own copy, so the request keeps its order. Items with equal keys stay in the order
// they were given.
template <typename T, typename Key>
std::vector<T> stably_sorted(std::vector<T> items, Key key) {
  std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
  return items;
}

}  // namespace

// The top byte is fixed at FF, with the three parts below it in order: {255, 128, 0} gives
// 0xFFFF8000.
std::uint32_t colour_word(const Colour& c) {
  return 0xFF000000u | (std::uint32_t{c[0]} << 16) | (std::uint32_t{c[1]} << 8) | c[2];
}

// The fraction must lie between 0 and 1, or the repeated parts would run into each other. Half way
// in 8 bits is 127.5, rounded to 128 and repeated as 0x80808080; in 16 bits it is 32768, giving
// 0x80008000.
std::uint32_t position_word(double fraction, bool fine) {
  const double scale = fine ? 65535.0 : 255.0;
  const auto value = static_cast<std::uint32_t>(std::round(fraction * scale));  // halves away from zero
  return value * (fine ? 0x00010001u : 0x01010101u);
}

// Used by both the encoder and the read-back, so a change of order or rounding here reaches both
// sides together.
std::vector<PositionHeadEntry> position_heads(const AimToSend& aim) {
  std::vector<PositionHeadEntry> heads;
  for (const AimedHead& h : aim.heads) heads.push_back({h.node, position_word(h.pan, h.fine), position_word(h.tilt, h.fine)});
  return stably_sorted(std::move(heads), [](const PositionHeadEntry& e) { return e.node; });
}

// The lights are sorted once, and each of the three passes then keeps cell order. A light adds an
// entry just for the values it has, so one with a colour alone appears in `colours` and in neither
// of the other two lists.
LookSlotRecord slot_content(const LookToSend& look, const std::optional<Guid>& position) {
  LookSlotRecord r;
  r.name = look.name;
  const auto lights = stably_sorted(look.lights, [](const LookLight& l) { return l.cell; });
  for (const LookLight& l : lights) {
    if (l.intensity) r.intensities.push_back({l.cell, *l.intensity});
  }
  for (const LookLight& l : lights) {
    if (l.strobe) r.strobes.push_back({l.cell, *l.strobe});
  }
  for (const LookLight& l : lights) {
    if (l.color) r.colours.push_back({l.cell, colour_word(*l.color)});
  }
  // Every head of the aim refers to the same Position. Without an id the entries get a default
  // `Guid`, so an aimed look needs its id settled first.
  if (look.aim) {
    for (const AimedHead& h : look.aim->heads) r.aims.push_back({h.cell, position.value_or(Guid{})});
  }
  for (const NamedPosition& p : look.positions) r.aims.push_back({p.cell, p.position});
  // Aimed heads were added before the named positions, and the stable sort keeps them first where
  // both name the same cell.
  r.aims = stably_sorted(std::move(r.aims), [](const LookCellAim& a) { return a.cell; });
  // The multiplication repeats a byte over the word: 64 becomes 0x40404040. This holds for values
  // up to 255; a larger one would carry into the next byte.
  for (const AttributeToSend& a : look.attributes) r.attributes.push_back({a.node, a.attribute, a.value * 0x01010101u});
  r.attributes = stably_sorted(std::move(r.attributes),
                               [](const LookAttribute& a) { return std::pair(a.node, a.attribute); });
  return r;
}

// The lists are written in the order they are given, so the content has to arrive sorted, as
// `slot_content` leaves it. An empty list still writes its count of 0, which keeps the following
// lists in place.
std::optional<Bytes> encode_slot_record(const LookSlotRecord& c) {
  Bytes out;
  put_u32(out, 5);
  put_u32(out, 1);
  // A refused name drops the bytes gathered so far, so a caller never gets half a record.
  if (!append_text_field(out, c.name)) return std::nullopt;
  put_u32(out, static_cast<std::uint32_t>(c.intensities.size()));
  for (const LookCellValue& v : c.intensities) put_u32(out, v.cell), put_f64(out, v.value);
  put_u32(out, static_cast<std::uint32_t>(c.strobes.size()));
  for (const LookCellValue& v : c.strobes) put_u32(out, v.cell), put_f64(out, v.value);
  put_u32(out, static_cast<std::uint32_t>(c.colours.size()));
  for (const LookCellColour& v : c.colours) put_u32(out, v.cell), put_u32(out, v.colour), put_u32(out, 0);
  put_u32(out, static_cast<std::uint32_t>(c.aims.size()));
  for (const LookCellAim& v : c.aims) put_u32(out, v.cell), put_guid(out, v.position);
  put_u32(out, static_cast<std::uint32_t>(c.attributes.size()));
  for (const LookAttribute& v : c.attributes) put_u32(out, 1), put_u32(out, v.node), put_u32(out, v.attribute), put_u32(out, v.value);
  return out;
}

// The length follows from the movement count: 9 bytes in front, 31 per movement and 16 for the two
// fades. A look without movements takes 25 bytes, one with two movements 87.
Bytes encode_movement_block(const LookToSend& look) {
  Bytes out;
  put_u32(out, 6);
  out.push_back(0);
  put_u32(out, static_cast<std::uint32_t>(look.movements.size()));
  for (const MovementToSend& m : stably_sorted(look.movements, [](const MovementToSend& m) { return m.cell; })) {
    put_u32(out, m.cell);
    put_u32(out, m.shape);
    out.insert(out.end(), 6, 0);
    put_f64(out, m.speed);
    put_f64(out, m.size);
    out.push_back(0);
  }
  put_f64(out, look.fade_in);
  put_f64(out, look.fade_out);
  return out;
}

// The heads come before the name, and the Position's own id comes last. `number` is the value the
// read-back looks for in the order list, so it has to be listed there as well.
std::optional<Bytes> encode_position_record(std::uint32_t number, const Guid& venue, const AimToSend& aim,
                                            const Guid& id) {
  Bytes out;
  put_u32(out, number);
  put_u32(out, 2);
  put_u32(out, 1);
  put_guid(out, venue);
  put_u32(out, 2);
  const auto heads = position_heads(aim);
  put_u32(out, static_cast<std::uint32_t>(heads.size()));
  for (const PositionHeadEntry& h : heads) put_u32(out, h.node), put_u32(out, 1), put_u32(out, h.pan), put_u32(out, h.tilt);
  put_u32(out, 1);
  if (!append_text_field(out, aim.name)) return std::nullopt;
  put_u32(out, colour_word(aim.color));
  put_guid(out, id);
  return out;
}

bool same_slot_content(const LookSlotRecord& a, const LookSlotRecord& b) {
  const auto values = [](const std::vector<LookCellValue>& x, const std::vector<LookCellValue>& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const LookCellValue& p, const LookCellValue& q) {
      return p.cell == q.cell && std::bit_cast<std::uint64_t>(p.value) == std::bit_cast<std::uint64_t>(q.value);
    });
  };
  return a.name == b.name && values(a.intensities, b.intensities) && values(a.strobes, b.strobes) &&
         std::equal(a.colours.begin(), a.colours.end(), b.colours.begin(), b.colours.end(),
                    [](const LookCellColour& p, const LookCellColour& q) { return p.cell == q.cell && p.colour == q.colour; }) &&
         std::equal(a.aims.begin(), a.aims.end(), b.aims.begin(), b.aims.end(),
                    [](const LookCellAim& p, const LookCellAim& q) { return p.cell == q.cell && p.position == q.position; }) &&
         std::equal(a.attributes.begin(), a.attributes.end(), b.attributes.begin(), b.attributes.end(),
                    [](const LookAttribute& p, const LookAttribute& q) {
                      return p.node == q.node && p.attribute == q.attribute && p.value == q.value;
                    });
}

}  // namespace lumvik
