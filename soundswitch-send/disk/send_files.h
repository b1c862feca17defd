#pragma once
// The only writer of files inside a SoundSwitch project, and its reader: a file a send may
// write is one of the venue file, the two autoloop index files and the 128 autoloop files;
// each write goes to a fresh temporary sibling, is flushed, renamed over the target and read
// back. A send's files are written in a fixed order and put back when one of them fails.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "soundswitch-send/errors/send_error.h"

namespace lumvik {

using FileBytes = std::vector<std::uint8_t>;

// Points where tests make a write fail (return an errno) or disturb it; empty in the program.
struct WriteFaults {
  // "create", "write", "flush", "rename", "remove": a non-zero errno fails that step.
  std::function<int(std::string_view step, const std::filesystem::path& target)> fail_step;
  // Runs after the rename, before the read-back (a test may change the file there).
  std::function<void(const std::filesystem::path& target)> after_rename;
};

struct FileChange {
  std::string name;
  std::optional<FileBytes> before;  // absent: the file did not exist
  std::optional<FileBytes> after;   // absent: the file is removed
  bool is_no_op() const { return before == after; }
};

inline constexpr std::uint64_t kSendFileLimit = 64ull * 1024 * 1024;

SendResult<std::filesystem::path> check_send_path(const std::filesystem::path& folder, std::string_view name);

// Absent when the file does not exist; a link or anything but a plain file is refused.
SendResult<std::optional<FileBytes>> read_send_file(const std::filesystem::path& folder, std::string_view name);

SendResult<void> write_file_atomically(const std::filesystem::path& folder, std::string_view name,
                                       const std::optional<FileBytes>& bytes, const WriteFaults* faults = nullptr);

SendResult<void> write_send_files(const std::filesystem::path& folder, const std::vector<FileChange>& changes,
                                  const WriteFaults* faults = nullptr);

// The temporary name write_file_atomically tries k-th next to `target`.
std::string send_temporary_name(const std::filesystem::path& target, int k);

}  // namespace lumvik
