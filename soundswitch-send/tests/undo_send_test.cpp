// Undoing sends on generated projects: a look send and an autoloop send undone in turn give
// back every file byte for byte; the refusals; force; backups kept under names no later
// undo overwrites, even with the clock set back.
#include <gtest/gtest.h>

#include "autoloop_project.h"
#include "soundswitch-send/send/autoloop_send.h"
#include "soundswitch-send/send/look_send.h"
#include "soundswitch-send/send/undo_send.h"

namespace lumvik {
namespace {

using namespace testing;
using Bytes = std::vector<std::uint8_t>;

// Two times are at play: at_ms names the send to undo by the time it was made, and time is the
// clock when the undo runs, which ends up in the log.
SendResult<UndoAnswer> undo(const ProjectFixture& fixture, std::uint64_t at_ms, bool force, std::uint64_t time) {
  return undo_send(fixture.backups(), fixture.project().string(), at_ms, force, closed(time));
}

// The cue at 0 has no Position and takes aim 0 of the loop's own list, so the test also covers
// undoing a send that carries an aim.
AutoloopToSend aimed_loop(std::uint32_t slot) {
  AutoloopToSend loop = lit_autoloop(kClub, slot, 21);
  loop.aims = {aim_at(0.5)};
  loop.tracks[0].positions = {{0, 2400, {{0, std::nullopt, 0u}}}};
  return loop;
}

// Sends are undone newest first. The hashes taken between the steps show that each undo returns
// the project to the state just before its own send, not simply to some earlier one.
TEST(UndoSend, undoes_an_autoloop_send_then_a_look_send_byte_for_byte) {
  ProjectFixture fixture;
  const auto initial = project_hashes(fixture);
  ASSERT_TRUE(send_looks(fixture.backups(), fixture.project().string(), {red_look(5)}, closed(1000)));
  const auto after_look = project_hashes(fixture);
  ASSERT_TRUE(send_autoloops(fixture.backups(), fixture.project().string(), {aimed_loop(40), lit_autoloop(kClub, 41)},
                             closed(2000)));
  // Without a real change here, the comparison after the undo would pass even if the undo did
  // nothing.
  ASSERT_NE(project_hashes(fixture), after_look);

  // The look send can't be undone while the later autoloop send still stands.
  EXPECT_EQ(undo(fixture, 1000, false, 3000).error().code(), "not-last-send");
  const auto loops = undo(fixture, 2000, false, 3000);
  ASSERT_TRUE(loops) << loops.error().message();
  EXPECT_EQ(loops->at_ms, 2000u);
  EXPECT_TRUE(loops->looks.empty());
  ASSERT_EQ(loops->autoloops.size(), 2u);
  EXPECT_EQ(loops->autoloops[1].slot, 41u);
  EXPECT_EQ(loops->autoloops[1].name, "Pulse");
  EXPECT_EQ(project_hashes(fixture), after_look);

  const auto look = undo(fixture, 1000, false, 4000);
  ASSERT_TRUE(look) << look.error().message();
  ASSERT_EQ(look->looks.size(), 1u);
  EXPECT_EQ(look->looks[0].slot, 5u);
  EXPECT_EQ(project_hashes(fixture), initial);

  // Both sends are now marked undone, so the same request that worked a moment ago finds nothing
  // left.
  EXPECT_EQ(undo(fixture, 1000, false, 5000).error().code(), "nothing-to-undo");
  // Undoing marks an entry and doesn't remove it: both stay in the log in send order, each with
  // the time of its own undo, and list_sends still returns them.
  const SendLog log = log_of(fixture);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].undone_at_ms, 4000u);
  EXPECT_EQ(log[1].undone_at_ms, 3000u);
  const auto listed = list_sends(fixture.backups(), fixture.project().string());
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->size(), 2u);
}

TEST(UndoSend, forced_after_a_change_and_keeping_what_it_replaced) {
  ProjectFixture fixture;
  const Bytes initial = file_bytes(fixture.venue_file());
  ASSERT_TRUE(send_looks(fixture.backups(), fixture.project().string(), {red_look(5)}, closed(1000)));
  Bytes saved_by_soundswitch = file_bytes(fixture.venue_file());
  // One extra byte is enough to make the file differ from what the send left behind.
  saved_by_soundswitch.push_back(0);
  put_file(fixture.venue_file(), saved_by_soundswitch);

  const auto refused = undo(fixture, 1000, false, 2000);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), "changed-since-send");
  EXPECT_EQ(refused.error().message(), "the venue file changed after the last send");
  // Forcing restores the bytes from before the send, and the changed file it replaces is kept as
  // undone-2000.bin, so the later change isn't lost.
  ASSERT_TRUE(undo(fixture, 1000, true, 2000));
  EXPECT_EQ(file_bytes(fixture.venue_file()), initial);
  EXPECT_EQ(file_bytes(backup_folder_of(fixture) / "undone-2000.bin"), saved_by_soundswitch);
}

