/*
 * Builds one slot's new autoloop file in memory from a request, the venue file and, if given, the
 * slot's current file. build_autoloop validates the request, gathers the venue's facts, fills a
 * section for the venue and either merges it into the kept sections or starts a file with it
 * alone. The encoded bytes are returned only after write_autoloop_sections has read them back and
 * compared them with the request.
 */
#include "soundswitch-send/autoloops/autoloop_build.h"

#include <algorithm>

#include "soundswitch-send/requests/request_checks.h"
#include "soundswitch/project/project_files.h"

namespace lumvik {
namespace {

// The sub-version written, and the one an existing file must have. The read-back check compares
// with a literal 13, so the two must change together.
constexpr std::uint32_t kBuiltSubVersion = 13;

// Listed venues rank from 0 in the order given; -1 marks one that isn't listed.
std::ptrdiff_t venue_rank(const std::vector<Guid>& order, const Guid& venue) {
  const auto found = std::find(order.begin(), order.end(), venue);
  return found == order.end() ? -1 : found - order.begin();
}

// The request's venue's section: a track per tree node, in tree order.
SendResult<VenueSection> build_section(const AutoloopToSend& request, const AutoloopVenueFacts& facts,
                                       std::span<const Guid> aim_positions) {
  VenueSection section{request.venue, {}};
  for (const LightNode& node : facts.tree) {
    NodeTrack track;
    track.node = node.node;
    track.kept = node.parent;
    track.position_table = facts.position_table;
    const auto asked = std::find_if(request.tracks.begin(), request.tracks.end(),
                                    [&](const AutoloopTrack& t) { return t.node == node.node; });
    // A node without a requested track still gets an empty one, because the read-back check
    // expects one track per tree node.
    if (asked != request.tracks.end()) LUMVIK_TRY_VOID(fill_track(*asked, request, facts, aim_positions, track));
    section.tracks.push_back(std::move(track));
  }
  return section;
}

// Steps 11.3 and 11.4: the kept file's sections with the new one in its place.
SendResult<std::vector<VenueSection>> merge_sections(const ExistingAutoloop& existing, VenueSection section,
                                                     const AutoloopToSend& request, const AutoloopVenueFacts& facts) {
  // A copy, because the old model is needed unchanged for the later comparison.
  std::vector<VenueSection> sections = existing.model.sections;
  // The length belongs to the whole file, so it can't change under another venue's cues. Going
  // from 4 bars to 8 passes if the other sections are empty; otherwise the error carries the slot
  // and the old 4.
  if (existing.model.main.bars != request.bars) {
    for (const VenueSection& other : sections) {
      if (other.venue == request.venue) continue;
      if (std::any_of(other.tracks.begin(), other.tracks.end(), track_has_cues)) {
        return send_fail(SendError::numbered(SendError::Kind::length_differs, request.slot, existing.model.main.bars));
      }
    }
  }
  const auto same = std::find_if(sections.begin(), sections.end(), [&](const VenueSection& s) { return s.venue == request.venue; });
  if (same != sections.end()) {
    *same = std::move(section);
    return sections;
  }
  const std::ptrdiff_t rank = venue_rank(facts.venue_order, request.venue);
  auto at = sections.begin();
  // Searches from the back for a section ranked below the new one and inserts after it. With venue
  // order A, B, C, D and sections A, D, adding C passes D (3), stops at A (0) and gives A, C, D.
  // Unlisted venues are passed over; if nothing ranks lower, the new section goes first.
  for (auto it = sections.end(); it != sections.begin();) {
    --it;
    const std::ptrdiff_t other = venue_rank(facts.venue_order, it->venue);
    if (other >= 0 && other < rank) {
      at = it + 1;
      break;
    }
  }
  sections.insert(at, std::move(section));
  return sections;
}

}  // namespace

SendResult<WrittenAutoloop> build_autoloop(VenueBytes venue_file, std::optional<std::span<const std::uint8_t>> existing_bytes,
                                           const AutoloopToSend& request, std::span<const Guid> aim_positions) {
  if (auto failure = validate_autoloop(request)) return send_fail(SendError::invalid(*failure));
  if (aim_positions.size() != request.aims.size()) return send_fail(SendError::check("a Position per aim"));
  LUMVIK_TRY(facts, gather_autoloop_facts(venue_file, request.venue));
  // build_section walks the tree, not the request, so it would pass over a track whose node the
  // tree lacks.
  for (const AutoloopTrack& track : request.tracks) {
    const bool known = std::any_of(facts.tree.begin(), facts.tree.end(), [&](const LightNode& n) { return n.node == track.node; });
    if (!known) return send_fail(SendError::numbered(SendError::Kind::unknown_node, track.node));
  }
  LUMVIK_TRY(section, build_section(request, facts, aim_positions));

  AutoloopFile model;
  model.sub_version = kBuiltSubVersion;
  model.main = main_track_of(request, facts);
  std::optional<ExistingAutoloop> existing;
  if (existing_bytes) {
    LUMVIK_TRY(old_model, read_rewrite_autoloop(autoloop_file_name(request.slot), *existing_bytes));
    if (old_model.sub_version != kBuiltSubVersion) return send_fail(SendError::check("a sub-version lumvik doesn't write"));
    // Encoding the old model again tells where its sections lie, which the comparison of section
    // lengths needs.
    LUMVIK_TRY(old_written, write_autoloop_file(old_model));
    existing = ExistingAutoloop{std::move(old_model), std::move(old_written)};
    LUMVIK_TRY(sections, merge_sections(*existing, std::move(section), request, facts));
    model.sections = std::move(sections);
  } else {
    model.sections.push_back(std::move(section));
  }
  LUMVIK_TRY(written, write_autoloop_file(model));
  LUMVIK_TRY_VOID(write_autoloop_sections(facts, written.bytes, existing ? &*existing : nullptr, request, aim_positions));
  return written;
}

}  // namespace lumvik
