// The autoloop send on generated projects: the slot classes it fills or refuses, what stays
// on disk (files, index records, backups, the log), resends that reuse their Positions, and
// the slot listing the send panel reads.
#include <gtest/gtest.h>

#include "autoloop_project.h"
#include "soundswitch-send/autoloops/slot_states.h"
#include "soundswitch-send/send/autoloop_send.h"
#include "soundswitch/format/container_reader.h"
#include "soundswitch/format/factory_banks.h"
#include "soundswitch/generator/sample_factory.h"
#include "soundswitch/project/project_files.h"

namespace lumvik {
namespace {

using namespace testing;
using nlohmann::json;
using Bytes = std::vector<std::uint8_t>;

// The time given here ends up in the backup names: a send at 1000 leaves autoloops-before-1000,
// and before-1000.bin when the venue file changes. Tests that send twice therefore give each send
// its own time. The table decides which files count as factory autoloops, so the factory tests
// pass their own.
SendResult<std::vector<AutoloopSendAnswer>> send(const ProjectFixture& fixture, std::vector<AutoloopToSend> loops,
                                                  std::uint64_t time = 1000, const FactoryTable& table = shipped_factory_table()) {
  return send_autoloops(fixture.backups(), fixture.project().string(), loops, closed(time), table);
}

// An autoloop aimed at the wash's head, its cue on the wash's track.
AutoloopToSend aimed(std::uint32_t slot, double pan = 0.5) {
  AutoloopToSend loop = lit_autoloop(kClub, slot, 21);
  // The aim is what makes a send need a Position and so touch the venue file. Only this pan
  // differs between aimed(40) and aimed(40, 0.75), which is how the resend test gets first the
  // same Position and then a new one.
  loop.aims = {aim_at(pan)};
  loop.tracks[0].positions = {{0, 2400, {{0, std::nullopt, 0u}}}};
  return loop;
}

const std::string kBuiltIn = std::string(kBuiltInVenueGuids[0]);

// Slot 40 holding the shipped autoloop of slot 40, and the table that knows it.
json factory_slot_description() {
  // The record carries the name default_autoloop_name gives for the slot, unlike the made-up
  // "DJ's" of the refusal test.
  return json{{"autoloops", json::array({json{{"slot", 40}, {"name", *default_autoloop_name(40)}, {"venues", {kBuiltIn}}}})}};
}
FactoryTable factory_table() {
  // The table knows slot 40 alone. The tests that pass it see the factory kind only while the
  // fixture's file for slot 40 agrees with this sample, so the shape numbers can't be changed here
  // on their own.
  return generator::factory_table_of({{40, generator::sample_autoloop({{built_in_venues()[0]}, 2, 3, 1, 16, 13, 40})}});
}

TEST(AutoloopSend, fills_an_empty_slot_and_keeps_backups_and_the_entry) {
  ProjectFixture fixture;
  const auto before = project_hashes(fixture);
  // Read before the send, because both backup folders must hold the index file as it was then, not
  // as the send leaves it.
  const Bytes ex_before = file_bytes(fixture.project() / kIndexExFileName);
  AutoloopToSend loop = lit_autoloop(kClub, 40, 30);
  loop.fingerprint = "fe01";
  const auto sent = send(fixture, {loop});
  ASSERT_TRUE(sent) << sent.error().message();
  ASSERT_EQ(sent->size(), 1u);
  EXPECT_EQ((*sent)[0].slot, 40u);
  EXPECT_EQ((*sent)[0].replaced.kind, Replaced::Kind::empty);
  // This loop was given no aims, so the answer lists no Position; aimed() covers the other case.
  EXPECT_TRUE((*sent)[0].positions.empty());

  const IndexFile ex = index_of(fixture, kIndexExFileName);
  ASSERT_EQ(ex.records.size(), 1u);
  // Records count slots from 0 while requests and file names count from 1: slot 40 is index 39
  // here and SSAutoLoop40.ssfile on disk.
  EXPECT_EQ(ex.records[0].slot_index, 39u);
  EXPECT_EQ(ex.records[0].name, "Pulse");
  // Slot 40 belongs to bank 0, since (40 - 33) / 24 is 0. A record alone is not enough: the bank's
  // list must name the slot as well.
  EXPECT_TRUE(std::find(ex.bank_lists[0].begin(), ex.bank_lists[0].end(), 39u) != ex.bank_lists[0].end());
  const auto file = read_container(file_bytes(fixture.project() / "SSAutoLoop40.ssfile"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->sections.size(), 1u);

  const fs::path folder = backup_folder_of(fixture);
  EXPECT_EQ(file_bytes(folder / "autoloops-before-1000" / kIndexExFileName), ex_before);
  // On the first send the numbered backup and the first-autoloops one hold the same bytes, both
  // from before lumvik changed anything.
  EXPECT_EQ(file_bytes(folder / "first-autoloops" / kIndexExFileName), ex_before);
  EXPECT_TRUE(fs::exists(folder / "autoloops-before-1000" / kIndexFileName));  // unchanged files are copied too
  EXPECT_FALSE(fs::exists(folder / "before-1000.bin"));  // no Position: the venue file is left alone
  const SendLog log = log_of(fixture);
  ASSERT_EQ(log.size(), 1u);
  // These two hashes stay equal although two other files changed; those are logged under files,
  // each in its own entry.
  EXPECT_EQ(log[0].before_sha256, log[0].after_sha256);
  ASSERT_EQ(log[0].autoloops.size(), 1u);
  EXPECT_EQ(log[0].autoloops[0].fingerprint, "fe01");
  ASSERT_EQ(log[0].files.size(), 2u);  // the new autoloop file and the Ex index file
  EXPECT_EQ(log[0].files[0].name, "SSAutoLoop40.ssfile");
  // The autoloop file did not exist before the send, so there was nothing to copy and its entry
  // names no backup.
  EXPECT_FALSE(log[0].files[0].backup);
  EXPECT_EQ(log[0].files[1].backup, "autoloops-before-1000/SoundSwitchAutoLoopsEx.bin");
  EXPECT_EQ(project_hashes(fixture).at(std::string(kVenueFileName)), before.at(std::string(kVenueFileName)));
}

TEST(AutoloopSend, a_resend_is_own_reuses_its_positions_and_leaves_the_venue_file) {
  ProjectFixture fixture;
  const auto first = send(fixture, {aimed(40)}, 1000);
  ASSERT_TRUE(first) << first.error().message();
  ASSERT_EQ((*first)[0].positions.size(), 1u);
  // Taken after the first send, which added the Position. The resend has to be compared with this
  // state, not with the fixture's original file.
  const Bytes venue_after_first = file_bytes(fixture.venue_file());
  const fs::path folder = backup_folder_of(fixture);
  EXPECT_TRUE(fs::exists(folder / "before-1000.bin"));

  const auto again = send(fixture, {aimed(40)}, 2000);
  ASSERT_TRUE(again) << again.error().message();
  EXPECT_EQ((*again)[0].replaced.kind, Replaced::Kind::own);
  // The resend finds the Position the first send stored and answers with it again. Were a new one
  // added each time, the venue file would grow with every resend and the next two checks would
  // fail.
  EXPECT_EQ((*again)[0].positions, (*first)[0].positions);
  EXPECT_EQ(file_bytes(fixture.venue_file()), venue_after_first);
  EXPECT_FALSE(fs::exists(folder / "before-2000.bin"));
  // Nothing changed: the entry is logged without files.
  const SendLog log = log_of(fixture);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[1].files.empty());
  // The empty list is left out of the log text altogether, rather than written as an empty array.
  EXPECT_EQ(send_log_text({log[1]}).find("\"files\""), std::string::npos);

  // Another tilt is another Position.
  const auto moved = send(fixture, {aimed(40, 0.75)}, 3000);
  ASSERT_TRUE(moved) << moved.error().message();
  EXPECT_NE((*moved)[0].positions, (*first)[0].positions);
  EXPECT_NE(file_bytes(fixture.venue_file()), venue_after_first);
}

TEST(AutoloopSend, replaces_a_factory_autoloop_with_the_request_venue_alone) {
  ProjectFixture fixture(factory_slot_description());
  const auto sent = send(fixture, {lit_autoloop(kClub)}, 1000, factory_table());
  ASSERT_TRUE(sent) << sent.error().message();
  // The answer names the shipped autoloop that was replaced as well as the kind, here number 40.
  EXPECT_EQ((*sent)[0].replaced, (Replaced{Replaced::Kind::factory, 40}));
  const auto file = read_container(file_bytes(fixture.project() / "SSAutoLoop40.ssfile"));
  // The file held a section for the built-in venue. The send writes the file anew instead of
  // adding to it, so only the requested venue's section is left.
  ASSERT_EQ(file->sections.size(), 1u);
  EXPECT_EQ(file->sections[0].venue, kClub);
  // The renamed record keeps its bank and place.
  EXPECT_EQ(index_of(fixture, kIndexExFileName).records[0].name, "Pulse");
}

TEST(AutoloopSend, refuses_requests_and_slots_it_must_not_touch) {
  // Three occupied slots, each refused for its own reason: 41 has a file and a record but no
  // logged send, 42 has a file the index doesn't list, and 43 has a file that can't be read.
  ProjectFixture fixture(json{{"autoloops", json::array({json{{"slot", 41}, {"name", "DJ's"}, {"venues", {kBuiltIn}}},
                                                         json{{"slot", 42}, {"name", "No record"}, {"indexed", false}},
                                                         json{{"slot", 43}, {"name", "Broken"}, {"breakField", 3}}})}});
  const auto before = project_hashes(fixture);
  // Used twice below. Next to a kClub loop for slot 44 it shows that a repeated slot is refused
  // even when the venues differ; alone it reaches the check for a missing venue, because slot 44
  // itself is free.
  AutoloopToSend other_venue = lit_autoloop(kVenueB, 44);
  struct Case {
    const char* title;
    std::vector<AutoloopToSend> loops;
    std::string code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"nothing to send", {}, "invalid", "the look can't be sent: no autoloops"},
      {"a slot twice", {lit_autoloop(kClub, 44), other_venue}, "invalid", "the look can't be sent: a slot twice"},
      {"an empty slot of the first file", {lit_autoloop(kClub, 10)}, "empty-slot-not-known",
       "autoloop 10 is empty in a way lumvik doesn't fill yet"},
      {"the DJ's autoloop", {lit_autoloop(kClub, 41)}, "slot-taken", "autoloop 41 is the DJ's: lumvik didn't write it"},
      {"a file without a record", {lit_autoloop(kClub, 42)}, "slot-taken", "autoloop 42 is the DJ's: lumvik didn't write it"},
      {"a file that doesn't read", {lit_autoloop(kClub, 43)}, "autoloop-format", ""},
      {"a venue the file lacks", {other_venue}, "no-venue", "no venue b0000000-0000-4000-8000-00000000000b in the venue file"},
  };
  // All cases share one fixture, which works only because a refusal leaves nothing behind. A case
  // that wrote something would show in the hash and log checks after the loop.
  for (const Case& c : cases) {    const auto sent = send(fixture, c.loops);
    ASSERT_FALSE(sent) << c.title;
    EXPECT_EQ(sent.error().code(), c.code) << c.title << ": " << sent.error().message();
    // An empty message marks the case whose text depends on the reader; only its file name prefix
    // is compared, further down.
    if (!c.message.empty()) {
      EXPECT_EQ(sent.error().message(), c.message) << c.title;
    }
    if (c.code == "autoloop-format") {
      EXPECT_TRUE(sent.error().message().starts_with("SSAutoLoop43.ssfile: ")) << c.title;
    }
  }
  EXPECT_EQ(project_hashes(fixture), before);
  EXPECT_TRUE(log_of(fixture).empty());

