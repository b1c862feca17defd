#pragma once
// The update manifest (latest.json): the offered version, its release text and date, and
// for this system's target ("linux-<arch>") the archive's address, size, SHA-256 and
// minisign signature. The manifest is not signed: its texts are passed on as they stand
// and shown as text only; the archive is checked against size, hash and signature.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/base/error.h"

namespace lumvik {

// The largest archive the program accepts, whatever a manifest says.
inline constexpr std::uint64_t kMaxUpdateArchiveBytes = 512ull * 1024 * 1024;
// The largest manifest read.
inline constexpr std::uint64_t kMaxManifestBytes = 1024 * 1024;

struct UpdateArchive {
  std::string url;
  std::uint64_t size = 0;
  std::string sha256;  // lower-case hexadecimal
  std::string signature;
};

// What a check found: the facility's update handle.
struct UpdateHandle {
  std::string version;
  std::string current_version;
  std::string notes;           // "" when the manifest has none
  nlohmann::ordered_json manifest;  // the whole manifest, for the release notes
  UpdateArchive archive;
};

// "linux-x86_64", "linux-aarch64": the manifest's platform key for this machine.
std::string update_target();

// The manifest's text read for `target`: its version, notes and archive. Fails with a
// plain text naming what is wrong (not JSON, no version, no archive for the target, an
// address that is not https, a size of 0 or above the limit, a SHA-256 not of 64 digits).
Result<UpdateHandle> read_update_manifest(std::string_view text, std::string_view target);

// Whether `offered` is newer than `running`; a text that is no version fails.
Result<bool> is_newer_version(std::string_view offered, std::string_view running);

}  // namespace lumvik
