#pragma once
// The number of entries a zip archive declares in its end-of-central-directory record
// (zip64 included), read before the archive reader loads the directory into memory.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace lumvik {

// Fills `out` from the archive at `offset`; false when those bytes are not there.
using ReadArchiveAt = std::function<bool(std::uint64_t offset, std::span<std::uint8_t> out)>;

// Nothing when no end record is found (the archive reader then reports the damage).
std::optional<std::uint64_t> declared_zip_entry_count(std::uint64_t archive_size, const ReadArchiveAt& read_at);

}  // namespace lumvik
