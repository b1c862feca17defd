#include <gtest/gtest.h>

#include <chrono>

#include "core/files/stale_temporaries.h"
#include "core/files/tests/temp_folder.h"

namespace lumvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::write_text;

TEST(StaleTemporaries, tells_the_target_of_each_writers_temporary_name) {
  struct Case {
    const char* name;
    TemporaryKind kind;
    const char* target;
  } cases[] = {
      {"show.json.tmp", TemporaryKind::suffixed, "show.json"},
      {"log.json.4242-0.tmp", TemporaryKind::numbered, "log.json"},
      {"plan.pdf.812-99.tmp", TemporaryKind::numbered, "plan.pdf"},
      {"log.json.4242-100.tmp", TemporaryKind::numbered, ""},  // attempts stop at 99
      {"log.json.4242-07.tmp", TemporaryKind::numbered, ""},
      {"log.json.42a-0.tmp", TemporaryKind::numbered, ""},
      {"notes-1.tmp", TemporaryKind::numbered, ""},
      {"notes.txt", TemporaryKind::suffixed, ""},
      {".tmp", TemporaryKind::suffixed, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(temporary_target(c.name, c.kind), c.target) << c.name;
}

bool writes_show_files(std::string_view target, TemporaryKind kind) {
  return kind == TemporaryKind::suffixed && target == "show.json";
}
bool writes_anything_atomically(std::string_view, TemporaryKind kind) { return kind == TemporaryKind::numbered; }

// Only an old temporary of the writer's own pattern beside its target goes; a newer one,
// one below the swept depth, one without its target and one under another name all stay.
TEST(StaleTemporaries, removes_only_old_own_temporaries_beside_their_targets) {
  TempFolder base;
  const auto started = fs::file_time_type::clock::now();
  const auto before = started - std::chrono::hours(1);
  const auto after = started + std::chrono::seconds(5);
  struct Case {
    const char* name;
    fs::file_time_type modified;
    bool stays;
  } cases[] = {
      {"shows/club/show.json", before, true},
      {"shows/club/show.json.tmp", before, false},
      {"shows/gala/show.json", before, true},
      {"shows/gala/show.json.tmp", after, true},  // a write running now
      {"shows/lone/show.json.tmp", before, true},  // no target beside it
      {"shows/club/notes.tmp", before, true},
      {"shows/club/show.json.4242-0.tmp", before, true},  // not this folder's writer
      {"shows/club/deeper/show.json", before, true},
      {"shows/club/deeper/show.json.tmp", before, true},  // below the swept depth
      {"backups/p/log.json", before, true},
      {"backups/p/log.json.4242-0.tmp", before, false},
      {"backups/p/log.json.tmp", before, true},
  };
  for (const Case& c : cases) {
    write_text(base / c.name, "{}");
    fs::last_write_time(base / c.name, c.modified);
  }
  const SweptFolder folders[] = {{"shows", 1, writes_show_files}, {"backups", 1, writes_anything_atomically}};

  EXPECT_EQ(remove_stale_temporaries(base.path(), folders, started), 2u);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(base / c.name), c.stays) << c.name;
  EXPECT_EQ(remove_stale_temporaries(base / "missing", folders, started), 0u);
}

// No link is followed: not the base, not a swept folder, not a subfolder; a second name of
// a file and a link named like a temporary stay.
TEST(StaleTemporaries, follows_no_link_and_leaves_files_with_a_second_name) {
  TempFolder home;
  TempFolder outside;
  const auto started = fs::file_time_type::clock::now();
  const auto before = started - std::chrono::hours(1);
  for (const char* name : {"show.json", "show.json.tmp", "kept/show.json", "kept/show.json.tmp"}) {
    write_text(outside / name, "outside");
    fs::last_write_time(outside / name, before);
  }
  const fs::path base = home / "data";
  write_text(base / "shows/club/show.json", "{}");
  fs::create_hard_link(outside / "show.json.tmp", base / "shows/club/show.json.tmp");
  fs::create_directory_symlink(outside.path(), base / "shows/linked");
  fs::create_directory_symlink(outside.path(), base / "elsewhere");
  write_text(base / "shows/lnk/show.json", "{}");
  fs::create_symlink(outside / "show.json.tmp", base / "shows/lnk/show.json.tmp");
  fs::create_directory_symlink(base, home / "data-link");
  const SweptFolder shows[] = {{"shows", 1, writes_show_files}, {"elsewhere", 1, writes_show_files}};
  const SweptFolder whole[] = {{"", 1, writes_show_files}};

  EXPECT_EQ(remove_stale_temporaries(base, shows, started), 0u);
  EXPECT_EQ(remove_stale_temporaries(home / "data-link", shows, started), 0u);
  EXPECT_EQ(remove_stale_temporaries(home / "data-link", whole, started), 0u);
  EXPECT_EQ(remove_stale_temporaries(outside / "kept", whole, started), 1u);  // the same files, not through a link
  for (const char* name : {"show.json", "show.json.tmp", "kept/show.json"}) {
    EXPECT_EQ(testing::read_text(outside / name), "outside") << name;
  }
  EXPECT_TRUE(fs::is_symlink(base / "shows/lnk/show.json.tmp"));
}

}  // namespace
}  // namespace lumvik
