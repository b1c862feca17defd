/*
 * Runs the writers on real files in a temporary folder and checks both what the target holds and
 * which names remain beside it. Several tests first plant something in the way, such as a stale
 * temporary, a link or a folder at the target, and then check that it was skipped, replaced or
 * kept as the writer's rules demand. Listing the folder shows that a finished or failed write
 * leaves no temporary behind.
 */
#include "core/files/atomic_writer.h"

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "temp_folder.h"

namespace lumvik {
namespace {
namespace fs = std::filesystem;
using testing::read_text;
using testing::TempFolder;
using testing::write_text;

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // directory_iterator promises no order, so the names are sorted to compare equal to a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// Must build the same name as write_atomic, or the planted files would not get in its way. The
// writer runs in this process, so the process id matches.
std::string temporary_name(const std::string& target, int attempt) {
  return target + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
}

TEST(WriteAtomic, replaces_the_target_and_leaves_no_temporary_file) {
  TempFolder dir;
  write_text(dir / "plan.pdf", "old");
  ASSERT_TRUE(write_atomic(dir / "plan.pdf", std::string_view("new content")));
  EXPECT_EQ(read_text(dir / "plan.pdf"), "new content");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"plan.pdf"});
}

TEST(WriteAtomic, steps_past_stale_temporary_names_and_gives_up_after_a_hundred) {
  TempFolder dir;
  write_text(dir / temporary_name("plan.pdf", 0), "stale");
  // Name 0 is taken, so the write goes through name 1, which the rename then uses up; the stale
  // file keeps its content.
  ASSERT_TRUE(write_atomic(dir / "plan.pdf", std::string_view("fresh")));
  EXPECT_EQ(read_text(dir / "plan.pdf"), "fresh");
  EXPECT_EQ(read_text(dir / temporary_name("plan.pdf", 0)), "stale");
  EXPECT_FALSE(fs::exists(dir / temporary_name("plan.pdf", 1)));

  // Names 0 to 99 use up every attempt, so the write must fail before it creates the target.
  for (int attempt = 0; attempt < 100; ++attempt) write_text(dir / temporary_name("log.json", attempt), "");
  auto full = write_atomic(dir / "log.json", std::string_view("x"));
  ASSERT_FALSE(full);
  EXPECT_EQ(full.error().message, "no free temporary name next to " + (dir / "log.json").string());
  EXPECT_FALSE(fs::exists(dir / "log.json"));
}

TEST(WriteAtomic, fails_cleanly_for_a_missing_folder_or_a_project) {
  TempFolder dir;
  // The open fails with ENOENT rather than EEXIST, so the loop ends at the first attempt with the
  // system's message.
  auto missing = write_atomic(dir / "nowhere" / "plan.pdf", std::string_view("x"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "No such file or directory");

  fs::create_directories(dir / "set.ssproj");
  auto refused = write_atomic(dir / "set.ssproj" / "plan.pdf", std::string_view("x"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message,
            "lumvik never writes in a SoundSwitch project (" + (dir / "set.ssproj").string() + ")");
  // The guard runs before the temporary is opened, so the refused folder stays empty.
  EXPECT_TRUE(fs::is_empty(dir / "set.ssproj"));
}

TEST(WriteAtomic, a_failed_rename_keeps_the_old_target_and_removes_the_temporary_file) {
  TempFolder dir;
  fs::create_directories(dir / "target-is-a-folder" / "child");
  // A file can't be renamed over a folder, so the write gets as far as its last step and the
  // temporary already exists when it fails.
  auto result = write_atomic(dir / "target-is-a-folder", std::string_view("x"));
  ASSERT_FALSE(result);
  EXPECT_TRUE(fs::is_directory(dir / "target-is-a-folder" / "child"));
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"target-is-a-folder"});
}

TEST(WriteJsonFile, writes_pretty_json_in_key_order_over_a_stale_tmp_sibling) {
  TempFolder dir;
  EXPECT_EQ(json_tmp_path(dir / "preferences.json"), dir / "preferences.json.tmp");
  write_text(dir / "preferences.json.tmp", "left by a crash");
  nlohmann::ordered_json value;
  // "zeta" goes in before "alpha" because ordered_json keeps insertion order, where plain json
  // would sort the keys.
  value["zeta"] = 1;
  value["alpha"] = {true};
  ASSERT_TRUE(write_json_file(dir / "preferences.json", value));
  EXPECT_EQ(read_text(dir / "preferences.json"), "{\n  \"zeta\": 1,\n  \"alpha\": [\n    true\n  ]\n}");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"preferences.json"});

  fs::create_directories(dir / "x.ssproj");
  EXPECT_FALSE(write_json_file(dir / "x.ssproj" / "a.json", nlohmann::json::object()));
  EXPECT_TRUE(fs::is_empty(dir / "x.ssproj"));
}

// A temporary name that is a link or a second name of another file is replaced: the other
// file keeps its bytes.
TEST(WriteJsonFile, never_writes_through_a_link_or_second_name_at_its_temporary_name) {
  TempFolder dir;
  write_text(dir / "theirs.txt", "theirs");
  fs::create_symlink(dir / "theirs.txt", dir / "preferences.json.tmp");
  // A hard link shares the file's bytes, so truncating the temporary name in place would empty
  // theirs.txt as well.
  fs::create_hard_link(dir / "theirs.txt", dir / "stats.json.tmp");
  ASSERT_TRUE(write_via_json_tmp(dir / "preferences.json", "{}"));
  ASSERT_TRUE(write_via_json_tmp(dir / "stats.json", "[]"));
  EXPECT_EQ(read_text(dir / "theirs.txt"), "theirs");
  EXPECT_EQ(read_text(dir / "preferences.json"), "{}");
  EXPECT_EQ(read_text(dir / "stats.json"), "[]");
}

}  // namespace
}  // namespace lumvik
