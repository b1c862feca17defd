/*
 * Works out what each autoloop slot of a project holds. list_autoloop_slots reads the project, its
 * send log and both index files, and gathers the slots' entries. A first pass gives each entry its
 * state and collects the fillable slots; a second adds bank, name, bars and place, and needs that
 * finished collection to number the places. A project, log or index file that can't be read ends
 * the whole listing with an error, while an autoloop file that doesn't read only leaves its slot
 * as other.
 */
#include "soundswitch-send/autoloops/slot_states.h"

#include <algorithm>

#include "soundswitch-send/autoloops/bank_lists.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch-send/send/look_send.h"
#include "soundswitch/autoloops/autoloop_slots.h"
#include "soundswitch/format/factory_banks.h"

namespace lumvik {
namespace {

SendResult<IndexFile> project_index(const std::filesystem::path& folder, std::string_view name) {
  auto index = read_project_index_file(folder, name);
  if (index) return std::move(*index);
  if (auto* format = std::get_if<IndexFileFormatError>(&index.error())) {
    return send_fail(SendError::autoloop_format(format->file_name, format->error));
  }
  return send_fail(SendError::venue_read(std::get<VenueReadError>(std::move(index.error()))));
}

AutoloopSlot state_of(const SlotEntry& entry, const IndexFile& first, const IndexFile& second, const SendLog& log) {
  AutoloopSlot slot;
  slot.number = entry.slot;
  const bool has_file = !std::holds_alternative<NoAutoloopFile>(entry.outcome);
  if (!entry.record) {
    // A file with no index record makes the slot other, not empty, so it isn't offered for filling
    // while a file stands there.
    if (has_file) return slot;  // other
    const std::uint8_t fill = classify_autoloop_slot(first.bank_lists, second.bank_lists, entry.slot);
    slot.state = fill == kFillable ? SlotState::empty : SlotState::empty_not_filled;
    if (fill != kFillable) slot.reason = not_filled_reason(fill);
    return slot;
  }
  const auto* facts = std::get_if<AutoloopFacts>(&entry.outcome);
  if (!facts) return slot;  // other: no file, or one that doesn't read
  // The log is asked before the factory match, so a slot that fits both counts as own. Name and
  // bars come from the index record, so a rename or a new length there ends the match.
  if (const AutoloopEntry* own = own_autoloop_entry(log, entry.slot, facts->project_fingerprint, entry.record->name,
                                                    entry.record->bars)) {
    slot.state = SlotState::own;
    slot.fingerprint = own->fingerprint;
  } else if (facts->factory_match) {
    slot.state = SlotState::factory;
    slot.shipped = *facts->factory_match;
  }
  return slot;
}

bool contains(std::span<const std::uint32_t> list, std::uint32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Its 1-based place among the bank's listed and fillable slots, in factory order, or in the
// Ex file's list when the bank has nothing to fill.
std::optional<std::uint32_t> place_of(std::uint32_t slot_index, std::uint32_t bank, const IndexFile& second,
                                      const std::vector<std::uint32_t>& empty) {
  if (bank >= second.bank_lists.size()) return std::nullopt;
  const auto& listed = second.bank_lists[bank];
  const bool bank_has_empty =
      std::any_of(empty.begin(), empty.end(), [&](std::uint32_t s) { return factory_bank_of(s) == bank; });
  // With nothing to fill in the bank, the place is the slot's position in the Ex list as it
  // stands, so a list out of factory order still gives places.
  if (!bank_has_empty) {
    const auto found = std::find(listed.begin(), listed.end(), slot_index);
    if (found == listed.end()) return std::nullopt;
    return static_cast<std::uint32_t>(found - listed.begin()) + 1;
  }
  std::uint32_t count = 0;
  // With factory 40, 41, 42, 43, listed 40 and 43, and 42 fillable, entry 41 isn't counted: 42
  // gets place 2 and 43 gets place 3. Filling 42 later therefore leaves the place of 43 as it was.
  for (const std::uint32_t entry : factory_bank_list(bank)) {
    const bool counted = contains(listed, entry) || (contains(empty, entry) && factory_bank_of(entry) == bank);
    if (!counted) continue;
    ++count;
    if (entry == slot_index) return count;
  }
  return std::nullopt;
}

}  // namespace

NotFilledReason not_filled_reason(std::uint8_t classified) {
  if (classified == kStillListed) return NotFilledReason::still_listed;
  if (classified == kListOrder) return NotFilledReason::list_order;
  // Also the answer for kNotFillableRange, and for a code that is none of the known ones.
  return NotFilledReason::first_file;
}

const AutoloopEntry* own_autoloop_entry(const SendLog& log, std::uint32_t slot, std::string_view content,
                                        std::string_view name, std::uint32_t bars) {
  // Read from the back, so among several matches the one logged last wins. The pointer returned
  // goes into log and holds only while log lives unchanged.
  for (auto entry = log.rbegin(); entry != log.rend(); ++entry) {
    if (entry->undone_at_ms) continue;
    for (const AutoloopEntry& a : entry->autoloops) {
      if (a.slot == slot && a.content == content && a.name == name && a.bars == bars) return &a;
    }
  }
  return nullptr;
}

SendResult<std::vector<AutoloopSlot>> list_autoloop_slots(const std::filesystem::path& backups_root, std::string_view path,
                                                          const FactoryTable& shipped) {
  auto project = read_project(path);
  if (!project) return send_fail(SendError::venue_read(std::move(project.error())));
  // Tested before the log and the index files are read, so a refused version stops the listing
  // early.
  LUMVIK_TRY_VOID(check_project_version(*project));
  LUMVIK_TRY(folder, project_backup_dir(backups_root, *project));
  LUMVIK_TRY(log, read_send_log(folder));
  const ProjectFactoryTable table = project_factory_table(project->venue_file.view(), shipped);
  LUMVIK_TRY(first, project_index(project->path, kIndexFileName));
  LUMVIK_TRY(second, project_index(project->path, kIndexExFileName));
  std::vector<SlotEntry> entries;
  for (std::uint32_t n = 1; n <= kAutoloopSlots; ++n) read_slot_autoloop(project->path, first.records, second.records, table, n, entries);

  std::vector<AutoloopSlot> slots;
  std::vector<std::uint32_t> empty;
  for (const SlotEntry& entry : entries) {
    slots.push_back(state_of(entry, first, second, log));
    // Kept as indexes, not slot numbers, because place_of compares them with the factory and Ex
    // lists, which count from 0.
    if (slots.back().state == SlotState::empty) empty.push_back(entry.slot - 1);
  }
  for (std::size_t i = 0; i < slots.size(); ++i) {
    AutoloopSlot& slot = slots[i];
    const SlotEntry& entry = entries[i];
    slot.bank = entry.record ? entry.record->bank : bank_of_slot(slot.number);
    // The name is given only when both files have the bank and agree on it; otherwise it stays
    // unset.
    if (slot.bank < first.bank_names.size() && slot.bank < second.bank_names.size() &&
        first.bank_names[slot.bank] == second.bank_names[slot.bank]) {
      slot.bank_name = first.bank_names[slot.bank];
    }
    slot.place = place_of(slot.number - 1, slot.bank, second, empty);
    if (entry.record) {
      slot.name = entry.record->name;
      slot.bars = entry.record->bars;
    }
  }
  return slots;
}

std::string_view slot_state_text(SlotState state) {
  switch (state) {
    case SlotState::empty: return "empty";
    case SlotState::empty_not_filled: return "emptyNotFilled";
    case SlotState::factory: return "factory";
    case SlotState::own: return "own";
    case SlotState::other: return "other";
  }
  // Reached only by a value outside the enumerators; it keeps the function returning a text.
  return "other";
}

std::string_view not_filled_reason_text(NotFilledReason reason) {
  switch (reason) {
    case NotFilledReason::first_file: return "firstFile";
    case NotFilledReason::still_listed: return "stillListed";
    case NotFilledReason::list_order: return "listOrder";
  }
  return "firstFile";
}

}  // namespace lumvik
