/*
 * Plans a send of autoloops as a list of file changes held in memory, then backs up, logs and
 * writes that list. Positions are chosen first and put into a new venue image, because each
 * autoloop is built against that image and the ids in it. The main loop then classifies each slot,
 * builds its file and carries the two index copies forward. Aims and placed Positions are matched
 * purely by order, so choose_positions and the main loop must walk loops and aims the same way.
 * The order in which changes are appended is the order handed to the writer.
 */
#include "soundswitch-send/send/autoloop_send.h"

#include <algorithm>
#include <set>

#include "core/base/sha256.h"
#include "core/files/write_guard.h"
#include "soundswitch-send/autoloops/autoloop_build.h"
#include "soundswitch-send/autoloops/bank_lists.h"
#include "soundswitch-send/autoloops/index_writer.h"
#include "soundswitch-send/autoloops/slot_states.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch-send/edit/look_edit.h"
#include "soundswitch-send/log/slot_ownership.h"
#include "soundswitch-send/requests/request_checks.h"
#include "soundswitch-send/sections/new_uuid.h"
#include "soundswitch-send/send/logged_write.h"
#include "soundswitch-send/send/look_send.h"
#include "soundswitch/autoloops/autoloop_slots.h"
#include "soundswitch/autoloops/sha256_stream.h"
#include "soundswitch/project/project_files.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using Kind = SendError::Kind;

// An index file as the send read it: its bytes, read strictly, and the working copy that
// each autoloop's record update builds on.
struct IndexCopy {
  // A view, so the text it points to must outlive the copy.
  std::string_view name;
  FileBytes before;
  // Stays as the file was read. Slots are judged by this, so records added to `working` for
  // earlier autoloops of the same send do not affect them.
  IndexFile read;
  FileBytes working;
};

// A missing index file fails the send: no new index is started from nothing.
SendResult<IndexCopy> read_index_copy(const fs::path& project, std::string_view name) {
  LUMVIK_TRY(bytes, read_send_file(project, name));
  if (!bytes) return send_fail(SendError::venue_read(VenueReadError::io(project / name, "not found")));
  auto read = read_index_file(*bytes);
  if (!read) return send_fail(SendError::autoloop_format(std::string(name), read.error()));
  return IndexCopy{name, *bytes, std::move(*read), *bytes};
}

// Slots count from 1 and records from 0, so slot 33 is looked up as 32. The pointer leads into
// `index` and is valid only while its records stay unchanged; null means no record.
const IndexRecord* record_for(const IndexFile& index, std::uint32_t slot) {
  const auto found = std::find_if(index.records.begin(), index.records.end(),
                                  [&](const IndexRecord& r) { return r.slot_index == slot - 1; });
  return found == index.records.end() ? nullptr : &*found;
}

// Step 10: per aim of every autoloop, a logged Position still intact, or a new id.
SendResult<std::vector<PositionToAdd>> choose_positions(VenueBytes file, const std::vector<AutoloopToSend>& loops,
                                                         const SendLog& log) {
  std::vector<PositionToAdd> choices;
  const bool any_aims = std::any_of(loops.begin(), loops.end(), [](const AutoloopToSend& l) { return !l.aims.empty(); });
  // Without aims the Position list is not read at all, so a list that does not read cannot fail
  // such a send.
  if (!any_aims) return choices;
  auto list = read_position_list(file);
  if (!list) return send_fail(SendError::venue_section(list.error()));
  for (const AutoloopToSend& loop : loops) {
    const std::string venue = fmt_guid(loop.venue);
    for (const AimToSend& aim : loop.aims) {
      std::optional<SentPosition> intact;
      // Newest entry first, so the latest Position still intact wins. Undone sends are passed
      // over.
      for (auto entry = log.rbegin(); entry != log.rend() && !intact; ++entry) {
        if (entry->undone_at_ms) continue;
        for (const AutoloopEntry& logged : entry->autoloops) {
          // A Position is only reused for the venue and slot it was logged with; another slot with
          // the same aim gets its own.
          if (logged.venue != venue || logged.slot != loop.slot) continue;
          intact = find_intact_position(logged.positions, *list, file, {loop.venue, aim});
          if (intact) break;
        }
      }
      if (intact) {
        // Reused Positions are listed too, not just new ones, because every aim must later find
        // its entry by order.
        choices.push_back({aim, loop.venue, PositionMode::reuse, *parse_guid_text(intact->id)});
        continue;
      }
      auto id = new_uuid_v4();
      if (!id) return send_fail(SendError::io("getrandom", id.error()));
      choices.push_back({aim, loop.venue, PositionMode::create, *id});
    }
  }
  return choices;
}

