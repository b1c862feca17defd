/*
 * Turns an autoloop model into file bytes and checks that a file's bytes survive the trip through
 * the model. write_autoloop_file tests the list sizes and the movement block total first, so
 * write_container only runs on counts that fit, then tests the end of the footer, which is known
 * only once the bytes exist. read_rewrite_autoloop parses a file and passes the model through that
 * same writer, so both share the same limits.
 */
#include "soundswitch-send/autoloops/autoloop_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "soundswitch/format/container_reader.h"
#include "soundswitch/format/container_writer.h"

namespace lumvik {
namespace {

constexpr std::uint64_t kMaxCount = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kMaxMovementBlocks = 0x7FFFFFFF;  // the block number keeps the top bit for itself
constexpr std::size_t kFooterSize = 30;

bool track_lists_fit(const NodeTrack& t) {
  const std::size_t sizes[] = {t.points.size(),         t.intensity_blocks.size(), t.colour_blocks.size(),
                               t.position_table.size(), t.position_cues.size(),    t.strobe_blocks.size(),
                               t.position_blocks.size(), t.movement_blocks.size()};
  return std::all_of(std::begin(sizes), std::end(sizes), [](std::size_t n) { return n <= kMaxCount; });
}

// A size of exactly 0xFFFFFFFF passes and one more is refused, since a 32-bit count would wrap to
// 0.
bool lists_fit(const AutoloopFile& model) {
  const MainTrack& m = model.main;
  const std::size_t main_sizes[] = {m.points.size(),        m.colour_blocks.size(),   m.position_table.size(),
                                    m.position_cues.size(), m.strobe_blocks.size(),   m.movement_blocks.size(),
                                    m.attribute_cue_table.size(), m.attribute_cues.size()};
  if (model.sections.size() > kMaxCount) return false;
  if (!std::all_of(std::begin(main_sizes), std::end(main_sizes), [](std::size_t n) { return n <= kMaxCount; })) {
    return false;
  }
  return std::all_of(model.sections.begin(), model.sections.end(), [](const VenueSection& s) {
    return s.tracks.size() <= kMaxCount && std::all_of(s.tracks.begin(), s.tracks.end(), track_lists_fit);
  });
}

// Summed in 64 bits over the Main track and every node track, because lists that each fit 32 bits
// can add up to more than that.
std::uint64_t movement_blocks(const AutoloopFile& model) {
  std::uint64_t n = model.main.movement_blocks.size();
  for (const VenueSection& s : model.sections) {
    for (const NodeTrack& t : s.tracks) n += t.movement_blocks.size();
  }
  return n;
}

}  // namespace

std::uint32_t level_word(double level) {
  // Level 0.5 gives 2147483647.5, which rounds up to 2147483648. Levels outside 0 to 1 are clamped
  // first, so 1.2 gives 0xFFFFFFFF instead of a value past the range of the cast.
  const double scaled = std::round(std::clamp(level, 0.0, 1.0) * 4294967295.0);  // std::round: halves away from zero
  return static_cast<std::uint32_t>(std::min(scaled, 4294967295.0));
}

SendResult<WrittenAutoloop> write_autoloop_file(const AutoloopFile& model) {
  if (!lists_fit(model)) return send_fail(SendError::check("a list too long"));
  const std::uint64_t movements = movement_blocks(model);
  if (movements > kMaxMovementBlocks) return send_fail(SendError::check("too many movement blocks"));
  ContainerOffsets offsets;
  WrittenAutoloop written;
  written.bytes = write_container(model, nullptr, &offsets);
  // Every stored offset lies before the directory, which follows the footer.
  if (movements > 0 && offsets.footer + kFooterSize > kMaxCount) return send_fail(SendError::check("a file past 4 GB"));
  for (const auto& [start, end] : offsets.sections) written.sections.push_back({start, end});
  written.main = {offsets.main_start, offsets.main_end};
  return written;
}

SendResult<AutoloopFile> read_rewrite_autoloop(std::string_view file_name, std::span<const std::uint8_t> bytes) {
  auto model = read_container(bytes);
  if (!model) return send_fail(SendError::autoloop_format(std::string(file_name), model.error()));
  LUMVIK_TRY(again, write_autoloop_file(*model));
  // Bytes the model has no place for would vanish on a rewrite; comparing the whole output with
  // the input refuses such a file before its model is handed on.
  if (!std::ranges::equal(again.bytes, bytes)) return send_fail(SendError::check("an autoloop the writer doesn't give back"));
  return std::move(*model);
}

}  // namespace lumvik
