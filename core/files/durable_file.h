#pragma once
// The file steps a crash must not tear: a file written and flushed before it is renamed
// into place, and the rename itself flushed into its folder.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/base/error.h"

namespace lumvik {

// Makes the file afresh (a link or second name there is replaced, never written through),
// writes the bytes and flushes them to disk. Errors carry the system's message only.
Result<void> write_file_flushed(const std::filesystem::path& path, std::string_view bytes);

// Renames over the target, then flushes the folder so the new name survives a power loss.
Result<void> rename_flushed(const std::filesystem::path& from, const std::filesystem::path& to);

// Writes the bytes to a flushed temporary sibling ("<target>.tmp") renamed into place, so
// the target is always either its old content or the whole new one.
Result<void> replace_file_flushed(const std::filesystem::path& target, std::string_view bytes);

// Copies through a flushed temporary sibling ("<target>.tmp") renamed into place, so the
// target is always either its old content or the whole copy. The source is read as a
// file from outside: a regular file of at most max_bytes, opened without blocking.
Result<void> copy_file_flushed(const std::filesystem::path& from, const std::filesystem::path& to,
                               std::uint64_t max_bytes);

}  // namespace lumvik