// For an empty slot `replaced` keeps its default and `current` is empty.
struct SlotClass {
  Replaced replaced;
  std::optional<FileBytes> current;  // the slot's file as read
};

// Step 13.2: what the slot holds, and whether the send may replace it.
SendResult<SlotClass> classify_slot(const fs::path& project, const AutoloopToSend& loop, const IndexCopy& first,
                                    const IndexCopy& second, const ProjectFactoryTable& table, const SendLog& log) {
  const std::string name = autoloop_file_name(loop.slot);
  LUMVIK_TRY(current, read_send_file(project, name));
  // Slots 1 to 32 have their records in the first index file, higher ones in the second.
  const IndexRecord* record = record_for(loop.slot <= 32 ? first.read : second.read, loop.slot);
  SlotClass slot{{}, current};
  // Neither file nor record means empty, but that alone is not enough: the bank lists of both
  // index files must also show the slot as fillable.
  if (!current && !record) {
    if (classify_autoloop_slot(first.read.bank_lists, second.read.bank_lists, loop.slot) != kFillable) {
      return send_fail(SendError::numbered(Kind::empty_slot_not_known, loop.slot));
    }
    return slot;
  }
  // A file without a record, or a record without a file, gives nothing to prove ownership with, so
  // the slot counts as taken.
  if (!current || !record) return send_fail(SendError::numbered(Kind::autoloop_taken, loop.slot));
  auto facts = read_autoloop_file(loop.slot, *current, record, table);
  if (!facts) return send_fail(SendError::autoloop_format(name, facts.error()));
  // Own is tested before factory because the answer decides more than permission: only an own
  // autoloop has its present bytes passed to the build.
  if (own_autoloop_entry(log, loop.slot, facts->project_fingerprint, record->name, record->bars)) {
    slot.replaced.kind = Replaced::Kind::own;
  } else if (facts->factory_match) {
    slot.replaced = {Replaced::Kind::factory, *facts->factory_match};
  } else {
    return send_fail(SendError::numbered(Kind::autoloop_taken, loop.slot));
  }
  return slot;
}

// The guard runs before anything is created. A folder that already exists is no error, so the
// error code is tested and not the returned bool.
SendResult<void> make_backup_folder(const fs::path& folder) {
  if (auto guarded = check_write_path(folder); !guarded) return send_fail(SendError::io(folder, guarded.error().message));
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return send_fail(SendError::io(folder, error.message()));
  return {};
}

// Step 15: every file the send may change copied, once as the first copy ever and once
// under the send's number; then what the log keeps of each file that changes.
SendResult<std::vector<FileEntry>> back_up(const fs::path& folder, const std::vector<FileChange>& changes, std::uint64_t n) {
  const fs::path first = folder / "first-autoloops";
  const std::string before_folder = "autoloops-before-" + std::to_string(n);
  LUMVIK_TRY_VOID(make_backup_folder(first));
  LUMVIK_TRY_VOID(make_backup_folder(folder / before_folder));
  std::error_code error;
  for (const FileChange& change : changes) {
    // A change without `before` creates its file, so there is nothing to copy.
    if (!change.before) continue;
    const bool venue = change.name == kVenueFileName;
    const fs::path first_copy = venue ? folder / "first.bin" : first / change.name;
    // The status of the link itself is asked for, so even a link whose target is gone counts as
    // present and the first copy is not written again.
    if (!fs::exists(fs::symlink_status(first_copy, error))) LUMVIK_TRY_VOID(write_backup_file(first_copy, *change.before));
    const fs::path copy = venue ? folder / before_backup_name(n) : folder / before_folder / change.name;
    LUMVIK_TRY_VOID(write_backup_file(copy, *change.before));
  }
  std::vector<FileEntry> files;
  for (const FileChange& change : changes) {
    // A file that stays the same has been copied above but gets no log entry. This happens to the
    // second index file when only slots up to 32 are sent.
    if (change.is_no_op()) continue;
    // A change without `after` gets an empty hash text, not the hash of zero bytes.
    FileEntry entry{change.name, std::nullopt, std::nullopt, change.after ? sha256_hex(*change.after) : std::string()};
    if (change.before) {
      // Kept relative to the backup folder: for send 7 an autoloop file is logged under
      // autoloops-before-7/.
      entry.backup = change.name == kVenueFileName ? before_backup_name(n) : before_folder + "/" + change.name;
      entry.before_sha256 = sha256_hex(*change.before);
    }
    files.push_back(std::move(entry));
  }
  return files;
}

