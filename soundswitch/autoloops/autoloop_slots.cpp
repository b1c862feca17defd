/*
 * Turns the file in an autoloop slot into facts about its content and tells whether that content
 * is a known factory autoloop. For one slot, the index record is looked up first, then the file is
 * read and parsed, its sections and Main track are fingerprinted, and the combined fingerprint is
 * compared with the project's table. Both sides of that comparison must use the same skip list,
 * which is why it travels inside the table. Index files are read separately, and their records are
 * handed in by the caller.
 */
#include "soundswitch/autoloops/autoloop_slots.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/base/sha256.h"
#include "soundswitch/autoloops/fingerprints.h"
#include "soundswitch/autoloops/sha256_stream.h"
#include "soundswitch/format/container_reader.h"
#include "soundswitch/project/project_files.h"
#include "soundswitch/project/stable_read.h"

namespace lumvik {
namespace {

// An empty optional equals no string, so a slot without a default name gives false.
bool names_default_of(const std::string& name, std::uint32_t slot) { return default_autoloop_name(slot) == name; }

// Equal content is not enough: the record must also carry the default name of factory slot k or of
// the slot it is in now. Factory content 5 found in slot 12 matches under either default name and
// returns 5; once renamed, it returns nothing.
std::optional<std::uint32_t> factory_match(std::uint32_t slot, const std::string& fingerprint, const IndexRecord& record,
                                           const ProjectFactoryTable& table) {
  const auto matches = [&](std::uint32_t k) {
    const auto& entry = table.slots[k - 1];
    return entry && entry->fingerprint == fingerprint &&
           (names_default_of(record.name, k) || names_default_of(record.name, slot));
  };
  // The slot's own entry goes first, so if slots 5 and 12 share a fingerprint, slot 12 reports 12,
  // not 5. The range check keeps k - 1 inside the array.
  if (slot >= 1 && slot <= kAutoloopSlots && matches(slot)) return slot;
  for (std::uint32_t k = 1; k <= kAutoloopSlots; ++k) {
    if (matches(k)) return k;
  }
  return std::nullopt;
}

const IndexRecord* find_record(std::span<const IndexRecord> records, std::uint32_t slot_index) {
  const auto found = std::find_if(records.begin(), records.end(),
                                  [&](const IndexRecord& r) { return r.slot_index == slot_index; });
  return found == records.end() ? nullptr : &*found;
}

}  // namespace

FormatResult<AutoloopFacts> read_autoloop_file(std::uint32_t slot, std::span<const std::uint8_t> bytes,
                                               const IndexRecord* record, const ProjectFactoryTable& table) {
  auto file = read_container(bytes);
  if (!file) return std::unexpected(file.error());
  const auto sections = section_fingerprints(*file);
  const std::string main = main_track_fingerprint(file->main);
  AutoloopFacts facts;
  facts.project_fingerprint = autoloop_project_fingerprint(main, sections, table.skip);
  // A record whose length disagrees with the file does not describe it, so its name is not used: 8
  // bars against 16 gives no match even when the fingerprints agree.
  if (record != nullptr && record->bars == file->main.bars)
    facts.factory_match = factory_match(slot, facts.project_fingerprint, *record, table);
  facts.sha256 = sha256_hex(bytes);
  facts.bars = file->main.bars;
  return facts;
}

void read_slot_autoloop(const std::filesystem::path& folder, std::span<const IndexRecord> first,
                        std::span<const IndexRecord> second, const ProjectFactoryTable& table, std::uint32_t slot,
                        std::vector<SlotEntry>& entries) {
  // Slots count from 1 and index records from 0, so slot 1 looks for index 0. Slot 0 must not be
  // passed, as the subtraction would wrap.
  const IndexRecord* record = find_record(first, slot - 1);
  if (record == nullptr) record = find_record(second, slot - 1);
  SlotEntry entry{std::nullopt, NoAutoloopFile{}, slot};
  if (record != nullptr) entry.record = SlotRecordFacts{record->name, record->bank, record->bars};

  const auto path = folder / autoloop_file_name(slot);
  struct stat info {};
  // lstat does not follow links, so a dangling link goes on to the read instead of counting as no
  // file. When lstat fails, the outcome stays NoAutoloopFile.
  if (::lstat(path.c_str(), &info) == 0) {
    // `read` stays in scope through the else branches, which keeps the bytes behind view() alive
    // while they are parsed.
    if (auto read = read_stable_file(path, kAutoloopFileLimit); !read) {
      entry.outcome = std::move(read.error());
    } else if (auto facts = read_autoloop_file(slot, read->view(), record, table); !facts) {
      entry.outcome = facts.error();
    } else {
      entry.outcome = std::move(*facts);
    }
  }
  entries.push_back(std::move(entry));
}

std::expected<IndexFile, IndexFileFailure> read_project_index_file(const std::filesystem::path& folder,
                                                                   std::string_view file_name) {
  auto read = read_stable_file(folder / file_name, kAutoloopFileLimit);
  if (!read) return std::unexpected(std::move(read.error()));
  auto file = read_index_file(read->view());
  if (!file) return std::unexpected(IndexFileFormatError{file.error(), std::string(file_name)});
  return std::move(*file);
}

}  // namespace lumvik