TEST(UndoSend, refuses_a_missing_or_foreign_backup_even_when_forced) {
  // Force gets past a changed venue file but not past a bad backup, so both values must give the
  // same refusals.
  for (const bool force : {false, true}) {
    ProjectFixture look_fixture;
    ASSERT_TRUE(send_looks(look_fixture.backups(), look_fixture.project().string(), {red_look(5)}, closed(1000)));
    const fs::path folder = backup_folder_of(look_fixture);
    const Bytes sent = file_bytes(look_fixture.venue_file());
    // `first.bin` holds the same bytes, but a look send's backup is only ever before-{atMs}.bin.
    SendLog log = log_of(look_fixture);
    log[0].backup = "first.bin";
    ASSERT_TRUE(write_send_log(folder, log));
    EXPECT_EQ(undo(look_fixture, 1000, force, 2000).error().code(), "backup-missing") << force;
    // The right name goes back into the log before the file is deleted, so this refusal comes from
    // the missing file and not from the name.
    log[0].backup = "before-1000.bin";
    ASSERT_TRUE(write_send_log(folder, log));
    fs::remove(folder / "before-1000.bin");
    const auto missing = undo(look_fixture, 1000, force, 2000);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "the backup of the last send is missing or damaged");
    // After the refusals the venue file must still hold exactly what the send wrote.
    EXPECT_EQ(file_bytes(look_fixture.venue_file()), sent);

    ProjectFixture loop_fixture;
    ASSERT_TRUE(send_autoloops(loop_fixture.backups(), loop_fixture.project().string(), {lit_autoloop(kClub, 40)}, closed(1000)));
    // An autoloop send's backup is a folder, and losing one file from it is enough to refuse the
    // undo.
    fs::remove(backup_folder_of(loop_fixture) / "autoloops-before-1000" / kIndexExFileName);
    EXPECT_EQ(undo(loop_fixture, 1000, force, 2000).error().code(), "backup-missing") << force;
  }
}

TEST(UndoSend, a_clock_set_back_overwrites_no_earlier_undo_copy) {
  ProjectFixture fixture;
  ASSERT_TRUE(send_looks(fixture.backups(), fixture.project().string(), {red_look(5)}, closed(1000)));
  ASSERT_TRUE(undo(fixture, 1000, false, 5000));
  ASSERT_TRUE(send_autoloops(fixture.backups(), fixture.project().string(), {lit_autoloop(kClub, 40)}, closed(6000)));
  ASSERT_TRUE(undo(fixture, 6000, false, 5000));  // an autoloop undo at 5000 again: autoloops-undone-5001
  ASSERT_TRUE(send_looks(fixture.backups(), fixture.project().string(), {red_look(6)}, closed(7000)));
  const fs::path folder = backup_folder_of(fixture);
  // Read before the third undo, to be compared with the same file afterwards.
  const Bytes first_copy = file_bytes(folder / "undone-5000.bin");
  ASSERT_TRUE(undo(fixture, 7000, false, 5000));  // a look undo at 5000 again
  EXPECT_EQ(file_bytes(folder / "undone-5000.bin"), first_copy);
  EXPECT_TRUE(fs::exists(folder / "autoloops-undone-5001"));
  // The number moves past both kinds of undo copy: 5000 went to a look undo and 5001 to an
  // autoloop undo, so this look undo gets 5002 although no undone-5001.bin was made.
  EXPECT_TRUE(fs::exists(folder / "undone-5002.bin"));
  const SendLog log = log_of(fixture);
  // The log records the moved times, not the clock's 5000, so each entry's undo time matches the
  // name of its copy.
  EXPECT_EQ(log[0].undone_at_ms, 5000u);
  EXPECT_EQ(log[1].undone_at_ms, 5001u);
  EXPECT_EQ(log[2].undone_at_ms, 5002u);
}

}  // namespace
}  // namespace lumvik
