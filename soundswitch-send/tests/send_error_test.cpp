// Every send error's message and code, nested ones included.
#include <gtest/gtest.h>

#include "sample_venue.h"
#include "soundswitch-send/errors/send_error.h"

namespace lumvik {
namespace {

using Kind = SendError::Kind;

// Each row pairs an error with the exact message and code it must give. Codes are coarser than
// kinds: an unknown cell, an unknown cell and node, and an unknown node all give "unknown-light",
// and a taken slot and a taken autoloop both give "slot-taken". Only the message tells such errors
// apart, so both texts are checked.
TEST(SendErrors, give_each_kind_its_message_and_code) {
  Guid ordered;
  // Sixteen different byte values make any swap or reordering visible in the printed id.
  for (std::uint8_t i = 0; i < 16; ++i) ordered.bytes[i] = i;
  // The first three groups of a GUID are stored with their low byte first, so bytes 00 01 02 03
  // print as 03020100, 04 05 as 0504 and 06 07 as 0706. The last eight bytes print in stored
  // order.
  const std::string id = "03020100-0504-0706-0809-0a0b0c0d0e0f";
  // Used both on its own and inside the wrapping rows. A wrapped error's message starts with the
  // inner message and adds what became of the files after a semicolon, while its code is the
  // wrapper's: "write-failed-restored", not "io".
  const auto io = SendError::io("/p/SoundSwitchVenues.bin", "No space left on device");
  // Expected texts are std::string, not literals, because many rows join in the id built above.
  // The two venue_read rows take their expected message from VenueReadError itself, so they check
  // that its text passes through unchanged, not how it is worded.
  const struct {
    // For numbered errors the order of the numbers matters: (unknown_cell_node, 12, 7) is cell 12
    // with node 7, and (length_differs, 40, 16) is autoloop 40 at 16 bars. A version prints three
    // of its four numbers, so {2, 10, 0, 9} reads as 2.10.0, and a project without a version has a
    // sentence of its own.
    SendError error;
    std::string message;
    std::string code;
  } cases[] = {
      {SendError::invalid("name"), "the look can't be sent: name", "invalid"},
      {SendError::of(Kind::soundswitch_running), "SoundSwitch is open", "soundswitch-running"},
      {SendError::of(Kind::cant_tell_if_running), "can't tell whether SoundSwitch is open", "cant-tell-if-running"},
      {SendError::unknown_version(SoundSwitchVersion{2, 10, 0, 9}), "the project is from SoundSwitch 2.10.0; lumvik knows 2.11", "unknown-version"},
      {SendError::unknown_version(std::nullopt), "the project doesn't say its SoundSwitch version", "unknown-version"},
      {SendError::venue_read(VenueReadError::too_big("/p/SoundSwitchVenues.bin")), VenueReadError::too_big("/p/SoundSwitchVenues.bin").text(), "too-big"},
      {SendError::venue_read(VenueReadError::kept_changing("/p/x")), VenueReadError::kept_changing("/p/x").text(), "kept-changing"},
      {SendError::venue_section({VenueSectionError::Kind::no_venue, ordered, 0}), "no venue " + id + " in the venue file", "no-venue"},
      {SendError::venue_section({VenueSectionError::Kind::no_slots, ordered, 0}), "no Static Look slots for venue " + id, "no-slots"},
      {SendError::venue_section({VenueSectionError::Kind::two_slot_runs, ordered, 0}), "two runs of Static Look slots for venue " + id, "slots"},
      {SendError::venue_section({VenueSectionError::Kind::slot_unreadable, ordered, 33}), "venue " + id + "'s slot 33 doesn't read as the format says", "slots"},
      {SendError::venue_section({VenueSectionError::Kind::no_position_list, {}, 0}), "no Position list that reads whole", "positions"},
      {SendError::venue_section({VenueSectionError::Kind::two_position_lists, {}, 0}), "two Position lists", "positions"},
      {SendError::venue_section({VenueSectionError::Kind::header_too_short, {}, 0}), "the venue file's header is too short", "header"},
      {SendError::venue_section({VenueSectionError::Kind::tree_unreadable, ordered, 0}), "venue " + id + "'s lights don't read as one tree", "tree"},
      {SendError::venue_section({VenueSectionError::Kind::no_attribute_cues, {}, 0}), "no list of attribute cues that reads whole", "attribute-cues"},
      {SendError::venue_section({VenueSectionError::Kind::two_attribute_cue_lists, {}, 0}), "two lists of attribute cues", "attribute-cues"},
      {SendError::numbered(Kind::unknown_cell, 12), "cell 12 isn't in the venue", "unknown-light"},
      {SendError::numbered(Kind::unknown_cell_node, 12, 7), "cell 12 with node 7 isn't in the venue", "unknown-light"},
      {SendError::numbered(Kind::position_cell_gone, 4), "the Position cell 4 takes isn't in the project, or has no pan and tilt for it", "position-gone"},
      {SendError::numbered(Kind::slot_taken, 5), "slot 5 holds a look lumvik didn't write", "slot-taken"},
      {SendError::numbered(Kind::unknown_node, 7), "node 7 isn't in the venue's tree", "unknown-light"},
      {SendError::position_gone(ordered), "Position " + id + " isn't in the project", "position-gone"},
      {SendError::numbered(Kind::autoloop_taken, 40), "autoloop 40 is the DJ's: lumvik didn't write it", "slot-taken"},
      {SendError::numbered(Kind::empty_slot_not_known, 40), "autoloop 40 is empty in a way lumvik doesn't fill yet", "empty-slot-not-known"},
      {SendError::numbered(Kind::length_differs, 40, 16), "autoloop 40 has cues for another venue and is 16 bars long", "length-differs"},
      {SendError::autoloop_format("SSAutoLoop40.ssfile", FormatError::not_soundswitch()), "SSAutoLoop40.ssfile: not a SoundSwitch file (its first four bytes)", "autoloop-format"},
      {SendError::of(Kind::changed_while_sending), "the venue file changed while the look was sent", "changed-while-sending"},
      {SendError::of(Kind::write_did_not_stick), "a file read back wasn't what was written", "write-did-not-stick"},
      {SendError::wrapping(Kind::write_failed_restored, io), "/p/SoundSwitchVenues.bin: No space left on device; every file written is back as it was", "write-failed-restored"},
      {SendError::wrapping(Kind::write_failed_not_restored, io), "/p/SoundSwitchVenues.bin: No space left on device; a file of the send couldn't be put back, and Undo Send has the backups", "write-failed-not-restored"},
      {SendError::wrapping(Kind::write_failed_restored, SendError::of(Kind::write_did_not_stick)), "a file read back wasn't what was written; every file written is back as it was", "write-failed-restored"},
      {SendError::check("look read back"), "the new venue file failed a check (look read back); nothing was written", "check"},
      {SendError::of(Kind::nothing_to_undo), "no send to undo", "nothing-to-undo"},
      {SendError::of(Kind::not_last_send), "the last send isn't the one asked to undo", "not-last-send"},
      {SendError::of(Kind::changed_since_send), "the venue file changed after the last send", "changed-since-send"},
      {SendError::of(Kind::backup_missing), "the backup of the last send is missing or damaged", "backup-missing"},
      {io, "/p/SoundSwitchVenues.bin: No space left on device", "io"},
  };
  for (const auto& c : cases) {
    // Needs no extra text, because a mismatch already prints both messages.
    EXPECT_EQ(c.error.message(), c.message);
    // The message is added because rows share codes: a mismatch on "slots" alone wouldn't say
    // whether the two slot runs or the unreadable slot failed.
    EXPECT_EQ(c.error.code(), c.code) << c.message;
  }
}

}  // namespace
}  // namespace lumvik
