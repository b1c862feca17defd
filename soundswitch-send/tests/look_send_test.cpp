// The look send and the slot listing on generated project folders: what stays on disk
// after a send, a resend, a refusal and a failed write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/base/sha256.h"
#include "project_fixture.h"
#include "sample_venue.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch-send/log/send_log.h"
#include "soundswitch-send/send/look_send.h"
#include "soundswitch/autoloops/sha256_stream.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using testing::file_bytes;
using testing::red_look;
using Bytes = std::vector<std::uint8_t>;

// A context that reports SoundSwitch as closed and has a fixed clock, so the backup name and the
// logged time can be written out in the checks: 1000 gives before-1000.bin.
SendContext closed(std::uint64_t time = 1000) {
  SendContext context;
  context.running = [] { return Running::no; };
  context.time_ms = time;
  return context;
}

// Follows one send through everything it leaves behind: the result, two backups, the log entry,
// the new venue file, and the slot listing that is built from them.
TEST(LookSend, sends_into_an_empty_slot_and_keeps_backups_and_the_entry) {
  testing::ProjectFixture fixture;
  const Bytes before = file_bytes(fixture.venue_file());
  LookToSend look = red_look(5);
  look.fingerprint = "abc123";
  const auto sent = send_looks(fixture.backups(), fixture.project().string(), {look}, closed());
  ASSERT_TRUE(sent) << sent.error().message();
  ASSERT_EQ(sent->size(), 1u);
  EXPECT_EQ((*sent)[0].slot, 5u);
  EXPECT_FALSE((*sent)[0].replaced);
  EXPECT_FALSE((*sent)[0].position);
  const fs::path folder = backup_folder_of(fixture);
  // On the first send both backups hold the same bytes, those from before the send.
  EXPECT_EQ(file_bytes(folder / "first.bin"), before);
  EXPECT_EQ(file_bytes(folder / "before-1000.bin"), before);
  const auto log = read_send_log(folder);
  ASSERT_TRUE(log);
  ASSERT_EQ(log->size(), 1u);
  EXPECT_EQ((*log)[0].at_ms, 1000u);
  // The entry stores the file name only, so it has to be joined to the backup folder to find the
  // file.
  EXPECT_EQ((*log)[0].backup, "before-1000.bin");
  EXPECT_EQ((*log)[0].before_sha256, sha256_hex(before));
  EXPECT_EQ((*log)[0].after_sha256, sha256_hex(file_bytes(fixture.venue_file())));
  // Shows that the send really wrote something. Without this, a send that left the file alone
  // would still match its own after hash.
  EXPECT_NE(file_bytes(fixture.venue_file()), before);

  const auto slots = list_look_slots(fixture.backups(), fixture.project().string(), testing::kClub);
  ASSERT_TRUE(slots) << slots.error().message();
  ASSERT_EQ(slots->size(), 128u);
  EXPECT_EQ((*slots)[4].name, "Red");
  // Whether a slot is lumvik's own, and its fingerprint, can be told only for a look that was
  // sent; the empty slot next to it must not be marked as own.
  EXPECT_TRUE((*slots)[4].own);
  EXPECT_FALSE((*slots)[4].empty);
  EXPECT_EQ((*slots)[4].fingerprint, "abc123");
  EXPECT_EQ((*slots)[4].bank, "Warm");
  EXPECT_TRUE((*slots)[5].empty);
  EXPECT_FALSE((*slots)[5].own);
  // An empty bank name is listed as no name at all, so a caller needn't tell an empty string from
  // a missing one.
  EXPECT_EQ((*slots)[64].bank, std::nullopt);  // bank 3's name is empty
  EXPECT_EQ((*slots)[100].bank, "Party");
}

