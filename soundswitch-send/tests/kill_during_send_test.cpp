// A child process sending looks one after another is killed with SIGKILL at many moments;
// every time the venue file is a whole file the log knows (as it was, or as a send left
// it), and every logged send has its backup.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "core/base/sha256.h"
#include "project_fixture.h"
#include "sample_venue.h"
#include "soundswitch-send/disk/backup_folder.h"
#include "soundswitch-send/log/send_log.h"
#include "soundswitch-send/sections/slot_table.h"
#include "soundswitch-send/send/look_send.h"
#include "soundswitch/autoloops/sha256_stream.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;

TEST(KillDuringSend, leaves_a_whole_venue_file_the_log_knows) {
  for (int round = 0; round < 24; ++round) {
    testing::ProjectFixture fixture;
    const std::string initial = sha256_hex(testing::file_bytes(fixture.venue_file()));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SendContext context;
      context.running = [] { return Running::no; };
      for (std::uint32_t slot = 1; slot <= 128; ++slot) {
        context.time_ms = 1000 + slot;
        (void)send_looks(fixture.backups(), fixture.project().string(), {testing::red_look(slot)}, context);
      }
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500 + round * 1700));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    const auto project = read_project(fixture.project().string());
    ASSERT_TRUE(project) << round;
    const std::string now = sha256_hex(project->venue_file.view());
    std::set<std::string> known{initial};
    const fs::path folder = fixture.backups() / backup_folder_name(*project);
    const auto log = read_send_log(folder);
    ASSERT_TRUE(log) << round << ": " << log.error().message();
    for (const StoredEntry& e : *log) {
      known.insert(e.before_sha256);
      known.insert(e.after_sha256);
      EXPECT_TRUE(fs::exists(folder / e.backup)) << round << " " << e.backup;
    }
    EXPECT_TRUE(known.contains(now)) << "round " << round << " left a venue file no send made";
    EXPECT_TRUE(read_slot_table(project->venue_file.view(), testing::kClub)) << round;
  }
}

}  // namespace
}  // namespace lumvik
