#pragma once
// The web front end compiled into the program: every file of the built pages by its
// path ("/index.html"), stored Brotli-compressed, and the SHA-256 sources of every
// script for the pages' security policy. Read-only, so any thread may use it.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/base/error.h"

namespace lumvik {

struct AssetEntry {
  std::string_view key;     // "/assets/main-1a2b3c4d.js"
  std::uint64_t offset;     // into the blob
  std::uint64_t size;       // compressed
  std::uint64_t raw_size;   // decompressed
};

struct AssetTable {
  std::span<const AssetEntry> entries;  // sorted by key
  std::span<const std::uint8_t> blob;
  std::span<const std::string_view> script_hashes;  // "'sha256-…'", one per script asset

  const AssetEntry* find(std::string_view key) const;
  // The decompressed bytes; nothing when the key is absent; an error when the stored
  // bytes do not decode to the recorded size.
  std::optional<Result<std::vector<std::uint8_t>>> get(std::string_view key) const;
};

// The table generated from the built pages at build time.
const AssetTable& embedded_assets();

}  // namespace lumvik
