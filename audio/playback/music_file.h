#pragma once
// A music file opened for replay (the M4A, or the WAV when no M4A exists) and decoded to
// interleaved float stereo at the output's rate from any position. One decoder at a time
// uses it, under the player's file mutex.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/base/error.h"

namespace lumvik {

class MusicFile {
 public:
  static Result<std::unique_ptr<MusicFile>> open(const std::filesystem::path& path);
  ~MusicFile();
  MusicFile(const MusicFile&) = delete;
  MusicFile& operator=(const MusicFile&) = delete;

  int file_rate() const;

  // Starts decoding at file frame `frame`, converting to `out_rate`.
  Result<void> start_at(std::uint64_t frame, std::uint32_t out_rate);
  // Appends the next decoded frames (interleaved stereo at the output rate) to `out`;
  // false at the end of the file.
  Result<bool> read(std::vector<float>& out);

 private:
  struct Parts;
  explicit MusicFile(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace lumvik
