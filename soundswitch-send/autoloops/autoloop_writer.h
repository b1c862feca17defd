#pragma once
// The autoloop file a send writes: the model serialised in SoundSwitch's container layout,
// with where each section and the Main track landed, every count and stored offset checked
// against what the layout can hold. And the read-then-rewrite that proves a file is one the
// writer gives back byte for byte (so its other venues' sections can be kept unchanged).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "soundswitch-send/errors/send_error.h"
#include "soundswitch-send/sections/slot_table.h"
#include "soundswitch/format/autoloop_file.h"

namespace lumvik {

struct WrittenAutoloop {
  std::vector<std::uint8_t> bytes;
  std::vector<ByteRange> sections;  // per section of the model, its bytes
  ByteRange main;                   // the Main track, up to its two bytes after the length
};

SendResult<WrittenAutoloop> write_autoloop_file(const AutoloopFile& model);

// The model read from `bytes`, when writing it again gives the same bytes.
SendResult<AutoloopFile> read_rewrite_autoloop(std::string_view file_name, std::span<const std::uint8_t> bytes);

// A level 0..1 as the layout stores it: round(level × 0xFFFFFFFF), halves away from zero.
std::uint32_t level_word(double level);

}  // namespace lumvik
