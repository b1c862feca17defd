/*
 * Translates a send request into the tracks an autoloop file stores, using facts read from the
 * venue file. gather_autoloop_facts runs first and yields the light tree, the venue order and two
 * tables sorted by id. fill_track and main_track_of then turn the request's spans into blocks,
 * with Positions stored as table numbers. Both serve the build and the read-back check, so a
 * change in them alters both sides of that comparison.
 */
#include "soundswitch-send/autoloops/autoloop_cues.h"

#include <algorithm>
#include <map>

#include "soundswitch-send/autoloops/autoloop_writer.h"
#include "soundswitch-send/edit/record_encoders.h"
#include "soundswitch-send/sections/attribute_cues.h"
#include "soundswitch-send/sections/light_tree.h"
#include "soundswitch-send/sections/position_list.h"

namespace lumvik {
namespace {

// Bounds the walk up the tree, so parents that form a cycle end in false instead of looping
// forever.
constexpr std::size_t kMaxTreeDepth = 8192;

SendError section_error(VenueSectionError e) { return SendError::venue_section(e); }

// number_of relies on this order. Being stable, the sort leaves entries with equal ids in file
// order.
void sort_by_id(std::vector<NumberedId>& table) {
  std::stable_sort(table.begin(), table.end(), [](const NumberedId& a, const NumberedId& b) { return a.id < b.id; });
}

std::optional<std::uint32_t> number_of(const std::vector<NumberedId>& table, const Guid& id) {
  // Needs the table sorted by id. The search lands on the first id not below the wanted one, hence
  // the equality test: among 10, 20, 30, looking for 15 lands on 20 and gives nullopt.
  const auto found = std::lower_bound(table.begin(), table.end(), id, [](const NumberedId& e, const Guid& g) { return e.id < g; });
  if (found == table.end() || found->id != id) return std::nullopt;
  return found->number;
}

// Whether walking up from `node` through the parents reaches `ancestor` (or starts there).
bool lies_within(const std::vector<LightNode>& tree, std::uint32_t node, std::uint32_t ancestor) {
  std::map<std::uint32_t, std::uint32_t> parent;
  for (const LightNode& n : tree) parent.emplace(n.node, n.parent);
  for (std::size_t step = 0; step < kMaxTreeDepth; ++step) {
    // Tested before each step up, so a node lies within itself. With 5 under 3 and 3 under 1,
    // asking for 5 within 1 visits 5, 3, 1 and gives true.
    if (node == ancestor) return true;
    const auto up = parent.find(node);
    if (up == parent.end()) return false;
    node = up->second;
  }
  return false;
}

std::vector<TrackPoint> points_of(const std::vector<IntensityPoint>& points) {
  std::vector<TrackPoint> out;
  for (const IntensityPoint& p : points) out.push_back({p.time, level_word(p.level)});
  return out;
}

std::vector<ColourBlock> colours_of(const std::vector<ColorSpan>& spans) {
  std::vector<ColourBlock> out;
  for (const ColorSpan& c : spans) out.push_back({c.start, c.end, colour_word(c.from), colour_word(c.to)});
  return out;
}

std::vector<StrobeBlock> strobes_of(const std::vector<StrobeSpan>& spans) {
  std::vector<StrobeBlock> out;
  // Strobe values are copied as they are, while levels and colours go through an encoder.
  for (const StrobeSpan& s : spans) out.push_back({s.start, s.end, s.from, s.to});
  return out;
}

// The model names the four stored f64s as the file reader does (size first); the writer's
// layout stores the speed pair first and the size after it, so the request's values go in
// that order.
std::vector<MovementBlock> movements_of(const std::vector<MovementSpan>& spans) {
  std::vector<MovementBlock> out;
  for (const MovementSpan& m : spans) {
    MovementBlock block;
    block.start = m.start;
    block.end = m.end;
    // A request with speed 1 to 2 and size 3 to 4 gives size_from 1, size_to 2, speed_from 3 and
    // speed_to 4. Matching the names up would swap the pairs in the file.
    block.size_from = m.speed[0];
    block.size_to = m.speed[1];
    block.speed_from = m.size_from;
    block.speed_to = m.size_to;
    block.reverse = m.reverse;
    block.shape = m.shape;
    out.push_back(block);
  }
  return out;
}

}  // namespace

SendResult<AutoloopVenueFacts> gather_autoloop_facts(VenueBytes venue_file, const Guid& venue) {
  AutoloopVenueFacts facts;
  const auto strings = scan_strings(venue_file);
  const auto venues = list_venues(venue_file, strings);
  const VenueRecord* record = nullptr;
  for (const VenueRecord& v : venues) {
    // Takes in all venues, not just the requested one, because merge_sections ranks the file's
    // other sections by this list.
    facts.venue_order.push_back(v.id);
    if (!record && v.id == venue) record = &v;
  }
  if (!record) return send_fail(section_error({VenueSectionError::Kind::no_venue, venue, 0}));
  auto tree = find_light_tree(venue_file, *record);
  if (!tree) return send_fail(section_error(tree.error()));
  facts.tree = std::move(*tree);
  auto positions = read_position_list(venue_file);
  if (!positions) return send_fail(section_error(positions.error()));
  for (const PositionRecord& p : positions->records) facts.position_table.push_back({p.id, p.number});
  sort_by_id(facts.position_table);
  // Sorting has put equal ids side by side, so comparing neighbours is enough. A repeated id would
  // leave it unclear which number a cue should store.
  for (std::size_t i = 1; i < facts.position_table.size(); ++i) {
    if (facts.position_table[i].id == facts.position_table[i - 1].id) {
      return send_fail(SendError::check("a Position twice in the venue file"));
    }
  }
  auto cues = read_attribute_cues(venue_file);
  if (!cues) return send_fail(section_error(cues.error()));
  for (const AttributeCueRecord& c : *cues) facts.attribute_cue_table.push_back({c.id, c.number});
  sort_by_id(facts.attribute_cue_table);
  return facts;
}

// Replaces the cue lists in into and leaves its node, kept and position_table to the caller. After
// a failure into may be half filled and must not be used.
SendResult<void> fill_track(const AutoloopTrack& request, const AutoloopToSend& loop, const AutoloopVenueFacts& facts,
                            std::span<const Guid> aim_positions, NodeTrack& into) {
  into.points.clear();
  into.intensity_blocks.clear();
  for (const IntensityBlock& block : request.intensity) {
    // The points of all blocks go into one flat list, and each block keeps only its time range:
    // blocks with 3 and 2 points give 5 points and 2 ranges.
    const auto points = points_of(block.points);
    into.points.insert(into.points.end(), points.begin(), points.end());
    into.intensity_blocks.push_back({block.start, block.end});
  }
  into.colour_blocks = colours_of(request.colors);
  into.strobe_blocks = strobes_of(request.strobes);
  into.position_blocks.clear();
  into.position_cues.clear();
  for (const PositionSpan& span : request.positions) {
    into.position_blocks.push_back({span.start, span.end});
    for (const CueJson& cue : span.cues) {
      Guid id;
      if (cue.aim) {
        // An index past the end becomes null, which fails below as an invalid request.
        const AimToSend* aim = *cue.aim < loop.aims.size() ? &loop.aims[*cue.aim] : nullptr;
        // One head at the track's node or beneath it is enough; the aim's other heads may lie
        // elsewhere.
        const bool on_track = aim && std::any_of(aim->heads.begin(), aim->heads.end(), [&](const AimedHead& h) {
                                return lies_within(facts.tree, h.node, request.node);
                              });
        if (!on_track) return send_fail(SendError::invalid("a cue's aim has no head on its track"));
        // The request's own index was fine here, so a short aim_positions is the caller's mismatch
        // and reported as a check.
        if (*cue.aim >= aim_positions.size()) return send_fail(SendError::check("an aim without its Position"));
        id = aim_positions[*cue.aim];
      } else if (cue.position) {
        id = *cue.position;
      }
      // An aim's Position must already be in the venue file the facts were read from, or it fails
      // here like a deleted one.
      const auto number = number_of(facts.position_table, id);
      if (!number) return send_fail(SendError::position_gone(id));
      into.position_cues.push_back({cue.time, *number});
    }
  }
  into.movement_blocks = movements_of(request.movements);
  return {};
}

MainTrack main_track_of(const AutoloopToSend& loop, const AutoloopVenueFacts& facts) {
  MainTrack main;
  main.line_value = 0;
  main.points = points_of(loop.main.intensity);
  main.colour_blocks = colours_of(loop.main.colors);
  main.strobe_blocks = strobes_of(loop.main.strobes);
  main.movement_blocks = movements_of(loop.main.movements);
  main.position_table = facts.position_table;
  main.attribute_cue_table = facts.attribute_cue_table;
  // The file's length is stored in the Main track, where merge_sections and the read-back check
  // look for it.
  main.bars = loop.bars;
  return main;
}

// A block counts even with no cue in it, but a filled Position table does not: empty tracks carry
// that table too.
bool track_has_cues(const NodeTrack& t) {
  return !t.points.empty() || !t.intensity_blocks.empty() || !t.colour_blocks.empty() || !t.position_cues.empty() ||
         !t.strobe_blocks.empty() || !t.position_blocks.empty() || !t.movement_blocks.empty();
}

}  // namespace lumvik
