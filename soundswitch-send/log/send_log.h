#pragma once
// The per-project send log, `log.json` in the project's backup folder: every send, oldest
// first, with what it wrote where, the hashes before and after, its backups, and whether it
// was undone. Read strictly: a damaged log stops the sends of its project until repaired.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "soundswitch-send/errors/send_error.h"

namespace lumvik {

struct SentPosition {
  std::string id;  // GUID text
  std::string name;
  std::string sha256;
  friend bool operator==(const SentPosition&, const SentPosition&) = default;
};

struct LookEntry {
  std::string venue;  // GUID text
  std::uint32_t slot = 0;
  std::string name;
  std::string slot_sha256;
  std::optional<SentPosition> position;
  std::optional<std::string> fingerprint;
  friend bool operator==(const LookEntry&, const LookEntry&) = default;
};

struct Replaced {
  enum class Kind { empty, factory, own };
  Kind kind = Kind::empty;
  std::uint32_t shipped = 0;  // factory
  friend bool operator==(const Replaced&, const Replaced&) = default;
};

struct AutoloopEntry {
  std::string venue;
  std::uint32_t slot = 0;
  std::string name;
  std::uint32_t bars = 0;
  std::string file_sha256;
  std::string content;
  Replaced replaced;
  std::vector<SentPosition> positions;
  std::optional<std::string> fingerprint;
  friend bool operator==(const AutoloopEntry&, const AutoloopEntry&) = default;
};

struct FileEntry {
  std::string name;
  std::optional<std::string> backup;
  std::optional<std::string> before_sha256;
  std::string after_sha256;
  friend bool operator==(const FileEntry&, const FileEntry&) = default;
};

struct StoredEntry {
  std::uint64_t at_ms = 0;
  std::vector<LookEntry> looks;
  std::string backup;
  std::string before_sha256;
  std::string after_sha256;
  std::optional<std::uint64_t> undone_at_ms;
  std::vector<AutoloopEntry> autoloops;
  std::vector<FileEntry> files;
  friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

using SendLog = std::vector<StoredEntry>;

inline constexpr const char* kSendLogName = "log.json";

// Empty when the folder holds no log; an Io error naming log.json when it can't be read or
// isn't a send log.
SendResult<SendLog> read_send_log(const std::filesystem::path& folder);
SendResult<void> write_send_log(const std::filesystem::path& folder, const SendLog& entries);

// The log's text: pretty JSON, two spaces a level, no newline at the end.
std::string send_log_text(const SendLog& entries);
SendResult<SendLog> parse_send_log(std::string_view text, const std::filesystem::path& path);

// A look record and a `replaced` as the log writes them (the sends list answers them so too).
nlohmann::ordered_json look_entry_json(const LookEntry& look);
nlohmann::ordered_json replaced_json(const Replaced& replaced);

}  // namespace lumvik
