#pragma once
// A project's backup folder under `soundswitch-backups`: named by the project's id (or
// "path") and a short hash of its canonical path; it holds the send log and the copies of
// every file a send or undo replaced. Written only through the program's guarded writer.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "soundswitch-send/disk/send_files.h"
#include "soundswitch-send/errors/send_error.h"
#include "soundswitch/project/project_read.h"

namespace lumvik {

struct StoredEntry;

// The folder's name for a project: "{id}-{k}" or "path-{k}", k 12 hex digits of the path's hash.
std::string backup_folder_name(const ProjectRead& project);

// Names the folder and passes it through the write guard; it is made only by the first
// write into it (write_backup_file), so reads and refused sends leave nothing on disk.
SendResult<std::filesystem::path> project_backup_dir(const std::filesystem::path& backups_root,
                                                     const ProjectRead& project);

// The first number from `start` that no log entry and no `before-{n}.bin` or
// `autoloops-before-{n}` uses.
std::uint64_t next_backup_number(const std::filesystem::path& folder, const std::vector<StoredEntry>& entries,
                                 std::uint64_t start);

// Writes durably, making the file's folder (guarded) when it is missing.
SendResult<void> write_backup_file(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

std::string before_backup_name(std::uint64_t n);  // "before-{n}.bin"

}  // namespace lumvik