  // No autoloops is refused before SoundSwitch is asked about.
  SendContext running = closed();
  // With SoundSwitch reported as open, the code that comes back tells which check ran first: an
  // empty request still gives "invalid", a good one gives "soundswitch-running".
  running.running = [] { return Running::yes; };
  EXPECT_EQ(send_autoloops(fixture.backups(), fixture.project().string(), {}, running).error().code(), "invalid");
  EXPECT_EQ(send_autoloops(fixture.backups(), fixture.project().string(), {lit_autoloop(kClub)}, running).error().code(),
            "soundswitch-running");

  // Without the Ex index file, whatever the slot: "io" naming its path.
  fs::remove(fixture.project() / kIndexExFileName);
  // Slot 41 was "slot-taken" in the cases above. Getting "io" for it now shows that the index file
  // is read before the slot is judged.
  const auto missing = send(fixture, {lit_autoloop(kClub, 41)});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code(), "io");
  // The message holds the resolved path, which differs from the fixture's own when its folder is
  // reached through a link; hence canonical.
  EXPECT_NE(missing.error().message().find((fs::canonical(fixture.project()) / kIndexExFileName).string()), std::string::npos)
      << missing.error().message();
}

TEST(AutoloopSend, fails_whole_when_soundswitch_starts_before_the_write) {
  ProjectFixture fixture;
  const auto before = project_hashes(fixture);
  bool open = false;
  SendContext context = closed();
  // The answer changes in the middle of the send: the first check sees No and lets it start, then
  // the hook that runs after the log is written flips the flag, so the next check sees Yes. By
  // then the entry is on disk, so the empty log at the end shows that it was taken out again.
  context.running = [&] { return open ? Running::yes : Running::no; };
  context.after_log_write = [&] { open = true; };
  const auto sent = send_autoloops(fixture.backups(), fixture.project().string(), {aimed(40)}, context);
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error().message(), "SoundSwitch is open");
  EXPECT_EQ(project_hashes(fixture), before);
  EXPECT_TRUE(log_of(fixture).empty());
}

