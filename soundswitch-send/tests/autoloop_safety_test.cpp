// The autoloop send under the disk-safety harness: a child killed with SIGKILL mid-send, a
// kill between two files and the forced undo after it, a full disk, a file that doesn't
// read back, and a failed rename. Every project file is always whole and known to the log.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "autoloop_project.h"
#include "soundswitch-send/send/autoloop_send.h"
#include "soundswitch-send/send/undo_send.h"

namespace lumvik {
namespace {

using namespace testing;
using Bytes = std::vector<std::uint8_t>;

// The aim makes the send add a Position to the venue file, so several project files change
// together and a kill can fall between them. Different pans give different venue files.
AutoloopToSend aimed_loop(std::uint32_t slot, double pan) {
  AutoloopToSend loop = lit_autoloop(kClub, slot, 21);
  loop.aims = {aim_at(pan)};
  loop.tracks[0].positions = {{0, 2400, {{0, std::nullopt, 0u}}}};
  return loop;
}

// Runs `body` in a child and waits for it to end, by itself or killed.
template <typename Body>
void in_child(Body body, std::optional<std::chrono::microseconds> kill_after = std::nullopt) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child leaves through _exit, so it never returns into the test and runs no destructors of
    // the objects that fork copied from the parent.
    body();
    ::_exit(0);
  }
  if (kill_after) {
    std::this_thread::sleep_for(*kill_after);
    ::kill(child, SIGKILL);
  }
  ::waitpid(child, nullptr, 0);
}

TEST(AutoloopSafety, a_kill_at_any_moment_leaves_whole_files_the_log_knows) {
  // The kill comes after 2 ms in the first round and 2.5 ms later in each following one, up to
  // 39.5 ms, to hit different points of the sends.
  for (int round = 0; round < 16; ++round) {
    ProjectFixture fixture;
    // Starts with the hashes from before the sends, as a kill may come before a file is first
    // replaced.
    std::map<std::string, std::set<std::string>> known;
    for (const auto& [name, hash] : project_hashes(fixture)) known[name].insert(hash);
    in_child(
        [&] {
          // Slots 33 to 40 and 90 to 92 come round again, so later sends replace earlier ones: k =
          // 8 returns to slot 33 with pan 0.3 where k = 0 had 0.
          for (std::uint32_t k = 0; k < 40; ++k) {
            (void)send_autoloops(fixture.backups(), fixture.project().string(),
                                 {aimed_loop(33 + k % 8, 0.1 * (k % 5)), lit_autoloop(kClub, 90 + k % 3, 30)},
                                 closed(1000 + k));
          }
        },
        std::chrono::microseconds(2000 + round * 2500));
    const SendLog log = log_of(fixture);
    for (const StoredEntry& e : log) {
      for (const FileEntry& f : e.files) {
        // Both hashes are allowed, because the kill can fall on either side of a file's rename. A
        // file the send creates has no hash from before.
        known[f.name].insert(f.after_sha256);
        if (f.before_sha256) known[f.name].insert(*f.before_sha256);
      }
    }
    for (const auto& [name, hash] : project_hashes(fixture)) {
      if (name.ends_with(".tmp")) continue;  // a temporary left by the kill is never a project file
      EXPECT_TRUE(known[name].contains(hash)) << "round " << round << ": " << name << " is no file the log knows";
    }
    // Each file can be known and the set still not fit together, so the project is read as a whole
    // too.
    EXPECT_TRUE(read_project(fixture.project().string())) << round;
  }
}

TEST(AutoloopSafety, a_kill_between_two_files_is_undone_anyway_from_the_backups) {
  ProjectFixture fixture;
  const auto before = project_hashes(fixture);
  in_child([&] {
    WriteFaults faults;
    // SIGKILL can't be caught, so none of the send's own restoring runs in the child.
    faults.after_rename = [](const fs::path&) { ::raise(SIGKILL); };  // after the first file, the venue file
    SendContext context = closed(1000);
    context.faults = &faults;
    (void)send_autoloops(fixture.backups(), fixture.project().string(), {aimed_loop(40, 0.5)}, context);
  });
  // Shows that the kill came after the venue file was replaced; otherwise there would be nothing
  // to undo.
  EXPECT_NE(project_hashes(fixture).at(std::string(kVenueFileName)), before.at(std::string(kVenueFileName)));
  const SendLog log = log_of(fixture);
  // The send never finished, yet its entry is there, so it was logged before the first file was
  // replaced.
  ASSERT_EQ(log.size(), 1u);

  // Only part of the files are as the send would have left them, so the unforced undo refuses.
  const auto plain = undo_send(fixture.backups(), fixture.project().string(), log[0].at_ms, false, closed(5000));
  ASSERT_FALSE(plain);
  EXPECT_EQ(plain.error().code(), "changed-since-send");
  const auto forced = undo_send(fixture.backups(), fixture.project().string(), log[0].at_ms, true, closed(5000));
  ASSERT_TRUE(forced) << forced.error().message();
  // Names are compared along with hashes, so a file the send added would fail this too.
  EXPECT_EQ(project_hashes(fixture), before);
  // The refused undo used the same time and took no number, so 5000 was still free.
  EXPECT_EQ(log_of(fixture)[0].undone_at_ms, 5000u);
}

TEST(AutoloopSafety, a_failed_write_puts_every_file_back_and_drops_the_entry) {
  struct Case {
    const char* title;
    std::function<void(WriteFaults&)> fault;
    std::string code;
  };
  const std::vector<Case> cases = {
      {"a full disk at the autoloop file",
       [](WriteFaults& f) {
         // The hook returns an error number to make a step fail, or 0 to let it go on.
         f.fail_step = [](std::string_view step, const fs::path& target) {
           return step == "write" && target.filename() == "SSAutoLoop40.ssfile" ? ENOSPC : 0;
         };
       },
       "write-failed-restored"},
      {"an index file that doesn't read back",
       [](WriteFaults& f) {
         auto done = std::make_shared<bool>(false);  // only the send's write, not the restore
         f.after_rename = [done](const fs::path& target) {
           if (*done || target.filename() != kIndexExFileName) return;
           *done = true;
           // Spoils the file after its rename, so only reading it back can notice.
           put_file(target, {1, 2, 3});
         };
       },
       "write-failed-restored"},
      {"the first rename failing", [](WriteFaults& f) {
         // Every rename fails, so the send stops with no project file replaced, and the code is
         // the plain "io" instead of a restore.
         f.fail_step = [](std::string_view step, const fs::path&) { return step == "rename" ? EIO : 0; };
       },
       "io"},
  };
  for (const Case& c : cases) {
    ProjectFixture fixture;
    const auto before = project_hashes(fixture);
    WriteFaults faults;
    c.fault(faults);
    SendContext context = closed();
    context.faults = &faults;
    const auto sent = send_autoloops(fixture.backups(), fixture.project().string(), {aimed_loop(40, 0.5)}, context);
    ASSERT_FALSE(sent) << c.title;
    EXPECT_EQ(sent.error().code(), c.code) << c.title << ": " << sent.error().message();
    EXPECT_EQ(project_hashes(fixture), before) << c.title;
    // The entry logged ahead of the writes must be gone again, or a later undo would pick a send
    // that never took effect.
    EXPECT_TRUE(log_of(fixture).empty()) << c.title;
  }
}

}  // namespace
}  // namespace lumvik
