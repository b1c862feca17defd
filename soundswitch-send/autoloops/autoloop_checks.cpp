// The read-back checks of a built autoloop file (write_autoloop_sections).
#include <algorithm>

#include "soundswitch-send/autoloops/autoloop_build.h"
#include "soundswitch/autoloops/resolve_ids.h"
#include "soundswitch/project/project_files.h"

namespace lumvik {
namespace {

// Position cues as (time, Position id), through the track's own table.
std::vector<std::pair<std::uint32_t, std::optional<Guid>>> cues_by_id(const NodeTrack& track) {
  // Comparing ids instead of numbers makes two tracks equal when their cues name the same
  // Positions at the same times, whatever numbers their tables use.
  const auto ids = resolve_ids_by_number(track.position_table, track.position_cues);
  std::vector<std::pair<std::uint32_t, std::optional<Guid>>> out;
  for (std::size_t i = 0; i < ids.size(); ++i) out.emplace_back(track.position_cues[i].time, ids[i]);
  return out;
}

// Compares cue content alone; check_section tests the node and the Position table separately.
bool same_cues(const NodeTrack& read, const NodeTrack& expected) {
  return read.points == expected.points && read.intensity_blocks == expected.intensity_blocks &&
         read.colour_blocks == expected.colour_blocks && cues_by_id(read) == cues_by_id(expected) &&
         read.strobe_blocks == expected.strobe_blocks && read.position_blocks == expected.position_blocks &&
         read.movement_blocks == expected.movement_blocks;
}

// Goes from structure to content: the nodes, the Position tables, the requested tracks' cues, then
// leftovers on either side. The first mismatch decides which check the error names.
SendResult<void> check_section(const VenueSection& section, const AutoloopVenueFacts& facts, const AutoloopToSend& request,
                               std::span<const Guid> aim_positions) {
  // The lengths must match too, so a missing, extra or moved track fails: tree nodes 1, 2, 3
  // against tracks 1, 3, 2 stop here.
  const bool one_per_node = std::ranges::equal(section.tracks, facts.tree, [](const NodeTrack& t, const LightNode& n) {
    return t.node == n.node;
  });
  if (!one_per_node) return send_fail(SendError::check("a track per node read back"));
  for (const NodeTrack& track : section.tracks) {
    if (track.position_table != facts.position_table) return send_fail(SendError::check("a track's Positions"));
  }
  std::vector<bool> matched(request.tracks.size(), false);
  for (const NodeTrack& track : section.tracks) {
    const auto asked = std::find_if(request.tracks.begin(), request.tracks.end(),
                                    [&](const AutoloopTrack& t) { return t.node == track.node; });
    if (asked == request.tracks.end()) continue;
    // The search finds the first requested track for a node. If two requested tracks named the
    // same node, the second flag would stay false and the last check would fail.
    matched[static_cast<std::size_t>(asked - request.tracks.begin())] = true;
    // The expected cues come from the same fill_track that built the section. This therefore tests
    // the writing and reading of the cues, not how the request was translated.
    NodeTrack expected;
    expected.position_table = facts.position_table;
    if (auto filled = fill_track(*asked, request, facts, aim_positions, expected); !filled) {
      // A check error already names what differed and is passed on. Other kinds describe a bad
      // request, which would mislead at this stage, so they become a failed read-back.
      if (filled.error().kind == SendError::Kind::check) return send_fail(std::move(filled.error()));
      return send_fail(SendError::check("a track's cues read back"));
    }
    if (!same_cues(track, expected)) return send_fail(SendError::check("a track's cues read back"));
  }
  for (const NodeTrack& track : section.tracks) {
    const bool asked = std::any_of(request.tracks.begin(), request.tracks.end(),
                                   [&](const AutoloopTrack& t) { return t.node == track.node; });
    // Empty tracks are expected here, since nodes outside the request have one as well.
    if (!asked && track_has_cues(track)) return send_fail(SendError::check("a track with cues nobody asked for"));
  }
  if (std::find(matched.begin(), matched.end(), false) != matched.end()) {
    return send_fail(SendError::check("a track asked for read back"));
  }
  return {};
}

SendResult<void> check_main(const MainTrack& read, const AutoloopVenueFacts& facts, const AutoloopToSend& request) {
  const MainTrack expected = main_track_of(request, facts);
  // The Main track is built without position or attribute cues, so both lists must read back
  // empty, while both tables must still match the venue's. The length is compared by
  // write_autoloop_sections.
  const bool same = read.points == expected.points && read.colour_blocks == expected.colour_blocks &&
                    read.strobe_blocks == expected.strobe_blocks && read.movement_blocks == expected.movement_blocks &&
                    read.position_cues.empty() && read.attribute_cues.empty() &&
                    read.position_table == facts.position_table && read.attribute_cue_table == facts.attribute_cue_table;
  if (!same) return send_fail(SendError::check("the Main track's cues read back"));
  return {};
}

// A kept file's other venues: the same sections in the same order, each as long as it was and
// reading the same field for field. Their bytes differ only where a movement block stores its
// number in the file and its own offset, which move with every section before it; the reader
// has checked those against where the block now stands.
SendResult<void> check_kept_sections(const WrittenAutoloop& now, const AutoloopFile& read, const ExistingAutoloop& existing,
                                     const Guid& venue) {
  // Indexes are kept instead of sections because each one is used twice: for the section in the
  // model and for its byte range in the written file.
  std::vector<std::size_t> before;
  std::vector<std::size_t> after;
  for (std::size_t i = 0; i < existing.model.sections.size(); ++i) {
    if (existing.model.sections[i].venue != venue) before.push_back(i);
  }
  for (std::size_t i = 0; i < read.sections.size(); ++i) {
    if (read.sections[i].venue != venue) after.push_back(i);
  }
  // Order and count both matter: venues A, B against B, A fail. Passing also means that after has
  // an entry for each k in the loop below.
  const bool same_venues = std::ranges::equal(before, after, [&](std::size_t a, std::size_t b) {
    return existing.model.sections[a].venue == read.sections[b].venue;
  });
  if (!same_venues) return send_fail(SendError::check("the other venues' sections"));
  for (std::size_t k = 0; k < before.size(); ++k) {
    const ByteRange a = existing.written.sections[before[k]];
    const ByteRange b = now.sections[after[k]];
    // Lengths are compared, not offsets, because a section may move when the one before it grows:
    // bytes 100 to 250 and 180 to 330 are both 150 long.
    if (a.end - a.start != b.end - b.start || !(existing.model.sections[before[k]] == read.sections[after[k]])) {
      return send_fail(SendError::check("another venue's section changed"));
    }
  }
  return {};
}

}  // namespace

// Works on the bytes alone, through the reader that also opens existing files, so a mistake in
// encoding shows up as a difference from the request. The venue's section and the Main track are
// checked in both cases; what else the file may hold depends on existing.
SendResult<void> write_autoloop_sections(const AutoloopVenueFacts& facts, std::span<const std::uint8_t> new_bytes,
                                         const ExistingAutoloop* existing, const AutoloopToSend& request,
                                         std::span<const Guid> aim_positions) {
  auto read = read_rewrite_autoloop(autoloop_file_name(request.slot), new_bytes);
  // The reader's own error is replaced: bytes just built that can't be read are a failed check,
  // not a bad input file.
  if (!read) return send_fail(SendError::check("autoloop read back"));
  if (read->sub_version != 13 || read->main.bars != request.bars) {
    return send_fail(SendError::check("sub-version or length read back"));
  }
  const auto section = std::find_if(read->sections.begin(), read->sections.end(),
                                    [&](const VenueSection& s) { return s.venue == request.venue; });
  if (section == read->sections.end()) return send_fail(SendError::check("the venue's section read back"));
  LUMVIK_TRY_VOID(check_section(*section, facts, request, aim_positions));
  LUMVIK_TRY_VOID(check_main(read->main, facts, request));
  if (existing) {
    LUMVIK_TRY(now, write_autoloop_file(*read));  // the same bytes: where its sections lie
    return check_kept_sections(now, *read, *existing, request.venue);
  }
  // With no earlier file there is nothing to keep, so the section found above must be the only
  // one.
  if (read->sections.size() != 1) return send_fail(SendError::check("a new autoloop's sections"));
  return {};
}

}  // namespace lumvik