// The slot listing.

const AutoloopSlot& slot(const std::vector<AutoloopSlot>& slots, std::uint32_t n) { return slots.at(n - 1); }

TEST(AutoloopSlots, lists_a_factory_shaped_project) {
  ProjectFixture fixture;
  const auto slots = list_autoloop_slots(fixture.backups(), fixture.project().string());
  ASSERT_TRUE(slots) << slots.error().message();
  ASSERT_EQ(slots->size(), 128u);
  for (std::uint32_t n = 1; n <= 128; ++n) {
    const AutoloopSlot& s = slot(*slots, n);
    EXPECT_EQ(s.number, n);
    EXPECT_EQ(s.state, n <= 32 ? SlotState::empty_not_filled : SlotState::empty) << n;
    if (n <= 32) {
      EXPECT_EQ(s.reason, NotFilledReason::first_file);
    }
    // The first file's 32 slots go 8 to a bank, the Ex file's 96 go 24 to a bank, over the same
    // four banks. Slot 40 gives 7 / 24 = 0, slot 57 gives 24 / 24 = 1 and slot 128 gives 95 / 24 =
    // 3.
    EXPECT_EQ(s.bank, n <= 32 ? (n - 1) / 8 : (n - 33) / 24) << n;
    EXPECT_EQ(s.bank_name, std::string(factory_bank_name(s.bank)));
    EXPECT_FALSE(s.name);
  }
  // Bank 0 in factory order: slots 1 to 8 listed, then 33 to 56 fillable.
  EXPECT_EQ(slot(*slots, 1).place, 1u);
  // Places count from 1 through the whole bank, across both files: slots 1 to 8 take places 1 to
  // 8, so the first Ex slot follows at 9.
  EXPECT_EQ(slot(*slots, 33).place, 9u);
  EXPECT_EQ(slot(*slots, 40).place, 16u);
  // Bank 1's factory order puts 65 to 80 before 57 to 64.
  EXPECT_EQ(slot(*slots, 65).place, 9u);
  // Slots 65 to 80 fill places 9 to 24, which leaves 25 for slot 57.
  EXPECT_EQ(slot(*slots, 57).place, 25u);
}

