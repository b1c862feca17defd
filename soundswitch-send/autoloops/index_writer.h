#pragma once
// The autoloop index file that lists a sent slot, changed for that one slot: its record
// renamed and given the new length, or, for an empty slot of the Ex file, a record added and
// the slot placed in its bank's list where the factory order puts it. The whole file is
// encoded again and read back, and everything else in it must come out unchanged.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "soundswitch-send/errors/send_error.h"
#include "soundswitch-send/requests/send_requests.h"
#include "soundswitch/format/index_file.h"

namespace lumvik {

// Nothing when a name can't be a SoundSwitch string.
std::optional<std::vector<std::uint8_t>> encode_index_file(const IndexFile& index);

// The index read from `bytes`, when encoding it again gives the same bytes.
SendResult<IndexFile> read_index_checked(std::string_view file_name, std::span<const std::uint8_t> bytes);

// The file that lists slots 1–32 or 33–128.
std::string_view index_file_for(std::uint32_t slot);

SendResult<std::vector<std::uint8_t>> write_index_files(std::span<const std::uint8_t> current,
                                                        const AutoloopToSend& loop);

}  // namespace lumvik