// Sends to slot 6 three times: new, unchanged, and with another pan. The caller never says that
// the slot may be replaced; the send has to recognise its own look.
TEST(LookSend, replaces_its_own_look_and_reuses_an_unchanged_position) {
  testing::ProjectFixture fixture;
  LookToSend look = red_look(6);
  look.aim = testing::aim_at(0.5);
  const auto first = send_looks(fixture.backups(), fixture.project().string(), {look}, closed(1000));
  ASSERT_TRUE(first) << first.error().message();
  ASSERT_TRUE((*first)[0].position);
  const auto second = send_looks(fixture.backups(), fixture.project().string(), {look}, closed(1000));
  ASSERT_TRUE(second) << second.error().message();
  EXPECT_TRUE((*second)[0].replaced);
  // The aim is the same as before, so the second send must point at the Position made by the first
  // instead of adding a copy.
  EXPECT_EQ((*second)[0].position, (*first)[0].position);
  // Moves the pan from 0.5 to 0.75. The old Position no longer fits the aim, so the third send
  // must come back with a different id.
  look.aim->heads[0].pan = 0.75;
  const auto third = send_looks(fixture.backups(), fixture.project().string(), {look}, closed(1000));
  ASSERT_TRUE(third) << third.error().message();
  EXPECT_NE((*third)[0].position, (*first)[0].position);
  // All three sends were given time 1000. The number also names the backup file, so it has to be
  // raised for each later send, or one backup would take the place of another.
  const auto log = read_send_log(backup_folder_of(fixture));
  ASSERT_EQ(log->size(), 3u);
  EXPECT_EQ((*log)[1].at_ms, 1001u);  // the same millisecond: numbers n, n + 1, n + 2
  EXPECT_EQ((*log)[2].at_ms, 1002u);
}

// Runs each refusal on a fresh project and checks the code, the message and that the venue file is
// unchanged.
TEST(LookSend, refuses_before_touching_anything) {
  // A venue file with a look in slot 9 that no log entry accounts for, which is how a DJ's own
  // look appears to the send.
  auto dj = nlohmann::json::parse(R"({"venues": [{"id": "c0ffee00-1234-4abc-9def-0123456789ab", "name": "Club",
      "lights": [{"name": "Wash", "node": 21}], "lookSlots": {"looks": [{"slot": 9, "name": "DJ look"}]}}],
      "positions": [{"id": "d1d2d3d4-0000-4000-8000-000000000001", "name": "Home",
                     "venues": {"c0ffee00-1234-4abc-9def-0123456789ab": [{"node": 21}]}}]})");
  const struct {
    const char* title;
    nlohmann::json description;
    std::vector<LookToSend> looks;
    Running running;
    std::string code;
    std::string message;
  } cases[] = {
      {"no looks", {}, {}, Running::no, "invalid", "the look can't be sent: no looks"},
      {"a bad look", {}, {red_look(0)}, Running::no, "invalid", "the look can't be sent: slot"},
      {"SoundSwitch open", {}, {red_look(5)}, Running::yes, "soundswitch-running", "SoundSwitch is open"},
      {"can't tell", {}, {red_look(5)}, Running::cannot_tell, "cant-tell-if-running", "can't tell whether SoundSwitch is open"},
      {"version 2.12", {{"ssproj", {{"id", "p"}, {"version", {{"major", 2}, {"minor", 12}}}}}}, {red_look(5)}, Running::no,
       "unknown-version", "the project is from SoundSwitch 2.12.0; lumvik knows 2.11"},
      {"a DJ's slot", {{"venueFile", dj}}, {red_look(9)}, Running::no, "slot-taken", "slot 9 holds a look lumvik didn't write"},
      {"an unknown venue", {}, {red_look(5, testing::kHome)}, Running::no, "no-slots",
       "no Static Look slots for venue " + fmt_guid(testing::kHome)},
  };
  for (const auto& c : cases) {
    // Rows that give `{}` hold a JSON null, which is turned into an empty object so the fixture
    // builds its default project.
    testing::ProjectFixture fixture(c.description.is_null() ? nlohmann::json::object() : c.description);
    const Bytes before = file_bytes(fixture.venue_file());
    SendContext context = closed();
    // Replaces the answer from closed() with the row's own, copied into the lambda.
    context.running = [r = c.running] { return r; };
    const auto sent = send_looks(fixture.backups(), fixture.project().string(), c.looks, context);
    ASSERT_FALSE(sent) << c.title;
    EXPECT_EQ(sent.error().code(), c.code) << c.title;
    EXPECT_EQ(sent.error().message(), c.message) << c.title;
    EXPECT_EQ(file_bytes(fixture.venue_file()), before) << c.title;
    // The earlier refusals must not even create the backups root. A taken slot or a venue without
    // slots shows only once the project has been read, so for those two the test makes no claim
    // about the folder.
    if (c.code != "slot-taken" && c.code != "no-slots") { EXPECT_FALSE(fs::exists(fixture.backups())) << c.title; }
  }
}