TEST(AutoloopSlots, tells_why_an_empty_slot_is_not_filled) {
  ProjectFixture fixture;
  IndexFile first = index_of(fixture, kIndexFileName);
  IndexFile ex = index_of(fixture, kIndexExFileName);
  // Lists hold indexes from 0, so 39 is slot 40. It overwrites the eighth entry, which was slot 8,
  // and this one edit gives two reasons below: still_listed for slot 40 itself and list_order for
  // its neighbour 41.
  first.bank_lists[0][7] = 39;                   // slot 40 still listed, and bank 0 no longer in factory shape
  std::swap(first.bank_lists[1][0], first.bank_lists[1][1]);  // bank 1 out of factory order
  // Index 20 is slot 21, a first-file slot of bank 2, since (21 - 1) / 8 is 2. Slot 90 is in that
  // bank too and stays fillable: a gap is accepted, a wrong order is not.
  std::erase(ex.bank_lists[2], 20u);             // bank 2's Ex list skips an entry but keeps the order
  put_index(fixture, first);
  put_index(fixture, ex);
  const auto slots = list_autoloop_slots(fixture.backups(), fixture.project().string());
  ASSERT_TRUE(slots) << slots.error().message();
  EXPECT_EQ(slot(*slots, 40).reason, NotFilledReason::still_listed);
  EXPECT_EQ(slot(*slots, 41).reason, NotFilledReason::list_order);
  EXPECT_EQ(slot(*slots, 60).state, SlotState::empty_not_filled);
  EXPECT_EQ(slot(*slots, 60).reason, NotFilledReason::list_order);
  EXPECT_EQ(slot(*slots, 90).state, SlotState::empty);

  // A bank named differently in the two files has no name.
  ex.bank_names[3] = "Mine";
  // Only the Ex file gets the new name, so the two files now disagree about bank 3, where slot 110
  // lies: (110 - 33) / 24 is 3. Bank 2, with slot 90, keeps its name.
  put_index(fixture, ex);
  const auto renamed = list_autoloop_slots(fixture.backups(), fixture.project().string());
  EXPECT_FALSE(slot(*renamed, 110).bank_name);
  EXPECT_EQ(slot(*renamed, 90).bank_name, "Smooth");
}

