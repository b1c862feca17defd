#pragma once
// The strict reader of SoundSwitch autoloop files: every fixed value is checked, every count
// followed, every offset must point where it must, and nothing may follow the last structure.
// The first failure ends the read. Also used to check files the send pipeline has written.

#include <cstdint>
#include <span>
#include <vector>

#include "soundswitch/format/autoloop_file.h"
#include "soundswitch/format/field_reader.h"

namespace lumvik {

FormatResult<AutoloopFile> read_container(std::span<const std::uint8_t> bytes);

// The steps of read_container after the sections. `movement_offsets` holds the file offset
// of every movement block's number field met so far, in file order; the Main track adds its own.
FormatResult<MainTrack> read_main_track(FieldReader& in, std::uint32_t sub_version, std::uint64_t total_tracks,
                                        std::vector<std::size_t>& movement_offsets);
FormatResult<void> read_footer_and_directory(FieldReader& in, std::uint32_t footer_offset,
                                             std::uint32_t directory_offset,
                                             const std::vector<std::size_t>& movement_offsets);

}  // namespace lumvik
