#pragma once
// One consistent snapshot of a file SoundSwitch may be saving at that moment: the file is
// read whole between two looks at its size and modification time, and read again 60 ms
// later while the looks disagree, five attempts at most. A look never follows a link; the
// read opens the file without following a link and without blocking, and only when it is
// the regular file the look saw.

#include <sys/types.h>

#include <chrono>
#include <compare>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "soundswitch/project/venue_read_error.h"

namespace lumvik {

// A modification time: seconds since 1970 (negative before) and nanoseconds.
struct FileStamp {
  std::int64_t seconds = 0;
  std::uint32_t nanoseconds = 0;
  friend auto operator<=>(const FileStamp&, const FileStamp&) = default;
  // Whole milliseconds since 1970, rounded down; 0 for a time before 1970.
  std::uint64_t milliseconds() const;
};

struct StableRead {
  std::string bytes;
  std::uint64_t size = 0;
  FileStamp modified;
  std::span<const std::uint8_t> view() const {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
  }
};

// What a look at a file saw: its own metadata, the last component not followed.
struct FileLook {
  std::uint64_t size = 0;
  FileStamp modified;
  dev_t device = 0;
  ino_t inode = 0;
};

// I/O when the metadata can't be taken; not a plain file for a folder, link, pipe or device.
std::expected<FileLook, VenueReadError> look_at_file(const std::filesystem::path& path);

std::expected<StableRead, VenueReadError> read_stable_file(const std::filesystem::path& path, std::uint64_t limit);

// For tests: steps run within each attempt (1 to 5), and the sleep between attempts.
struct StableReadSteps {
  std::function<void(int attempt)> after_first_look;
  std::function<void(int attempt)> after_read;
  std::function<void(std::chrono::milliseconds)> sleep;
};
std::expected<StableRead, VenueReadError> read_stable_file(const std::filesystem::path& path, std::uint64_t limit,
                                                           const StableReadSteps& steps);

}  // namespace lumvik