TEST(AutoloopSlots, own_only_while_it_matches_the_newest_logged_send_not_undone) {
  ProjectFixture fixture(factory_slot_description());
  AutoloopToSend loop = lit_autoloop(kClub, 50);
  loop.fingerprint = "aa";
  ASSERT_TRUE(send(fixture, {loop}, 1000));
  loop.fingerprint = "bb";
  // Both sends write the same loop and differ only in fingerprint and time, so "bb" in the listing
  // can only come from the newer log entry.
  ASSERT_TRUE(send(fixture, {loop}, 2000));
  const auto slots = list_autoloop_slots(fixture.backups(), fixture.project().string(), factory_table());
  ASSERT_TRUE(slots) << slots.error().message();
  EXPECT_EQ(slot(*slots, 50).state, SlotState::own);
  EXPECT_EQ(slot(*slots, 50).fingerprint, "bb");
  EXPECT_EQ(slot(*slots, 50).name, "Pulse");
  EXPECT_EQ(slot(*slots, 50).bars, 16u);
  EXPECT_EQ(slot(*slots, 40).state, SlotState::factory);
  EXPECT_EQ(slot(*slots, 40).shipped, 40u);

  // Entries marked undone never make a slot own.
  SendLog log = log_of(fixture);
  // Both entries are marked. The older one logged the same autoloop, so it could still match if
  // only the newer were undone.
  for (StoredEntry& e : log) e.undone_at_ms = 5000;
  ASSERT_TRUE(write_send_log(backup_folder_of(fixture), log));
  EXPECT_EQ(slot(*list_autoloop_slots(fixture.backups(), fixture.project().string()), 50).state, SlotState::other);
  // The marks are cleared again so that the rename below is the only reason left for the slot to
  // stop being own.
  for (StoredEntry& e : log) e.undone_at_ms.reset();
  ASSERT_TRUE(write_send_log(backup_folder_of(fixture), log));

  // Renamed in SoundSwitch: no longer own.
  IndexFile ex = index_of(fixture, kIndexExFileName);
  for (IndexRecord& r : ex.records) {
    // Index 49 is slot 50. Only the record changes, not the autoloop file, and that is enough to
    // lose the own state.
    if (r.slot_index == 49) r.name = "Pulse 2";
  }
  put_index(fixture, ex);
  EXPECT_EQ(slot(*list_autoloop_slots(fixture.backups(), fixture.project().string()), 50).state, SlotState::other);
}

}  // namespace
}  // namespace lumvik
