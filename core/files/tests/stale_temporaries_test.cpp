#include <gtest/gtest.h>

#include <chrono>

#include "core/files/stale_temporaries.h"
#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_text;

TEST(StaleTemporaries, removes_only_older_temporaries_of_the_swept_folders) {
  TempFolder folder;
  TempFolder outside;
  const auto started = fs::file_time_type::clock::now();
  const auto before = started - std::chrono::hours(1);
  const auto after = started + std::chrono::seconds(5);
  struct Case {
    const char* name;
    fs::file_time_type modified;
    bool stays;
  } cases[] = {
      {"preferences.json.tmp", before, false},
      {"shows/club/show.json.tmp", before, false},
      {"soundswitch-backups/path-1/log.json.4242-0.tmp", before, false},
      {"shows/gala/show.json.tmp", after, true},  // a write running now
      {"shows/club/show.json", before, true},
      {"shows/club/show.prev.json", before, true},
      {"shows/club/deeper/still/show.json.tmp", before, true},  // below the swept depth
  };
  for (const Case& c : cases) {
    write_text(folder / c.name, "{}");
    fs::last_write_time(folder / c.name, c.modified);
  }
  write_text(outside / "kept.tmp", "x");
  fs::last_write_time(outside / "kept.tmp", before);
  fs::create_symlink(outside / "kept.tmp", folder / "link.tmp");
  fs::create_directory_symlink(outside.path(), folder / "shows" / "linked");

  EXPECT_EQ(remove_stale_temporaries(folder.path(), 2, started), 3u);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), c.stays) << c.name;
  EXPECT_TRUE(fs::exists(outside / "kept.tmp"));
  EXPECT_TRUE(fs::is_symlink(folder / "link.tmp"));
  EXPECT_EQ(remove_stale_temporaries(folder / "missing", 2, started), 0u);
}

}  // namespace
}  // namespace lumvik
