#pragma once
// Whole-file writers that never leave a half-written target: readers see the old or
// the complete new content. Both pass the write guard first.
//
// Their I/O errors carry the system's message only ("No such file or directory"); the
// caller names the path where its message wants it.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "core/base/error.h"

namespace lumvik {

// Durable write: a temporary sibling "<name>.<pid>-<n>.tmp" (n from 0 to 99, created
// new), flushed to disk, renamed over the target, then the folder flushed. The temporary
// file is removed when a step fails. Fails with the guard's refusal, "no free temporary
// name next to {}" or the system's error text.
Result<void> write_atomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
Result<void> write_atomic(const std::filesystem::path& path, std::string_view text);

// The program's JSON files: the text goes to the sibling whose extension is "json.tmp"
// (made afresh, so a stale one from a crash, or a link or second name there, is replaced
// and never written through), is flushed and renamed into place.
Result<void> write_via_json_tmp(const std::filesystem::path& path, std::string_view text);

// The most write_json_file writes.
inline constexpr std::uint64_t kMaxJsonFileBytes = 64 * 1024 * 1024;

// Pretty-printed with a two-space indent (compact when indentation would outgrow the
// document, core/base/json_limits.h), through write_via_json_tmp; invalid UTF-8 in a
// text is replaced, never thrown. Refuses a value nested deeper than kMaxJsonDepth or
// larger than kMaxJsonFileBytes.
Result<void> write_json_file(const std::filesystem::path& path, const nlohmann::json& value);
Result<void> write_json_file(const std::filesystem::path& path, const nlohmann::ordered_json& value);

// The sibling write_via_json_tmp writes first ("preferences.json" -> "preferences.json.tmp").
std::filesystem::path json_tmp_path(const std::filesystem::path& path);

}  // namespace lumvik
