#pragma once
// One autoloop of a send turned into the bytes of its slot's new file, on the venue file
// that already holds the send's new Positions: a section for the request's venue with a
// track per node of its light tree, the slot's other venues kept when the slot is ours,
// the new Main track; then the bytes read back and checked against what was asked and,
// for a kept file, against the sections it had. Nothing here touches the disk.

#include <optional>
#include <span>
#include <vector>

#include "soundswitch-send/autoloops/autoloop_cues.h"
#include "soundswitch-send/autoloops/autoloop_writer.h"

namespace lumvik {

// The slot's current file: its model and where its sections lie in its bytes.
struct ExistingAutoloop {
  AutoloopFile model;
  WrittenAutoloop written;
};

// `existing`: the slot's current file when the slot is ours, else nothing.
SendResult<WrittenAutoloop> build_autoloop(VenueBytes venue_file, std::optional<std::span<const std::uint8_t>> existing,
                                           const AutoloopToSend& request, std::span<const Guid> aim_positions);

// The read-back checks of new bytes; each failure is the check naming what differed.
SendResult<void> write_autoloop_sections(const AutoloopVenueFacts& facts, std::span<const std::uint8_t> new_bytes,
                                         const ExistingAutoloop* existing, const AutoloopToSend& request,
                                         std::span<const Guid> aim_positions);

}  // namespace lumvik
