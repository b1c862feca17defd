// What a start sweeps from the data folder: only what the program's own writers left.
#include "app/native/startup/stale_sweep.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>

#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Every regular file below `root` (links not followed) with its bytes.
std::map<std::string, std::string> files_below(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file() && !entry.is_symlink()) {
      files[fs::relative(entry.path(), root).string()] = testing::read_text(entry.path());
    }
  }
  return files;
}

// Planted before a start, an hour old: a fixtures folder that is a link to a folder
// elsewhere holding old temporaries; a user's own *.tmp files in the swept folders; a
// second name of an outside file named as a temporary; and the program's own leftovers,
// each beside the file it was writing. The start removes those last ones and nothing else.
TEST(StaleSweep, removes_only_the_programs_own_leftovers_and_follows_no_link) {
  TempFolder home;
  TempFolder elsewhere;
  const fs::path data = home / "data";
  const auto started = fs::file_time_type::clock::now();
  const auto hour_ago = started - std::chrono::hours(1);
  const auto plant = [&](const fs::path& path, const std::string& text) {
    testing::write_text(path, text);
    fs::last_write_time(path, hour_ago);
  };
  plant(elsewhere / "old-elsewhere.json", "theirs");
  plant(elsewhere / "old-elsewhere.json.tmp", "theirs, half written");
  plant(elsewhere / "user-doc.tmp", "a user's document");
  plant(elsewhere / "shared.txt", "one file, two names");
  fs::create_directories(data);
  fs::create_directory_symlink(elsewhere.path(), data / "fixtures");
  for (const char* name : {"notes.tmp", "shows/notes.tmp", "shows/club/notes.tmp", "soundswitch-backups/p/notes.tmp",
                           "shows/club/show.json", "preferences.json", "soundswitch-backups/p/log.json",
                           "gdtf-share/list.json", "shows/index.json", "stats.json", "recordings/take.json.tmp"}) {
    plant(data / name, std::string("kept: ") + name);
  }
  fs::create_hard_link(elsewhere / "shared.txt", data / "shows/index.json.tmp");
  const char* own[] = {"preferences.json.tmp", "stats.json.tmp", "shows/club/show.json.tmp",
                       "soundswitch-backups/p/log.json.4242-0.tmp", "gdtf-share/list.json.4242-3.tmp"};
  for (const char* name : own) plant(data / name, "{\"half\":");
  const auto data_before = files_below(data);
  const auto elsewhere_before = files_below(elsewhere.path());

  EXPECT_EQ(remove_program_stale_temporaries(data, started), std::size(own));

  auto data_expected = data_before;
  for (const char* name : own) data_expected.erase(name);
  EXPECT_EQ(files_below(data), data_expected);
  EXPECT_EQ(files_below(elsewhere.path()), elsewhere_before);
  EXPECT_TRUE(fs::is_symlink(data / "fixtures"));
}

}  // namespace
}  // namespace lumvik
