/*
 * Sends looks into a venue's look slots and lists those slots with their owners. For a send,
 * plan_looks decides per look whether it replaces one and which Position it uses, apply_looks
 * edits a copy in memory, and look_records hashes the result for the log. Plans, the edit's look
 * positions and the log records share one index, so their order must not change between these
 * steps. Ownership comes from comparing the log with the venue file, in the listing just as in the
 * send.
 */
#include "soundswitch-send/send/look_send.h"

#include <map>

#include "core/base/sha256.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch-send/edit/look_edit.h"
#include "soundswitch-send/log/slot_ownership.h"
#include "soundswitch-send/requests/request_checks.h"
#include "soundswitch-send/sections/bank_names.h"
#include "soundswitch-send/sections/new_uuid.h"
#include "soundswitch-send/send/logged_write.h"
#include "soundswitch/autoloops/sha256_stream.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using Kind = SendError::Kind;

SendResult<SlotTable> slot_table(VenueBytes file, const Guid& venue) {
  auto table = read_slot_table(file, venue);
  if (!table) return send_fail(SendError::venue_section(table.error()));
  return std::move(*table);
}

// Step 9: replace or not, and which Position the look's aim takes.
SendResult<std::vector<LookPlan>> plan_looks(VenueBytes file, const std::vector<LookToSend>& looks, const SendLog& log) {
  std::optional<PositionList> positions;
  // Read only when some look has an aim, which is exactly when the plan loop dereferences it.
  if (std::any_of(looks.begin(), looks.end(), [](const LookToSend& l) { return l.aim.has_value(); })) {
    auto list = read_position_list(file);
    if (!list) return send_fail(SendError::venue_section(list.error()));
    positions = std::move(*list);
  }
  // One table per venue, read once and shared by its looks. It shows the file before the send, so
  // no look sees the effect of another.
  std::map<Guid, SlotTable> tables;
  std::vector<LookPlan> plans;
  for (const LookToSend& look : looks) {
    auto table = tables.find(look.venue);
    if (table == tables.end()) {
      LUMVIK_TRY(read, slot_table(file, look.venue));
      table = tables.emplace(look.venue, std::move(read)).first;
    }
    LookPlan plan{look, false, PositionMode::none, {}};
    const LookEntry* logged = last_look_record(log, look.venue, look.slot);
    // An empty slot is free to use and `replace` stays false. A filled one is accepted only if it
    // still holds a look this system sent; anything else stops the whole send.
    if (!table->second.is_empty(look.slot)) {
      if (!slot_holds_own_look(file, table->second, log, look.venue, look.slot)) {
        return send_fail(SendError::numbered(Kind::slot_taken, look.slot));
      }
      plan.replace = true;
    }
    if (look.aim) {
      std::optional<SentPosition> intact;
      // Only the slot's last record is consulted, so a Position from an older look in the slot is
      // not brought back.
      if (logged && logged->position) {
        intact = find_intact_position({*logged->position}, *positions, file, {look.venue, *look.aim});
      }
      if (intact) {
        plan.mode = PositionMode::reuse;
        plan.position_id = *parse_guid_text(intact->id);
      } else {
        auto id = new_uuid_v4();
        if (!id) return send_fail(SendError::io("getrandom", id.error()));
        plan.mode = PositionMode::create;
        plan.position_id = *id;
      }
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

// Step 12: what the log keeps of each look, hashed in the new file.
SendResult<std::vector<LookEntry>> look_records(const LookEditResult& edit, const std::vector<LookPlan>& plans) {
  // Read afresh from the edited bytes: the tables used for planning describe the old file, and its
  // offsets need not hold here.
  std::map<Guid, SlotTable> tables;
  std::vector<LookEntry> records;
  for (std::size_t k = 0; k < plans.size(); ++k) {
    const LookToSend& look = plans[k].look;
    auto table = tables.find(look.venue);
    if (table == tables.end()) {
      auto read = read_slot_table(edit.bytes, look.venue);
      if (!read) return send_fail(SendError::check("slots read back"));
      table = tables.emplace(look.venue, std::move(*read)).first;
    }
    LookEntry entry{fmt_guid(look.venue), look.slot, look.name, slot_sha256(edit.bytes, table->second, look.slot),
                    std::nullopt, look.fingerprint};
    // The range is an offset pair in the new file, so the hash covers the Position as it will be
    // written.
    if (look.aim && edit.look_positions[k]) {
      const ByteRange r = edit.look_positions[k]->bytes;
      entry.position = SentPosition{fmt_guid(plans[k].position_id), look.aim->name,
                                    sha256_hex(std::span(edit.bytes).subspan(r.start, r.end - r.start))};
    }
    records.push_back(std::move(entry));
  }
  return records;
}

}  // namespace

// Only 2.11 passes: 2.12 and 3.11 are refused, and so is a project whose version is not known.
SendResult<void> check_project_version(const ProjectRead& project) {
  if (!project.version || project.version->major != 2 || project.version->minor != 11) {
    return send_fail(SendError::unknown_version(project.version));
  }
  return {};
}

SendResult<std::vector<LookSendAnswer>> send_looks(const fs::path& backups_root, std::string_view path,
                                                   const std::vector<LookToSend>& looks, const SendContext& context) {
  if (looks.empty()) return send_fail(SendError::invalid("no looks"));
  for (const LookToSend& look : looks) {
    if (auto failure = validate_look(look)) return send_fail(SendError::invalid(*failure));
  }
  LUMVIK_TRY_VOID(check_not_running(context));
  auto project = read_project(path);
  if (!project) return send_fail(SendError::venue_read(std::move(project.error())));
  LUMVIK_TRY_VOID(check_project_version(*project));
  // A view into `project`, used up to the hash in the log entry, so `project` must outlive those
  // steps.
  const VenueBytes old_file = project->venue_file.view();
  LUMVIK_TRY(folder, project_backup_dir(backups_root, *project));
  LUMVIK_TRY(log, read_send_log(folder));
  LUMVIK_TRY(plans, plan_looks(old_file, looks, log));
  // The list of separate Positions is empty because each look's plan already carries its own.
  LUMVIK_TRY(edit, apply_looks(old_file, plans, {}));

  std::error_code error;
  // The autoloop send keeps its first venue copy under the same name, so whichever kind of send
  // comes first writes it and later ones leave it.
  if (!fs::exists(fs::symlink_status(folder / "first.bin", error))) {
    LUMVIK_TRY_VOID(write_backup_file(folder / "first.bin", old_file));
  }
  const std::uint64_t n = next_backup_number(folder, log, context.time_ms);
  // Written before the log entry that names it, so the entry never points to a backup that failed
  // to be made.
  LUMVIK_TRY_VOID(write_backup_file(folder / before_backup_name(n), old_file));

  LUMVIK_TRY(records, look_records(edit, plans));
  // Has to be made before the write below, which moves the edited bytes away; that also means the
  // write can run only once.
  StoredEntry entry{n, std::move(records), before_backup_name(n), sha256_hex(old_file), sha256_hex(edit.bytes),
                    std::nullopt, {}, {}};
  LUMVIK_TRY_VOID(write_logged(folder, log, std::move(entry), context,
                               [&] { return recheck_before_write(*project, std::move(edit.bytes), context); }));

  std::vector<LookSendAnswer> answers;
  for (const LookPlan& plan : plans) {
    // The id is returned for reused and new Positions alike, and left out for a look without an
    // aim.
    answers.push_back({plan.look.slot, plan.replace,
                       plan.look.aim ? std::optional(plan.position_id) : std::nullopt});
  }
  return answers;
}

SendResult<std::vector<LookSlotAnswer>> list_look_slots(const fs::path& backups_root, std::string_view path,
                                                        const Guid& venue) {
  auto project = read_project(path);
  if (!project) return send_fail(SendError::venue_read(std::move(project.error())));
  LUMVIK_TRY_VOID(check_project_version(*project));
  const VenueBytes file = project->venue_file.view();
  LUMVIK_TRY(table, slot_table(file, venue));
  const auto bank_lists = read_bank_names(file);
  LUMVIK_TRY(folder, project_backup_dir(backups_root, *project));
  LUMVIK_TRY(log, read_send_log(folder));
  std::vector<LookSlotAnswer> slots;
  for (const LookSlotRecord& record : table.venue.look_slots) {
    LookSlotAnswer slot{record.slot, record.name, table.is_empty(record.slot), false, std::nullopt, std::nullopt};
    slot.own = slot_holds_own_look(file, table, log, venue, record.slot);
    // Taken only while the slot still holds the logged look, so a slot changed since does not show
    // an outdated fingerprint.
    if (slot.own) slot.fingerprint = last_look_record(log, venue, record.slot)->fingerprint;
    // Banks hold 32 slots: slot 32 gives 31 / 32 = 0, slot 33 gives 32 / 32 = 1.
    const std::size_t bank = (record.slot - 1) / 32;
    // With several lists it is unclear which one applies, so the bank name is given only when
    // exactly one was found and its entry is not empty.
    if (bank_lists.size() == 1 && bank < bank_lists[0].size() && !bank_lists[0][bank].empty()) {
      slot.bank = bank_lists[0][bank];
    }
    slots.push_back(std::move(slot));
  }
  return slots;
}

}  // namespace lumvik