// Step 17: SoundSwitch still closed and every file as the send read it, then the writes.
SendResult<void> recheck_and_write(const fs::path& project, VenueBytes old_venue, const std::vector<FileChange>& changes,
                                   const SendContext& context) {
  LUMVIK_TRY_VOID(check_not_running(context));
  // The venue file is compared on its own because it is missing from `changes` when its bytes stay
  // the same, though the autoloops were still built from it.
  LUMVIK_TRY(venue, read_send_file(project, kVenueFileName));
  if (!venue || !std::ranges::equal(*venue, old_venue)) return send_fail(SendError::of(Kind::changed_while_sending));
  for (const FileChange& change : changes) {
    LUMVIK_TRY(now, read_send_file(project, change.name));
    // Both sides are optional, so a file that was absent must still be absent; one that has
    // appeared since stops the send as well.
    if (now != change.before) return send_fail(SendError::of(Kind::changed_while_sending));
  }
  return write_send_files(project, changes, context.faults);
}

SendResult<void> check_requests(const std::vector<AutoloopToSend>& loops) {
  if (loops.empty()) return send_fail(SendError::invalid("no autoloops"));
  std::set<std::uint32_t> slots;
  for (const AutoloopToSend& loop : loops) {
    if (auto failure = validate_autoloop(loop)) return send_fail(SendError::invalid(*failure));
    // Two autoloops for one slot would both be judged by the same file on disk and yield two
    // changes to it.
    if (!slots.insert(loop.slot).second) return send_fail(SendError::invalid("a slot twice"));
  }
  return {};
}

}  // namespace

