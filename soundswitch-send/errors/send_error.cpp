/*
 * Gives a send error its two outward forms: a sentence for people and a short code for programs.
 * Both switch on `kind` and read just the fields that belong to it, so an error has to be built
 * with the values its kind needs. Errors of the venue reader and of a venue section keep their own
 * wording and code, which are passed through. The switches have no default, so a new kind needs a
 * case in both.
 */
#include "soundswitch-send/errors/send_error.h"

#include "core/base/format_text.h"

namespace lumvik {

// The cell, slot, node and bar numbers come from `number` and `second`, whose meaning changes with
// the kind: `second` is a node for `unknown_cell_node` and a bar count for `length_differs`.
std::string SendError::message() const {
  switch (kind) {
    case Kind::invalid: return format_text("the look can't be sent: {}", text);
    case Kind::soundswitch_running: return "SoundSwitch is open";
    case Kind::cant_tell_if_running: return "can't tell whether SoundSwitch is open";
    case Kind::unknown_version:
      // A project without a version gets its own sentence, which also keeps the empty optional
      // from being dereferenced below.
      if (!version) return "the project doesn't say its SoundSwitch version";
      return format_text("the project is from SoundSwitch {}.{}.{}; lumvik knows 2.11", version->major, version->minor,
                         version->hotfix);
    case Kind::venue_read: return read.text();
    case Kind::venue_section: return section.message();
    case Kind::unknown_cell: return format_text("cell {} isn't in the venue", number);
    case Kind::unknown_cell_node: return format_text("cell {} with node {} isn't in the venue", number, second);
    case Kind::position_cell_gone:
      return format_text("the Position cell {} takes isn't in the project, or has no pan and tilt for it", number);
    case Kind::slot_taken: return format_text("slot {} holds a look lumvik didn't write", number);
    case Kind::unknown_node: return format_text("node {} isn't in the venue's tree", number);
    case Kind::position_gone: return format_text("Position {} isn't in the project", fmt_guid(id));
    case Kind::autoloop_taken: return format_text("autoloop {} is the DJ's: lumvik didn't write it", number);
    case Kind::empty_slot_not_known: return format_text("autoloop {} is empty in a way lumvik doesn't fill yet", number);
    case Kind::length_differs:
      return format_text("autoloop {} has cues for another venue and is {} bars long", number, second);
    case Kind::autoloop_format: return format_text("{}: {}", file_name, format.text());
    case Kind::changed_while_sending: return "the venue file changed while the look was sent";
    case Kind::write_did_not_stick: return "a file read back wasn't what was written";
    case Kind::write_failed_restored:
      // The cause comes first and the state of the files after it. Without an `inner` error the
      // cause is simply empty, so the pointer may be null.
      return format_text("{}; every file written is back as it was", inner ? inner->message() : std::string());
    case Kind::write_failed_not_restored:
      return format_text("{}; a file of the send couldn't be put back, and Undo Send has the backups",
                         inner ? inner->message() : std::string());
    // `text` names the failed check, as in "the new venue file failed a check (header size);
    // nothing was written".
    case Kind::check: return format_text("the new venue file failed a check ({}); nothing was written", text);
    case Kind::nothing_to_undo: return "no send to undo";
    case Kind::not_last_send: return "the last send isn't the one asked to undo";
    case Kind::changed_since_send: return "the venue file changed after the last send";
    case Kind::backup_missing: return "the backup of the last send is missing or damaged";
    // The path is added here, so `text` should hold the system's reason without it.
    case Kind::io: return format_text("{}: {}", path.string(), text);
  }
  // Reached just when `kind` holds a value outside the enum; the result is then an empty string.
  return {};
}

// Coarser than the message: several kinds share a code where the page needs no finer split. The
// codes are literals or come from the nested error's `code()`, and the pages match on them, so
// changing one changes what they see.
std::string_view SendError::code() const {
  switch (kind) {
    case Kind::invalid: return "invalid";
    case Kind::soundswitch_running: return "soundswitch-running";
    case Kind::cant_tell_if_running: return "cant-tell-if-running";
    case Kind::unknown_version: return "unknown-version";
    case Kind::venue_read: return read.kind_code();
    case Kind::venue_section: return section.code();
    // A missing cell, a cell with the wrong node and a missing node share one code; just the
    // message tells them apart.
    case Kind::unknown_cell:
    case Kind::unknown_cell_node:
    case Kind::unknown_node: return "unknown-light";
    case Kind::position_cell_gone:
    case Kind::position_gone: return "position-gone";
    case Kind::slot_taken:
    case Kind::autoloop_taken: return "slot-taken";
    case Kind::empty_slot_not_known: return "empty-slot-not-known";
    case Kind::length_differs: return "length-differs";
    case Kind::autoloop_format: return "autoloop-format";
    case Kind::changed_while_sending: return "changed-while-sending";
    case Kind::write_did_not_stick: return "write-did-not-stick";
    // A wrapped failure reports how the restore ended, not the code of its cause. The cause
    // appears in the message alone.
    case Kind::write_failed_restored: return "write-failed-restored";
    case Kind::write_failed_not_restored: return "write-failed-not-restored";
    case Kind::check: return "check";
    case Kind::nothing_to_undo: return "nothing-to-undo";
    case Kind::not_last_send: return "not-last-send";
    case Kind::changed_since_send: return "changed-since-send";
    case Kind::backup_missing: return "backup-missing";
    case Kind::io: return "io";
  }
  return {};
}

}  // namespace lumvik
