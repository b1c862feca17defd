/*
 * Reduces parsed autoloop content to SHA-256 texts in two levels: each venue section and the Main
 * track are hashed on their own, then those texts are hashed together into one per project. The
 * helpers feed one list each into a shared stream, so the order of calls and of fields is part of
 * the result. Changing either changes the fingerprints, and ones stored earlier no longer match.
 */
#include "soundswitch/autoloops/fingerprints.h"

#include <algorithm>
#include <unordered_map>

#include "soundswitch/autoloops/sha256_stream.h"

namespace lumvik {
namespace {

// A list hashed in section_fingerprint must be tested here too, or a track holding only that list
// would be dropped.
bool has_content(const NodeTrack& t) {
  return !t.points.empty() || !t.intensity_blocks.empty() || !t.colour_blocks.empty() || !t.position_cues.empty() ||
         !t.strobe_blocks.empty() || !t.position_blocks.empty() || !t.movement_blocks.empty();
}


void points(Sha256Stream& h, const std::vector<TrackPoint>& list) {
  // The count separates neighbouring lists: without it, one span in the intensity list and none in
  // the next could hash like the reverse.
  h.u64(list.size());
  for (const auto& p : list) h.u32(p.time).u32(p.value);
}

void spans(Sha256Stream& h, const std::vector<Span>& list) {
  h.u64(list.size());
  for (const auto& b : list) h.u32(b.start).u32(b.end);
}

void colours(Sha256Stream& h, const std::vector<ColourBlock>& list) {
  h.u64(list.size());
  for (const auto& b : list) h.u32(b.start).u32(b.end).u32(b.from).u32(b.to);
}

// Each cue as its time and the id its number names in the table (zero bytes when none).
void cues(Sha256Stream& h, const std::vector<NumberCue>& list, const std::vector<NumberedId>& table) {
  std::unordered_map<std::uint32_t, Guid> ids;
  // emplace keeps the first id when a number is repeated in the table.
  for (const auto& e : table) ids.emplace(e.number, e.id);
  h.u64(list.size());
  for (const auto& c : list) {
    const auto found = ids.find(c.number);
    // Hashing the id makes numbering irrelevant: cue 3 in one file and cue 7 in another hash alike
    // if both numbers name the same id.
    h.u32(c.time).guid(found == ids.end() ? Guid{} : found->second);
  }
}

void strobes(Sha256Stream& h, const std::vector<StrobeBlock>& list) {
  h.u64(list.size());
  for (const auto& b : list) h.u32(b.start).u32(b.end).f64(b.from).f64(b.to);
}

void movements(Sha256Stream& h, const std::vector<MovementBlock>& list) {
  h.u64(list.size());
  for (const auto& b : list) {
    h.u32(b.start).u32(b.end).f64(b.size_from).f64(b.size_to).f64(b.speed_from).f64(b.speed_to);
    h.u32(b.reverse ? 1 : 0).u32(b.shape);
  }
}

}  // namespace

std::optional<std::string> section_fingerprint(const VenueSection& section) {
  std::vector<const NodeTrack*> tracks;
  for (const NodeTrack& t : section.tracks) {
    if (has_content(t)) tracks.push_back(&t);
  }
  if (tracks.empty()) return std::nullopt;
  // Tracks are ordered by node, but two with the same node keep their file order, which then does
  // affect the hash.
  std::stable_sort(tracks.begin(), tracks.end(), [](const NodeTrack* a, const NodeTrack* b) { return a->node < b->node; });
  Sha256Stream h;
  h.framed(kSectionFingerprintDomain).u64(tracks.size());
  for (const NodeTrack* t : tracks) {
    h.u32(t->node);
    points(h, t->points);
    spans(h, t->intensity_blocks);
    colours(h, t->colour_blocks);
    cues(h, t->position_cues, t->position_table);
    strobes(h, t->strobe_blocks);
    spans(h, t->position_blocks);
    movements(h, t->movement_blocks);
  }
  return h.hex();
}

std::string main_track_fingerprint(const MainTrack& main) {
  Sha256Stream h;
  h.framed(kMainTrackFingerprintDomain).u32(main.bars).u32(main.line_value);
  points(h, main.points);
  colours(h, main.colour_blocks);
  cues(h, main.position_cues, main.position_table);
  strobes(h, main.strobe_blocks);
  movements(h, main.movement_blocks);
  cues(h, main.attribute_cues, main.attribute_cue_table);
  return h.hex();
}

std::string autoloop_project_fingerprint(std::string_view main_track, std::span<const SectionFingerprint> sections,
                                         std::span<const Guid> skip) {
  Sha256Stream h;
  h.framed(kProjectFingerprintDomain).framed(main_track);
  for (const auto& s : sections) {
    // A skipped section leaves no trace in the hash, so the result equals that of an autoloop
    // without a section for that venue.
    if (std::find(skip.begin(), skip.end(), s.venue) != skip.end()) continue;
    h.guid(s.venue).framed(s.fingerprint);
  }
  return h.hex();
}

std::vector<SectionFingerprint> section_fingerprints(const AutoloopFile& file) {
  std::vector<SectionFingerprint> out;
  for (const VenueSection& s : file.sections) {
    if (auto fingerprint = section_fingerprint(s)) out.push_back({s.venue, std::move(*fingerprint)});
  }
  // autoloop_project_fingerprint does not sort, so without this the order of sections in the file
  // would change its result.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.venue < b.venue; });
  return out;
}

}  // namespace lumvik
