#pragma once
// What a project's autoloop slots hold: each slot's file read and fingerprinted, matched
// against the project's factory table, with its index record. Reading a slot never fails
// as a whole: a missing file, a read error and a format error are that slot's outcome.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "soundswitch/autoloops/factory_table.h"
#include "soundswitch/format/format_error.h"
#include "soundswitch/format/index_file.h"
#include "soundswitch/project/venue_read_error.h"

namespace lumvik {

struct AutoloopFacts {
  std::string project_fingerprint;     // computed with the project's skip list
  std::string sha256;                  // of the file's plain bytes
  std::optional<std::uint32_t> factory_match;  // the factory slot whose content it is
  std::uint32_t bars = 0;              // from its Main track
};

// What a slot's index record says of it.
struct SlotRecordFacts {
  std::string name;
  std::uint32_t bank = 0;
  std::uint32_t bars = 0;
};

struct NoAutoloopFile {};
using SlotOutcome = std::variant<NoAutoloopFile, VenueReadError, FormatError, AutoloopFacts>;

struct SlotEntry {
  std::optional<SlotRecordFacts> record;
  SlotOutcome outcome;
  std::uint32_t slot = 0;
};

// `record`: the slot's index record (its name and length in bars matter), or nothing.
FormatResult<AutoloopFacts> read_autoloop_file(std::uint32_t slot, std::span<const std::uint8_t> bytes,
                                               const IndexRecord* record, const ProjectFactoryTable& table);

// Appends slot n's entry; its record is the first with slot index n - 1 in `first`, then `second`.
void read_slot_autoloop(const std::filesystem::path& folder, std::span<const IndexRecord> first,
                        std::span<const IndexRecord> second, const ProjectFactoryTable& table, std::uint32_t slot,
                        std::vector<SlotEntry>& entries);

// An index file of the project, stable-read (16 MiB at most) and read.
struct IndexFileFormatError {
  FormatError error;
  std::string file_name;
};
using IndexFileFailure = std::variant<VenueReadError, IndexFileFormatError>;
std::expected<IndexFile, IndexFileFailure> read_project_index_file(const std::filesystem::path& folder,
                                                                   std::string_view file_name);

}  // namespace lumvik
