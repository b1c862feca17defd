#pragma once
// An update archive: a zip of one program tree (the program "lumvik" at its top, with
// whatever files, folders and links it needs). Checked entry by entry before anything is
// kept or unpacked: bounded in entries and bytes, store or deflate only, no encryption,
// names that stay inside the tree, links that point down into it, nothing twice.

#include <cstdint>
#include <filesystem>
#include <span>

#include "core/base/error.h"

namespace lumvik {

inline constexpr std::uint64_t kMaxUpdateEntries = 10000;
inline constexpr std::uint64_t kMaxUpdateUnpackedBytes = 1024ull * 1024 * 1024;
inline constexpr const char* kProgramFileName = "lumvik";

// Every check above, without writing anything.
Result<void> inspect_update_archive(std::span<const std::uint8_t> bytes);

// The checks, then the tree written into `folder`, which must not exist yet (made here).
// On failure what was written stays for the caller to remove.
Result<void> unpack_update_archive(std::span<const std::uint8_t> bytes, const std::filesystem::path& folder);

}  // namespace lumvik
