/*
 * Recognises strings by the fixed u32 values around them and turns them into venues and lights.
 * One scan yields string spans in file order; list_venues keeps those framed as venue names, and
 * venue_lights walks the spans between one venue name and the next, gathering nodes into lights.
 * That file order is relied on for each venue's end, for the binary search and for tying cells to
 * the light before them. read_light_node works apart from the scan: it reads a tree recursively
 * from a given position.
 */
#include "soundswitch-send/sections/venue_lights.h"

#include <algorithm>

#include "soundswitch/format/text_field.h"

namespace lumvik {
namespace {

constexpr std::size_t kMaxChildren = 8192;
constexpr std::size_t kMaxNodes = 8192;
constexpr int kMaxDepth = 16;
constexpr std::uint32_t kMaxCellsOfLight = 1024;

// The 16 bytes before the string must read 3, 2, node id, 1. The start check keeps the
// subtractions from wrapping below zero.
bool is_node_name(VenueBytes file, const StringSpan& s, std::uint32_t& node) {
  if (s.start < 16) return false;
  if (!u32_is(file, s.start - 16, 3) || !u32_is(file, s.start - 12, 2) || !u32_is(file, s.start - 4, 1)) {
    return false;
  }
  // Needs no check of its own: the u32 just after it, at start - 4, has already been read.
  node = *u32_at(file, s.start - 8);
  return s.end - s.start > 6;  // not empty: more than the count and the NUL
}

// The string scan, keeping the strings `keep` accepts. The scan itself, and so which offsets
// it tries, is the same whatever it keeps.
template <typename Keep>
std::vector<StringSpan> scan_strings_kept(VenueBytes file, Keep keep) {
  std::vector<StringSpan> strings;
  const std::uint8_t* bytes = file.data();
  std::size_t p = 0;
  // Six bytes are the shortest string: a four-byte count and one two-byte unit.
  while (p + 6 <= file.size()) {
    // Most offsets fail on the count alone (at most 301: its two high bytes are 0); the text
    // is only checked for a plausible one whose last unit is the NUL.
    const std::size_t count = bytes[p + 2] == 0 && bytes[p + 3] == 0
                                  ? std::size_t{bytes[p]} | (std::size_t{bytes[p + 1]} << 8)
                                  : 0;
    // The last unit begins at p + 4 + (count - 1) * 2, that is p + 2 + count * 2: for a count of
    // 3, bytes p + 8 and p + 9 must be 0.
    if (count >= 1 && count <= kMaxTextFieldUnits && fits(file, p + 4, count * 2) && bytes[p + 2 + count * 2] == 0 &&
        bytes[p + 3 + count * 2] == 0) {
      if (const auto end = text_field_end(file, p)) {
        if (keep(p)) strings.push_back({p, *end});
        p = *end;
        continue;
      }
    }
    ++p;
  }
  return strings;
}

}  // namespace

std::vector<StringSpan> scan_strings(VenueBytes file) {
  return scan_strings_kept(file, [](std::size_t) { return true; });
}

std::string string_text(VenueBytes file, const StringSpan& span) {
  const auto field = read_text_field(file, span.start);
  return field ? field->text : std::string();
}

std::vector<VenueRecord> list_venues(VenueBytes file, const std::vector<StringSpan>& strings) {
  std::vector<VenueRecord> venues;
  for (const StringSpan& s : strings) {
    // A venue name follows 4, a 16-byte GUID and 1, so its frame starts 24 bytes earlier. These
    // checks also make the GUID's range valid for the dereference below.
    if (s.start < 24 || !u32_is(file, s.start - 24, 4) || !u32_is(file, s.start - 4, 1)) continue;
    if (!u32_is(file, s.end, 15) || !u32_is(file, s.end + 4, 2) || !u32_is(file, s.end + 8, 1)) continue;
    // A venue's end is the file's size until the next venue turns up and cuts it back to that
    // one's name.
    if (!venues.empty()) venues.back().end = s.start;
    venues.push_back({string_text(file, s), *guid_at(file, s.start - 20), s.start, file.size()});
  }
  return venues;
}

std::vector<VenueLights> venue_lights(VenueBytes file) {
  // Venue names, node names and a light's second name all follow a u32 1: only those strings
  // are kept, which spares a file of many other strings a list as long as the file.
  const auto strings = scan_strings_kept(file, [file](std::size_t start) { return start >= 4 && u32_is(file, start - 4, 1); });
  std::vector<VenueLights> result;
  for (const VenueRecord& venue : list_venues(file, strings)) {
    VenueLights lights{venue.id, venue.name, {}};
    // The first string after the venue's own name.
    auto it = std::upper_bound(strings.begin(), strings.end(), venue.start,
                               [](std::size_t at, const StringSpan& s) { return at < s.start; });
    std::uint32_t expected_cells = 0;  // cells the last multi-cell light still takes
    for (; it != strings.end() && it->start < venue.end; ++it) {
      std::uint32_t node = 0;
      if (!is_node_name(file, *it, node)) continue;
      const auto next = it + 1;
      // A light of several cells has a second name: a u32 1 after the first name, the second
      // string directly behind it, then the cell count.
      if (u32_is(file, it->end, 1) && next != strings.end() && next->start < venue.end &&
          next->start == it->end + 4) {
        const auto count = u32_at(file, next->end);
        // A count of 3 makes the next three single nodes cells of this light. With 0 or more than
        // 1024 it stays without cells, and nodes that follow become lights of their own.
        expected_cells = count && *count >= 1 && *count <= kMaxCellsOfLight ? *count : 0;
        lights.lights.push_back({string_text(file, *it), node, {}});
        ++it;  // the second name
        continue;
      }
      const auto cell = u32_at(file, it->end);
      if (!cell) continue;
      if (expected_cells > 0) {
        // While cells are expected, no single light is added, so the last light is still the one
        // that announced them.
        lights.lights.back().cells.emplace_back(node, *cell);
        --expected_cells;
      } else {
        lights.lights.push_back({string_text(file, *it), node, {{node, *cell}}});
      }
    }
    result.push_back(std::move(lights));
  }
  return result;
}

bool VenueLights::has_cell(std::uint32_t cell) const { return node_of(cell).has_value(); }

std::optional<std::uint32_t> VenueLights::node_of(std::uint32_t cell) const {
  for (const VenueLight& light : lights) {
    for (const auto& [node, c] : light.cells) {
      if (c == cell) return node;
    }
  }
  return std::nullopt;
}

bool VenueLights::has_pair(std::uint32_t cell, std::uint32_t node) const {
  for (const VenueLight& light : lights) {
    for (const auto& pair : light.cells) {
      if (pair.first == node && pair.second == cell) return true;
    }
  }
  return false;
}

// Only nodes of pairs count. The node of a light with several cells is kept in its `node` field
// and is not found here unless a pair names it too.
bool VenueLights::has_node(std::uint32_t node) const {
  for (const VenueLight& light : lights) {
    for (const auto& pair : light.cells) {
      if (pair.first == node) return true;
    }
  }
  return false;
}

// Moves `position` only on success, but nodes read before a failure stay in `output`, so a caller
// must not take its contents as a whole tree after false.
bool read_light_node(VenueBytes file, std::size_t& position, std::uint32_t parent, int depth,
                     std::vector<LightNode>& output) {
  // The size limit counts whatever `output` held before the call as well.
  if (depth > kMaxDepth || output.size() >= kMaxNodes) return false;
  const auto kind = u32_at(file, position);
  if (!kind || *kind > 1 || !u32_is(file, position + 4, 3) || !u32_is(file, position + 8, 2)) return false;
  const auto node = u32_at(file, position + 12);
  if (!node || !u32_is(file, position + 16, 1)) return false;
  const auto name = read_text_field(file, position + 20);
  if (!name) return false;
  std::size_t at = name->end;
  LightNode out{name->text, *kind == 1, 0, *node, parent};
  if (out.is_light) {
    const auto cell = u32_at(file, at);
    if (!cell || !fits(file, at + 4, 4)) return false;
    out.cell = *cell;
    output.push_back(std::move(out));
    // Past the cell and the four bytes after it, which must exist but are not interpreted.
    position = at + 8;
    return true;
  }
  if (!u32_is(file, at, 1)) return false;
  const auto second = read_text_field(file, at + 4);
  if (!second) return false;
  const auto children = u32_at(file, second->end);
  if (!children || *children > kMaxChildren) return false;
  // Added before its children, so a parent precedes its descendants in `output`. `out` is moved
  // from here, which is why the children get their parent from `node`.
  output.push_back(std::move(out));
  at = second->end + 4;
  for (std::uint32_t i = 0; i < *children; ++i) {
    if (!read_light_node(file, at, *node, depth + 1, output)) return false;
  }
  // A group ends with four more bytes after its last child; the next sibling starts behind them.
  if (!fits(file, at, 4)) return false;
  position = at + 4;
  return true;
}

}  // namespace lumvik