// Each failure just before or while writing leaves the venue file as it was and the log
// without the send's entry, or (a file that could not be put back) the entry kept.
TEST(LookSend, ends_whole_or_untouched_when_the_write_goes_wrong) {
  const struct {
    const char* title;
    // Sets up one fault before the send. The WriteFaults take effect only when the row also points
    // `faults` at them, as the last two rows do.
    std::function<void(SendContext&, const testing::ProjectFixture&, WriteFaults&)> disturb;
    std::string code;
  } cases[] = {
      {"the venue file changed", [](SendContext& c, const testing::ProjectFixture& f, WriteFaults&) {
         // Adds one byte to the venue file between the log write and the replacement, so the send
         // must notice that the file is no longer the one it read.
         c.after_log_write = [&f] { auto b = file_bytes(f.venue_file()); b.push_back(0); testing::put_file(f.venue_file(), b); };
       }, "changed-while-sending"},
      {"SoundSwitch starting", [](SendContext& c, const testing::ProjectFixture&, WriteFaults&) {
         // Shared between the two hooks, and owned by them, because both run after this function
         // has returned. The answer turns from no to yes after the log write, so a check made only
         // at the start would miss it.
         auto started = std::make_shared<bool>(false);
         c.running = [started] { return *started ? Running::yes : Running::no; };
         c.after_log_write = [started] { *started = true; };
       }, "soundswitch-running"},
      {"a full disk", [](SendContext& c, const testing::ProjectFixture&, WriteFaults& w) {
         // Returns the error number to inject for a step, or 0 to let the step go ahead; only the
         // step named "write" fails.
         w.fail_step = [](std::string_view step, const fs::path&) { return step == "write" ? ENOSPC : 0; };
         c.faults = &w;
       }, "io"},
      {"a read-back mismatch", [](SendContext& c, const testing::ProjectFixture&, WriteFaults& w) {
         auto once = std::make_shared<bool>(true);  // the put-back then sticks
         // The first rename finds true, sets it to false and overwrites the target with a single
         // byte, so the read-back differs. The second rename finds false and leaves the restored
         // file alone.
         w.after_rename = [once](const fs::path& target) {
           if (std::exchange(*once, false)) testing::put_file(target, {1});
         };
         c.faults = &w;
       }, "write-did-not-stick"},
  };
  for (const auto& c : cases) {
    testing::ProjectFixture fixture;
    const Bytes before = file_bytes(fixture.venue_file());
    SendContext context = closed();
    WriteFaults faults;
    c.disturb(context, fixture, faults);
    const auto sent = send_looks(fixture.backups(), fixture.project().string(), {red_look(5)}, context);
    ASSERT_FALSE(sent) << c.title;
    EXPECT_EQ(sent.error().code(), c.code) << c.title << ": " << sent.error().message();
    const Bytes after = file_bytes(fixture.venue_file());
    // The first row changed the venue file itself, so its extra byte makes the two differ even
    // when the send wrote nothing.
    if (c.code != "changed-while-sending") { EXPECT_EQ(after, before) << c.title; }
    // The entry is written before the venue file is replaced, so each of these failures has to
    // take it out again.
    EXPECT_TRUE(read_send_log(backup_folder_of(fixture))->empty()) << c.title;
    // The backup stays after a failed send, since it was made before the write was tried.
    EXPECT_TRUE(fs::exists(backup_folder_of(fixture) / "before-1000.bin")) << c.title;
  }
}

TEST(LookSend, lists_slots_while_soundswitch_runs_and_refuses_a_damaged_log) {
  testing::ProjectFixture fixture;
  ASSERT_TRUE(send_looks(fixture.backups(), fixture.project().string(), {red_look(2)}, closed()));
  // The listing takes no context, so it has no way to ask whether SoundSwitch is open and works
  // either way.
  const auto slots = list_look_slots(fixture.backups(), fixture.project().string(), testing::kClub);
  ASSERT_TRUE(slots);
  EXPECT_TRUE((*slots)[1].own);
  // A lone opening brace is JSON that breaks off, so the log exists but can't be parsed. That must
  // be an error, not an empty log, which would make slot 2 look like someone else's.
  testing::put_file(backup_folder_of(fixture) / "log.json", {'{'});
  const auto damaged = list_look_slots(fixture.backups(), fixture.project().string(), testing::kClub);
  ASSERT_FALSE(damaged);
  EXPECT_EQ(damaged.error().code(), "io");
  EXPECT_TRUE(damaged.error().message().starts_with((backup_folder_of(fixture) / "log.json").string() + ": "));
  // Slot 3 is free, so only the damaged log can be the reason for this refusal.
  const auto sent = send_looks(fixture.backups(), fixture.project().string(), {red_look(3)}, closed());
  ASSERT_FALSE(sent);
  EXPECT_EQ(sent.error().code(), "io");
}

}  // namespace
}  // namespace lumvik