SendResult<std::vector<AutoloopSendAnswer>> send_autoloops(const fs::path& backups_root, std::string_view path,
                                                           const std::vector<AutoloopToSend>& loops,
                                                           const SendContext& context, const FactoryTable& shipped) {
  LUMVIK_TRY_VOID(check_requests(loops));
  LUMVIK_TRY_VOID(check_not_running(context));
  auto project = read_project(path);
  if (!project) return send_fail(SendError::venue_read(std::move(project.error())));
  LUMVIK_TRY_VOID(check_project_version(*project));
  const fs::path& folder_of_project = project->path;
  // A view into `project`, which therefore has to live until the final recheck has compared
  // against it.
  const VenueBytes old_venue = project->venue_file.view();
  LUMVIK_TRY(folder, project_backup_dir(backups_root, *project));
  LUMVIK_TRY(log, read_send_log(folder));
  const ProjectFactoryTable table = project_factory_table(old_venue, shipped);
  LUMVIK_TRY(first, read_index_copy(folder_of_project, kIndexFileName));
  LUMVIK_TRY(second, read_index_copy(folder_of_project, kIndexExFileName));

  LUMVIK_TRY(choices, choose_positions(old_venue, loops, log));
  // Starts as a plain copy, so a send without aims builds on the venue as it is.
  FileBytes new_venue(old_venue.begin(), old_venue.end());
  std::vector<PlacedPosition> placed;
  if (!choices.empty()) {
    // No looks are passed, only Positions. The result has to list reused and new ones in the order
    // of `choices`, since the loop below hands them out by that order.
    LUMVIK_TRY(edit, apply_looks(old_venue, {}, choices));
    new_venue = std::move(edit.bytes);
    placed = std::move(edit.added_positions);
  }
  std::vector<FileChange> changes;
  // Left out when nothing in the venue file changed; it is then neither backed up nor written.
  if (!std::ranges::equal(new_venue, old_venue)) {
    changes.push_back({std::string(kVenueFileName), FileBytes(old_venue.begin(), old_venue.end()), new_venue});
  }

  std::vector<AutoloopEntry> records;
  // Runs on across autoloops: if the first has two aims and the second one, they take entries 0
  // and 1, then 2.
  std::size_t next_placed = 0;
  for (const AutoloopToSend& loop : loops) {
    LUMVIK_TRY(slot, classify_slot(folder_of_project, loop, first, second, table, log));
    std::vector<SentPosition> positions;
    std::vector<Guid> ids;
    for (const AimToSend& aim : loop.aims) {
      if (next_placed >= placed.size()) break;
      const PlacedPosition& p = placed[next_placed++];
      const auto bytes = std::span<const std::uint8_t>(new_venue).subspan(p.bytes.start, p.bytes.end - p.bytes.start);
      positions.push_back({fmt_guid(p.id), aim.name, sha256_hex(bytes)});
      ids.push_back(p.id);
    }
    // Catches the early break above: an aim left without a Position stops the send before any
    // backup is made.
    if (positions.size() != loop.aims.size()) return send_fail(SendError::check("a Position per aim"));
    const bool own = slot.replaced.kind == Replaced::Kind::own;
    std::optional<std::span<const std::uint8_t>> existing;
    // Points into `slot.current`, so that must not be moved until the autoloop is built; the move
    // comes at the end of the loop.
    if (own) existing = std::span<const std::uint8_t>(*slot.current);
    LUMVIK_TRY(built, build_autoloop(new_venue, existing, loop, ids));
    IndexCopy& index = loop.slot <= 32 ? first : second;
    // Builds on `working`, not `before`: with slots 3 and 5 in one send, the record for 5 must be
    // added to the bytes that already hold the one for 3.
    LUMVIK_TRY(updated, write_index_files(index.working, loop));
    index.working = std::move(updated);
    // Reading the built bytes back shows that they parse, and gives the fingerprint that
    // classify_slot compares on a later send to recognise the slot as its own.
    auto facts = read_autoloop_file(loop.slot, built.bytes, nullptr, table);
    if (!facts) return send_fail(SendError::check("autoloop read back"));
    records.push_back({fmt_guid(loop.venue), loop.slot, loop.name, loop.bars, sha256_hex(built.bytes),
                       facts->project_fingerprint, slot.replaced, std::move(positions), loop.fingerprint});
    // Comes after the hash and the fingerprint, because both byte buffers are moved out here.
    changes.push_back({autoloop_file_name(loop.slot), std::move(slot.current), std::move(built.bytes)});
  }
  // Both index files go last and are added even if unchanged, so the recheck covers them as well.
  for (const IndexCopy* index : {&first, &second}) {
    changes.push_back({std::string(index->name), index->before, index->working});
  }

  // Every slot has been accepted and every file built by now, so a refusal above leaves no backups
  // of this send behind.
  const std::uint64_t n = next_backup_number(folder, log, context.time_ms);
  LUMVIK_TRY(files, back_up(folder, changes, n));
  // The looks and the single backup name stay empty, as the backups are named per file in `files`.
  // `records` is copied because the answers are made from it below.
  StoredEntry entry{n, {}, "", sha256_hex(old_venue), sha256_hex(new_venue), std::nullopt, records, std::move(files)};
  LUMVIK_TRY_VOID(write_logged(folder, log, std::move(entry), context,
                               [&] { return recheck_and_write(folder_of_project, old_venue, changes, context); }));

  std::vector<AutoloopSendAnswer> answers;
  for (const AutoloopEntry& record : records) {
    AutoloopSendAnswer answer{record.slot, record.replaced, {}};
    for (const SentPosition& p : record.positions) answer.positions.push_back(p.id);
    answers.push_back(std::move(answer));
  }
  return answers;
}

}  // namespace lumvik
